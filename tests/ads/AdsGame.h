#pragma once
// The game with its local ad networks set to fill or fail as a test asks, and a screen that hands
// its continuations to the ads facade and counts how often each ran.

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AdsSDK.h"
#include "analytics/ReadyAnalytics.h"
#include "platform/services/LocalAdSettings.h"
#include "support/GameHarness.h"

// A screen: it hands its whole navigation (or unlock) to the facade and does nothing after it.
struct AdScreen : qz::Component {
    int navigations = 0;
    int granted = 0;
    int refused = 0;
    void Navigate() {
        AdsManager::ins->ShowInterstitial(
            "", [this] { ++navigations; }, false);
    }
    void Offer() {
        AdsManager::ins->ShowRewardedAd(
            "", [this] { ++granted; }, [this] { ++refused; });
    }
};

struct NetworkGame {
    GameHarness game;
    AdScreen* screen = nullptr;

    // `ads` as on the command line ("interstitial=fill,latency=0.2"); the settings are in place
    // before the first frame, so the start-up's loads already use them.
    explicit NetworkGame(const std::string& ads = "", bool offline = false) {
        game.options.offline = offline;
        game.Launch();
        std::vector<std::string> problems;
        qz::ApplyLocalAdSettings(ads, game.app().adSettings(), problems);
        EXPECT_TRUE(problems.empty()) << ads;
        MarkAnalyticsReady(game);
        qz::GameObject& o = game.engine().CreateObject("TestScreen");
        game.engine().DontDestroyOnLoad(o);
        screen = &o.AddComponent<AdScreen>();
    }
    // Frames until `done` holds, at most `seconds` of unscaled time; whether it came.
    template <class F> bool WaitFor(F done, double seconds = 30) {
        double end = game.engine().time.unscaledTime + seconds;
        while (!done() && game.engine().time.unscaledTime < end)
            game.Frames(1);
        return done();
    }
    bool AdOnScreen() { return game.IsActive("testAd"); }
    std::vector<std::string> Events() { return EventNames(game, {"open_app", kBackgroundLoadFail}); }
};

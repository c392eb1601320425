// Random taps over the whole game with every ad format filling: whatever the player taps, and
// whenever the ads come, there is always a way on, and the menu can always be reached again.
// QUENZY_RANDOM_PLAY_SECONDS sets the length of the play (scripts/random-play-hour runs an hour).

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ads/AdsGame.h"
#include "platform/services/TestAdScreen.h"
#include "platform/ui/Button.h"

namespace {

// Long enough to pass through every screen with its ads several times (about 1 s of wall time,
// several under the sanitizers); the hour runs in scripts/random-play-hour.
constexpr double kDefaultSeconds = 150;
// The ways back a player would look for, in the order they would try them.
// (btn_offUI brings the drink scene's hidden buttons back.)
const char* const kWaysBack[] = {"adClose",        "Btn_Accept",     "Btn_Close",   "Btn_Back",
                                 "Btn_BackToMenu", "Btn_exitSelect", "btn_exitDIY", "btn_offUI"};

double PlaySeconds() {
    const char* text = std::getenv("QUENZY_RANDOM_PLAY_SECONDS");
    double seconds = text ? std::atof(text) : kDefaultSeconds;
    return seconds > 0 ? seconds : kDefaultSeconds;
}

// Every button a finger could press now.
std::vector<qz::Button*> Clickable(qz::Engine& engine) {
    std::vector<qz::Button*> out;
    for (qz::GameObject* o : engine.AllObjects())
        if (qz::Button* b = o->GetComponent<qz::Button>(); b && b->IsInteractable()) out.push_back(b);
    return out;
}

// The names of what can be tapped now, for a failure's message.
std::string ClickableNames(NetworkGame& g) {
    std::string names;
    for (qz::Button* b : Clickable(g.game.engine()))
        names += (names.empty() ? "" : ", ") + b->gameObject().name;
    return names.empty() ? "nothing" : names;
}

bool OnTheMenu(NetworkGame& g) {
    return g.game.Scene() == "Main" && g.game.IsActive("mainMenu") && !g.AdOnScreen() &&
           !g.game.IsActive("consentForm");
}

// Taps the ways back (waiting out an ad's lock) until the home screen shows; whether it did.
bool BackToTheMenu(NetworkGame& g) {
    for (int attempt = 0; attempt < 40 && !OnTheMenu(g); ++attempt) {
        bool tapped = false;
        for (const char* name : kWaysBack)
            if (qz::Button* b = qz::FindClickable(g.game.engine(), name)) {
                b->Click();
                tapped = true;
                break;
            }
        // Frames, not game time: an app-open ad stops game time until it is closed.
        g.game.Frames(tapped ? 60 : 90); // an ad that is not closable yet, a screen on its way
    }
    return OnTheMenu(g);
}

} // namespace

TEST(RandomPlay, WithEveryAdFillingEveryTapSequenceReachesTheMenuAgain) {
    NetworkGame g("interstitial=fill,rewarded=fill,banner=fill,app_open=fill,latency=0.5");
    AdsSDK::ins->timeAdsCapping = 10; // more ads than a player would meet
    ASSERT_TRUE(BackToTheMenu(g)) << "the boot (and its app-open ad) leads to the menu";
    std::mt19937 rng(20261224);
    const double end = PlaySeconds();
    double nextCheck = 60;
    double stuckSince = -1; // unscaled time since nothing could be tapped
    int taps = 0, ads = 0, checks = 0;
    bool adWasUp = false;
    while (g.game.engine().time.unscaledTime < end) {
        std::vector<qz::Button*> buttons = Clickable(g.game.engine());
        double now = g.game.engine().time.unscaledTime;
        if (buttons.empty()) {
            if (stuckSince < 0) stuckSince = now;
            // An interstitial is closable after its lock; the block panel lifts within 2 s.
            ASSERT_LT(now - stuckSince, qz::TestAdScreen::kInterstitialLock + 1.0)
                << "nothing to tap for that long in scene " << g.game.Scene();
        } else {
            stuckSince = -1;
            buttons[rng() % buttons.size()]->Click();
            ++taps;
        }
        if (rng() % 40 == 0) { // the player leaves the app and comes back
            g.game.engine().NotifyFocus(false);
            g.game.engine().NotifyFocus(true);
        }
        int frames = 6 + int(rng() % 50);
        for (int i = 0; i < frames; ++i) {
            g.game.Frames(1);
            bool up = g.AdOnScreen();
            if (up && !adWasUp) ++ads;
            adWasUp = up;
        }
        if (now >= nextCheck) {
            nextCheck += 60;
            ++checks;
            ASSERT_TRUE(BackToTheMenu(g)) << "no way back to the menu from scene " << g.game.Scene()
                                          << " after " << taps << " taps; can tap: " << ClickableNames(g);
        }
    }
    ASSERT_TRUE(BackToTheMenu(g));
    EXPECT_GT(ads, 3) << "the play met ads";
    EXPECT_GT(taps, 100);
    std::printf("random play: %.0f s, %d taps, %d full-screen ads, %d returns to the menu\n",
                g.game.engine().time.unscaledTime, taps, ads, checks + 1);
}

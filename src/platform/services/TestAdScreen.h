#pragma once
// A full-screen ad of the local networks, drawn over everything as the real networks' test ads
// are: marked "Test Ad", with a creative and a call to action. It takes every tap and the held
// pointer while it is up. Its close button is the object `adClose`:
//   - interstitial: closable after kInterstitialLock s (a countdown shows until then);
//   - rewarded: a kRewardedLength s video with a progress bar; closable at any time, but the
//     reward is earned only when it has played to its end;
//   - app-open: a splash with "Continue to app", closable at once.
// Its clocks run on unscaled time, as an ad on the phone does not stop with the game. As the ad is
// a screen of its own on a phone, the game loses the focus when it opens and regains it when it
// closes.

#include <functional>
#include <string>

#include "platform/runtime/Engine.h"

namespace qz {

class Label;
class Image;

enum class TestAdKind { Interstitial, Rewarded, AppOpen };

struct TestAdScreenEvents {
    std::function<void()> clicked;           // the call to action was tapped
    std::function<void()> rewardEarned;      // rewarded: played to its end
    std::function<void(bool earned)> closed; // the screen is gone (earned: a rewarded ad's reward)
};

class TestAdScreen : public Component {
public:
    static constexpr float kInterstitialLock = 5.0f;
    static constexpr float kRewardedLength = 15.0f;
    static constexpr int kSortingOrder = 300; // over every canvas of the game

    // Builds the screen on a canvas of its own that survives scene changes.
    static TestAdScreen& Open(Engine& engine, TestAdKind kind, const std::string& source,
                              TestAdScreenEvents events);
    // True while any test ad covers the screen.
    static bool AnyOpen();

    void OnFrame() override;
    void OnDestroy() override;

    // What the close button does; the screen goes at the end of the frame.
    void Close();
    float elapsed() const { return elapsed_; }
    TestAdKind kind() const { return kind_; }

private:
    void Build(const std::string& source);
    void Refresh();

    TestAdKind kind_ = TestAdKind::Interstitial;
    TestAdScreenEvents events_;
    float elapsed_ = 0;
    bool earned_ = false;
    bool closed_ = false;
    Ref<GameObject> close_;
    Ref<Label> countdown_;
    Ref<Label> status_;
    Ref<Image> progress_;
    static int open_;
};

} // namespace qz

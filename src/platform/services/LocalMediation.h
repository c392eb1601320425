#pragma once
// The local stand-in of the mediation ad network. It answers the way the network does: later
// (a few frames at least) and on the main loop. Initialisation completes after a short start-up;
// a load is answered after the latency of LocalAdSettings (at once, but still later, when the
// machine is offline) with an ad or with "No Fill", as the settings say for the format at the
// time of the request. A full-screen ad is drawn over the game (TestAdScreen) until the player
// closes it; an ad loaded while "display-fail" was set fails to display when shown. Banners and
// medium rectangles are drawn at their position (TestBannerView) once loaded and shown. Every
// impression pays a fixed test revenue. Answers run on unscaled time, as the network's clock does
// not stop with the game.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/services/AnswerQueue.h"
#include "platform/services/LocalAdSettings.h"
#include "platform/services/LocalStartUp.h"
#include "platform/services/MediationSdk.h"
#include "platform/services/TestAdScreen.h"
#include "platform/services/TestBannerView.h"

namespace qz {

// One call the game made, for tests and the dump.
struct MediationCall {
    enum class Kind {
        SetSdkKey,
        SetUserId,
        Initialize,
        LoadInterstitial,
        ShowInterstitial,
        LoadRewardedAd,
        ShowRewardedAd,
        CreateBanner,
        LoadBanner,
        ShowBanner,
        HideBanner,
        CreateMRec,
        ShowMRec,
        HideMRec
    };
    Kind kind;
    std::string argument; // the key, the user id or the ad unit
    double at = 0;        // unscaled engine time of the call, s
};

class LocalMediation : public MediationSdk {
public:
    // Error codes it answers with, the network's own.
    static constexpr int kNoFill = 204;
    static constexpr int kNoConnection = -1009;
    static constexpr int kNotInitialized = -1;
    static constexpr int kInvalidAdUnit = -5;
    static constexpr int kNotReady = -23;
    static constexpr int kDisplayFailed = -4205;

    // Test revenue of one impression, US dollars.
    static constexpr double kInterstitialRevenue = 0.004;
    static constexpr double kRewardedRevenue = 0.012;
    static constexpr double kBannerRevenue = 0.0003;
    static constexpr double kMRecRevenue = 0.001;
    static constexpr const char* kNetworkName = "Local Test Network";
    // Answers come this many frames after the call at the earliest.
    static constexpr int64_t kAnswerFrames = AnswerQueue::kAnswerFrames;

    using Reachable = std::function<bool()>;

    // Answers through its AnswerQueue in `engine`'s frames until destroyed; `engine` and `settings` must
    // outlive it. The settings are read at each request, so a change takes effect from the next one.
    LocalMediation(Engine& engine, const LocalAdSettings& settings, Reachable reachable);
    ~LocalMediation() override;
    LocalMediation(const LocalMediation&) = delete;
    LocalMediation& operator=(const LocalMediation&) = delete;

    // --- MediationSdk
    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return startUp_.Done(); }
    std::string CountryCode() const override;
    void SetInterstitialEvents(MediationAdEvents events) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;
    void SetRewardedEvents(MediationAdEvents events) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;
    void SetBannerEvents(MediationAdEvents events) override;
    void CreateBanner(const std::string& adUnitId, MediationAdPosition position) override;
    void LoadBanner(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 rgba) override;
    void UpdateBannerPosition(const std::string& adUnitId, MediationAdPosition position) override;
    void SetMRecEvents(MediationAdEvents events) override;
    void CreateMRec(const std::string& adUnitId, MediationAdPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;

    const std::vector<MediationCall>& Calls() const { return calls_; }
    // Calls of one kind.
    size_t CountCalls(MediationCall::Kind kind) const;
    // Answers not yet delivered.
    size_t PendingAnswers() const { return answers_.Pending(); }
    // The full-screen ad on screen, if any.
    TestAdScreen* Screen() const { return screen_.get(); }
    // The banner view of a unit, if one was created.
    TestBannerView* BannerView(const std::string& adUnitId) const;

private:
    enum Format { kInterstitial, kRewarded, kBanner, kMRec, kFormats };
    struct Unit {
        bool ready = false;       // loaded and not yet shown (banners: loaded)
        bool loading = false;     // a load is in flight
        bool failDisplay = false; // loaded while "display-fail" was set
        bool shown = false;       // banners: asked to show
        bool paid = false;        // banners: the impression of this load was paid
        MediationAdPosition position = MediationAdPosition::BottomCenter;
        Ref<TestBannerView> view;
    };
    struct FormatState {
        MediationAdEvents events;
        std::map<std::string, Unit> units;
    };
    struct Answer {
        double due;    // unscaled engine time, s
        int64_t frame; // not before this frame
        uint64_t order;
        std::function<void()> deliver;
    };

    void Later(double seconds, std::function<void()> deliver);
    void Record(MediationCall::Kind kind, const std::string& argument);
    AdFill FillOf(Format format) const;
    void Load(Format format, const std::string& adUnitId);
    void ShowFullScreen(Format format, const std::string& adUnitId, const std::string& placement);
    void MakeView(Format format, const std::string& adUnitId, MediationAdPosition position);
    void UpdateView(Format format, const std::string& adUnitId);
    MediationAdInfo Info(Format format, const std::string& adUnitId, const std::string& placement) const;

    Engine& engine_;
    const LocalAdSettings& settings_;
    Reachable reachable_;
    std::string sdkKey_;
    std::string userId_;
    FormatState formats_[kFormats];
    Ref<TestAdScreen> screen_;
    AnswerQueue answers_;
    LocalStartUp startUp_{answers_};
    std::vector<MediationCall> calls_;
};

} // namespace qz

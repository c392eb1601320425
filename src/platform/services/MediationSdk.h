#pragma once
// The mediation ad network, as the game sees it. Every answer (initialisation, load results, ad
// events) arrives later, on the main loop, never inside the call that caused it. Each format
// (interstitial, rewarded, banner, medium rectangle) has its own events; an ad unit names the
// format's slot in the operator's account.

#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace qz {

struct MediationError {
    int code = 0;        // the network's error code, e.g. 204 for no fill
    std::string message; // "No Fill"
};

// What the network says of one ad.
struct MediationAdInfo {
    std::string adUnitId;
    std::string networkName; // the network that served the ad
    std::string placement;   // as given to the show call
    double revenue = 0;      // US dollars, for revenue events
};

// One format's events; any member may be empty.
struct MediationAdEvents {
    std::function<void(const std::string& adUnitId, const MediationAdInfo&)> loaded;
    std::function<void(const std::string& adUnitId, const MediationError&)> loadFailed;
    std::function<void(const std::string& adUnitId, const MediationAdInfo&)> displayed;
    std::function<void(const std::string& adUnitId, const MediationError&, const MediationAdInfo&)>
        displayFailed;
    std::function<void(const std::string& adUnitId, const MediationAdInfo&)> clicked;
    std::function<void(const std::string& adUnitId, const MediationAdInfo&)> hidden; // dismissed
    std::function<void(const std::string& adUnitId, const MediationAdInfo&)> revenuePaid;
    // Rewarded ads only: watched to the end; comes before `hidden`.
    std::function<void(const std::string& adUnitId, const MediationAdInfo&)> receivedReward;
};

// Where a banner or medium rectangle sits on the screen.
enum class MediationAdPosition { BottomCenter, TopCenter };

class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    // --- Start-up
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Starts the SDK; `onInitialized` runs once it is up (also when it already was).
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    // Two-letter country of the SDK's configuration, "US"; empty before initialisation.
    virtual std::string CountryCode() const = 0;

    // --- Interstitials
    // Replaces the handlers of interstitial events.
    virtual void SetInterstitialEvents(MediationAdEvents events) = 0;
    // Answers with `loaded` or `loadFailed`.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    // Answers with `displayed` then `hidden`, or with `displayFailed`.
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

    // --- Rewarded ads
    virtual void SetRewardedEvents(MediationAdEvents events) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // Answers with `displayed`, `receivedReward` when watched to the end, then `hidden`; or with
    // `displayFailed`.
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;

    // --- Banners
    virtual void SetBannerEvents(MediationAdEvents events) = 0;
    // Makes (or makes again) the banner of the unit at `position`, hidden until shown.
    virtual void CreateBanner(const std::string& adUnitId, MediationAdPosition position) = 0;
    // Answers with `loaded` or `loadFailed`.
    virtual void LoadBanner(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 rgba) = 0;
    virtual void UpdateBannerPosition(const std::string& adUnitId, MediationAdPosition position) = 0;

    // --- Medium rectangles
    virtual void SetMRecEvents(MediationAdEvents events) = 0;
    // Makes the medium rectangle of the unit at `position` and loads it; hidden until shown.
    virtual void CreateMRec(const std::string& adUnitId, MediationAdPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;
};

} // namespace qz

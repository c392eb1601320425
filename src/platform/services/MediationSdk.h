#pragma once
// The mediation ad network, as the game sees it. Every answer (initialisation, load results, ad
// events) arrives later, on the main loop, never inside the call that caused it.
//
// Interstitials only for now; rewarded ads, banners and medium rectangles join here as further
// formats with the same shape (load, ready query, show, events).

#include <functional>
#include <string>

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
};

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
};

} // namespace qz

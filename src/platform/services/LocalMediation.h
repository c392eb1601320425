#pragma once
// The local stand-in of the mediation ad network. It answers the way the network does, later and
// on the main loop: initialisation completes after a short start-up, and an interstitial request
// fails after the load latency, with "No Fill" when the machine is online and with a connection
// error when it is not. It has no ads to give, so nothing is ever ready and a show fails to
// display. Answers run on unscaled time, as the network's own clock does not stop with the game.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/services/MediationSdk.h"
#include "platform/storage/Json.h"

namespace qz {

struct LocalMediationSettings {
    float initSeconds = 0.5f; // from Initialize to its completion, s (>= 0)
    float loadSeconds = 1.0f; // from a load request to its answer, s (>= 0)
    std::string countryCode = "US";
};

// Reads {"initSeconds": 0.5, "loadSeconds": 1, "countryCode": "US"}; absent keys keep `base`'s
// values; a bad value keeps it too and adds a line to `problems`.
LocalMediationSettings LocalMediationSettingsFromJson(const ordered_json& obj, LocalMediationSettings base,
                                                      std::vector<std::string>& problems);

// One call the game made, for tests and the dump.
struct MediationCall {
    enum class Kind { SetSdkKey, SetUserId, Initialize, LoadInterstitial, ShowInterstitial };
    Kind kind;
    std::string argument; // the key, the user id or the ad unit
};

class LocalMediation : public MediationSdk, public FrameSystem {
public:
    // Error codes it answers with, the network's own.
    static constexpr int kNoFill = 204;
    static constexpr int kNoConnection = -1009;
    static constexpr int kNotInitialized = -1;
    static constexpr int kInvalidAdUnit = -5;
    static constexpr int kNotReady = -23;

    using Reachable = std::function<bool()>;

    // Takes part in `engine`'s frames (its answers are delivered while platform events are
    // polled) until destroyed; `engine` must outlive it.
    LocalMediation(Engine& engine, LocalMediationSettings settings, Reachable reachable);
    ~LocalMediation() override;
    LocalMediation(const LocalMediation&) = delete;
    LocalMediation& operator=(const LocalMediation&) = delete;

    // --- MediationSdk
    void SetSdkKey(const std::string& key) override;
    void SetUserId(const std::string& userId) override;
    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    std::string CountryCode() const override;
    void SetInterstitialEvents(MediationAdEvents events) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;

    // --- FrameSystem
    void PollEvents() override;

    const std::vector<MediationCall>& Calls() const { return calls_; }
    const LocalMediationSettings& settings() const { return settings_; }
    // Answers not yet delivered.
    size_t PendingAnswers() const { return pending_.size(); }

private:
    struct Answer {
        double due; // unscaled engine time, s
        uint64_t order;
        std::function<void()> deliver;
    };

    void Later(double seconds, std::function<void()> deliver);
    void Record(MediationCall::Kind kind, const std::string& argument);

    Engine& engine_;
    LocalMediationSettings settings_;
    Reachable reachable_;
    std::string sdkKey_;
    std::string userId_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void()>> initWaiters_;
    MediationAdEvents interstitialEvents_;
    std::vector<Answer> pending_;
    uint64_t nextOrder_ = 0;
    std::vector<MediationCall> calls_;
};

} // namespace qz

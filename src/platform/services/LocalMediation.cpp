#include "platform/services/LocalMediation.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Log.h"

namespace qz {
namespace {

constexpr size_t kMaxKeptCalls = 10000;
// Answers due within this much of the frame's time are delivered in that frame.
constexpr double kDueSlack = 1e-6;

bool readSeconds(const ordered_json& obj, const char* key, float& out, std::vector<std::string>& problems) {
    double value = out;
    std::string problem;
    if (!ReadField(obj, key, value, &problem)) {
        problems.push_back(problem);
        return false;
    }
    if (!std::isfinite(value) || value < 0 || value > 3600) {
        problems.push_back(fmt::format("\"{}\" must be 0 to 3600 seconds, not {}", key, value));
        return false;
    }
    out = float(value);
    return true;
}

} // namespace

LocalMediationSettings LocalMediationSettingsFromJson(const ordered_json& obj, LocalMediationSettings base,
                                                      std::vector<std::string>& problems) {
    if (!obj.is_object()) {
        problems.push_back("mediation settings must be a JSON object");
        return base;
    }
    readSeconds(obj, "initSeconds", base.initSeconds, problems);
    readSeconds(obj, "loadSeconds", base.loadSeconds, problems);
    std::string country = base.countryCode;
    std::string problem;
    if (!ReadField(obj, "countryCode", country, &problem))
        problems.push_back(problem);
    else if (country.size() != 2 ||
             !std::all_of(country.begin(), country.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        problems.push_back(fmt::format("\"countryCode\" must be two capital letters, not \"{}\"", country));
    else
        base.countryCode = country;
    return base;
}

LocalMediation::LocalMediation(Engine& engine, LocalMediationSettings settings, Reachable reachable)
    : engine_(engine), settings_(std::move(settings)), reachable_(std::move(reachable)) {
    engine_.AddSystem(this, SystemOrder::Mediation);
}

LocalMediation::~LocalMediation() {
    engine_.RemoveSystem(this);
}

void LocalMediation::Record(MediationCall::Kind kind, const std::string& argument) {
    if (calls_.size() >= kMaxKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxKeptCalls / 10);
    calls_.push_back({kind, argument});
}

void LocalMediation::Later(double seconds, std::function<void()> deliver) {
    pending_.push_back({engine_.time.unscaledTime + seconds, nextOrder_++, std::move(deliver)});
}

void LocalMediation::SetSdkKey(const std::string& key) {
    Record(MediationCall::Kind::SetSdkKey, key);
    sdkKey_ = key;
}

void LocalMediation::SetUserId(const std::string& userId) {
    Record(MediationCall::Kind::SetUserId, userId);
    userId_ = userId;
}

void LocalMediation::Initialize(std::function<void()> onInitialized) {
    Record(MediationCall::Kind::Initialize, "");
    if (sdkKey_.empty())
        Log::Warning("mediation: initialised without an SDK key; the local network serves anyway");
    if (initialized_) {
        if (onInitialized) Later(0, std::move(onInitialized));
        return;
    }
    if (onInitialized) initWaiters_.push_back(std::move(onInitialized));
    if (initializing_) return;
    initializing_ = true;
    Later(settings_.initSeconds, [this] {
        initialized_ = true;
        initializing_ = false;
        std::vector<std::function<void()>> waiters;
        waiters.swap(initWaiters_);
        for (auto& w : waiters)
            w();
    });
}

std::string LocalMediation::CountryCode() const {
    return initialized_ ? settings_.countryCode : std::string();
}

void LocalMediation::SetInterstitialEvents(MediationAdEvents events) {
    interstitialEvents_ = std::move(events);
}

void LocalMediation::LoadInterstitial(const std::string& adUnitId) {
    Record(MediationCall::Kind::LoadInterstitial, adUnitId);
    MediationError error;
    if (adUnitId.empty())
        error = {kInvalidAdUnit, "Invalid ad unit identifier"};
    else if (!initialized_)
        error = {kNotInitialized, "The SDK is not initialized"};
    else if (reachable_ && !reachable_())
        error = {kNoConnection, "No network connection"};
    else
        error = {kNoFill, "No Fill"};
    Later(settings_.loadSeconds, [this, adUnitId, error] {
        if (interstitialEvents_.loadFailed) interstitialEvents_.loadFailed(adUnitId, error);
    });
}

bool LocalMediation::IsInterstitialReady(const std::string&) const {
    return false;
}

void LocalMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Record(MediationCall::Kind::ShowInterstitial, adUnitId);
    Log::Warning("mediation: no interstitial is ready for \"{}\"; nothing to show", adUnitId);
    MediationAdInfo info{adUnitId, "", placement, 0};
    Later(0, [this, adUnitId, info] {
        if (interstitialEvents_.displayFailed)
            interstitialEvents_.displayFailed(adUnitId, {kNotReady, "No ad is ready to show"}, info);
    });
}

void LocalMediation::PollEvents() {
    double now = engine_.time.unscaledTime + kDueSlack;
    std::vector<Answer> due;
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [now](const Answer& a) { return a.due > now; });
    std::move(split, pending_.end(), std::back_inserter(due));
    pending_.erase(split, pending_.end());
    std::sort(due.begin(), due.end(), [](const Answer& a, const Answer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Answers may ask for more; those come in a later frame.
    for (Answer& a : due)
        a.deliver();
}

} // namespace qz

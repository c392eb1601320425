#pragma once
// The remote-service stand-ins of this run, handed over by the app; the game reaches the services
// only through these.

namespace qz {
class AnalyticsService;
class CrashReporter;
class RemoteConfig;
class MediationSdk;
struct AdUnitSettings;
} // namespace qz

namespace qz::Services {

struct Set {
    AnalyticsService* analytics = nullptr;
    MediationSdk* mediation = nullptr;
    const AdUnitSettings* adUnits = nullptr; // the mediation account's key and ad units
    RemoteConfig* remoteConfig = nullptr;
    CrashReporter* crashes = nullptr;
};

void Use(const Set& services); // not owned
const Set& Current();
AnalyticsService& Analytics();
MediationSdk& Mediation();
const AdUnitSettings& AdUnits();
RemoteConfig& Remote();
CrashReporter& Crashes();

} // namespace qz::Services

#pragma once
// The remote-service stand-ins of this run, handed over by the app; the game reaches the services
// only through these.

namespace qz {
class AnalyticsService;
class CrashReporter;
class RemoteConfig;
class MediationSdk;
class SecondaryAdSdk;
class ConsentService;
class AttributionService;
struct AdUnitSettings;
} // namespace qz

namespace qz::Services {

struct Set {
    AnalyticsService* analytics = nullptr;
    MediationSdk* mediation = nullptr;
    const AdUnitSettings* adUnits = nullptr; // the networks' keys and ad units
    SecondaryAdSdk* secondary = nullptr;
    ConsentService* consent = nullptr;
    AttributionService* attribution = nullptr;
    RemoteConfig* remoteConfig = nullptr;
    CrashReporter* crashes = nullptr;
};

void Use(const Set& services); // not owned
const Set& Current();
AnalyticsService& Analytics();
MediationSdk& Mediation();
const AdUnitSettings& AdUnits();
SecondaryAdSdk& Secondary();
ConsentService& Consent();
AttributionService& Attribution();
RemoteConfig& Remote();
CrashReporter& Crashes();

} // namespace qz::Services

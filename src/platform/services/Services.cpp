#include "platform/services/Services.h"

#include <cassert>

namespace qz::Services {
namespace {
Set g_services;

template <class T> T& Get(T* service) {
    assert(service && "the app hands over the services before the game runs");
    return *service;
}
} // namespace

void Use(const Set& services) {
    g_services = services;
}
const Set& Current() {
    return g_services;
}
AnalyticsService& Analytics() {
    return Get(g_services.analytics);
}
MediationSdk& Mediation() {
    return Get(g_services.mediation);
}
const AdUnitSettings& AdUnits() {
    return Get(g_services.adUnits);
}
SecondaryAdSdk& Secondary() {
    return Get(g_services.secondary);
}
ConsentService& Consent() {
    return Get(g_services.consent);
}
AttributionService& Attribution() {
    return Get(g_services.attribution);
}

RemoteConfig& Remote() {
    return Get(g_services.remoteConfig);
}
CrashReporter& Crashes() {
    return Get(g_services.crashes);
}

} // namespace qz::Services

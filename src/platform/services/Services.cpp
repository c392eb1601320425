#include "platform/services/Services.h"

#include <cassert>

namespace qz::Services {
namespace {
Set g_services;
}

void Use(const Set& services) {
    g_services = services;
}

const Set& Current() {
    return g_services;
}

AnalyticsService& Analytics() {
    assert(g_services.analytics && "the app hands over the services before the game runs");
    return *g_services.analytics;
}

MediationSdk& Mediation() {
    assert(g_services.mediation && "the app hands over the services before the game runs");
    return *g_services.mediation;
}

const AdUnitSettings& AdUnits() {
    assert(g_services.adUnits && "the app hands over the services before the game runs");
    return *g_services.adUnits;
}

RemoteConfig& Remote() {
    assert(g_services.remoteConfig && "the app hands over the services before the game runs");
    return *g_services.remoteConfig;
}

CrashReporter& Crashes() {
    assert(g_services.crashes && "the app hands over the services before the game runs");
    return *g_services.crashes;
}

} // namespace qz::Services

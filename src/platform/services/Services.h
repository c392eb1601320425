#pragma once
// The remote-service stand-ins of this run, handed over by the app; the game reaches the services
// only through these.

namespace qz {
class AnalyticsService;
} // namespace qz

namespace qz::Services {

struct Set {
    AnalyticsService* analytics = nullptr;
};

void Use(const Set& services); // not owned
AnalyticsService& Analytics();

} // namespace qz::Services

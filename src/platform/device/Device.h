#pragma once
// The device services of this run, handed over by the app; the game reaches the device only
// through these.

namespace qz {
class Haptics;
class Permissions;
class LocalNotifications;
class Reachability;
class SystemScreens;
} // namespace qz

namespace qz::Device {

struct Services {
    Reachability* network = nullptr;
    Haptics* haptics = nullptr;
    SystemScreens* screens = nullptr;
    Permissions* permissions = nullptr;
    LocalNotifications* notifications = nullptr;
};

void Use(const Services& services); // not owned
Reachability& Network();
Haptics& Haptic();
SystemScreens& Screens();
Permissions& Permission();
LocalNotifications& Notifications();

} // namespace qz::Device

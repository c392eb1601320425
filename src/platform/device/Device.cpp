/*
 * Keeps one process-wide set of device service pointers: Use replaces the whole set, and each
 * accessor returns a reference to one of them. Use has to run before the first accessor call, and
 * the services must outlive every later access, since only their addresses are stored.
 */
#include "platform/device/Device.h"

#include <cassert>

namespace qz::Device {
namespace {
Services g_services;
}

void Use(const Services& services) {
    // A field left null in `services` clears the earlier pointer, so a second call needs the full
    // set.
    g_services = services;
}

Reachability& Network() {
    assert(g_services.network && "the app hands over the device services before the game runs");
    return *g_services.network;
}

Haptics& Haptic() {
    assert(g_services.haptics && "the app hands over the device services before the game runs");
    return *g_services.haptics;
}

SystemScreens& Screens() {
    assert(g_services.screens && "the app hands over the device services before the game runs");
    return *g_services.screens;
}

Permissions& Permission() {
    assert(g_services.permissions && "the app hands over the device services before the game runs");
    return *g_services.permissions;
}

LocalNotifications& Notifications() {
    assert(g_services.notifications && "the app hands over the device services before the game runs");
    return *g_services.notifications;
}

} // namespace qz::Device

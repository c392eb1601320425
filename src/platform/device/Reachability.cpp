#include "platform/device/Reachability.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/runtime/Log.h"

namespace qz {
namespace {

// Interface names the kernel gives to mobile-data links (modem drivers on desktops, Android's
// radio drivers). Any other interface is a local-area network.
constexpr const char* kCarrierPrefixes[] = {"wwan", "rmnet", "ccmni"};

bool isCarrier(const std::string& name) {
    for (const char* prefix : kCarrierPrefixes)
        if (name.starts_with(prefix)) return true;
    return false;
}

bool isLinkLocal(const InterfaceAddress& a) {
    if (a.family == AF_INET) return a.addr[0] == 169 && a.addr[1] == 254;
    if (a.family == AF_INET6) return a.addr[0] == 0xfe && (a.addr[1] & 0xc0) == 0x80;
    return false;
}

bool counts(const InterfaceAddress& a) {
    if (a.family != AF_INET && a.family != AF_INET6) return false;
    if (!(a.flags & IFF_UP) || !(a.flags & IFF_RUNNING) || (a.flags & IFF_LOOPBACK)) return false;
    return !isLinkLocal(a);
}

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

const char* ReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable:
        return "not_reachable";
    case NetworkReachability::ViaCarrierDataNetwork:
        return "carrier_data";
    case NetworkReachability::ViaLocalAreaNetwork:
        return "local_area";
    }
    return "not_reachable";
}

NetworkReachability ClassifyInterfaces(const std::vector<InterfaceAddress>& addresses) {
    NetworkReachability best = NetworkReachability::NotReachable;
    for (const InterfaceAddress& a : addresses) {
        if (!counts(a)) continue;
        if (!isCarrier(a.name)) return NetworkReachability::ViaLocalAreaNetwork;
        best = NetworkReachability::ViaCarrierDataNetwork;
    }
    return best;
}

std::vector<InterfaceAddress> ReadInterfaceAddresses() {
    // Said once per run of failures, not once per read.
    static bool failing = false;
    std::vector<InterfaceAddress> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        if (!failing)
            Log::Warning("Reachability: cannot list the network interfaces: {}", std::strerror(errno));
        failing = true;
        return addresses;
    }
    failing = false;
    for (const ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || !it->ifa_name) continue;
        InterfaceAddress a;
        a.name = it->ifa_name;
        a.flags = it->ifa_flags;
        a.family = it->ifa_addr->sa_family;
        if (a.family == AF_INET)
            std::memcpy(a.addr, &reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr, 4);
        else if (a.family == AF_INET6)
            std::memcpy(a.addr, &reinterpret_cast<const sockaddr_in6*>(it->ifa_addr)->sin6_addr, 16);
        else
            continue;
        addresses.push_back(std::move(a));
    }
    freeifaddrs(list);
    return addresses;
}

Reachability::Reachability()
    : Reachability([] { return ClassifyInterfaces(ReadInterfaceAddresses()); }, monotonicSeconds) {}

Reachability::Reachability(Probe probe, Clock clock) : probe_(std::move(probe)), clock_(std::move(clock)) {}

NetworkReachability Reachability::Current() {
    if (override_)
        return *override_ ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
    double now = clock_();
    if (!readAt_ || now - *readAt_ >= kRefreshSeconds || now < *readAt_) {
        cached_ = probe_();
        readAt_ = now;
    }
    return cached_;
}

void Reachability::SetOverride(std::optional<bool> online) {
    override_ = online;
    // Back on the real check, read afresh rather than trust a read from before the override.
    if (!online) readAt_.reset();
}

} // namespace qz

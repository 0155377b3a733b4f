/*
 * Answers whether a network is there from three sources in fixed order: the forced offline flag, a
 * simulated status, then the system. Classify holds the decision on an interface list apart from
 * the fetching of it, so it can run on a handmade list.
 */
#include "host/platform/reachability.h"

#include <optional>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "host/platform/system_reachability.h"

namespace host {
namespace {

bool g_forcedOffline = false;
std::optional<NetworkReachability> g_simulated;

}  // namespace

NetworkReachability Reachability::Current() {
    if (g_forcedOffline) return NetworkReachability::NotReachable;
    if (g_simulated) return *g_simulated;
    return SystemReachability();
}

void Reachability::ForceOffline(bool offline) { g_forcedOffline = offline; }
void Reachability::Simulate(std::optional<NetworkReachability> status) { g_simulated = status; }

NetworkReachability Reachability::Classify(const ifaddrs* interfaces) {
    constexpr unsigned kUsable = IFF_UP | IFF_RUNNING;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // Both flags must be set: an interface that is up but not running, such as one with its
        // cable unplugged, does not count.
        if ((entry->ifa_flags & IFF_LOOPBACK) || (entry->ifa_flags & kUsable) != kUsable) continue;
        // getifaddrs may list an interface without an address.
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    return NetworkReachability::NotReachable;
}

}  // namespace host

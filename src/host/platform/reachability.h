#pragma once

#include <optional>

struct ifaddrs;

namespace host {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

/// Whether the machine has a network, as the rewarded-video gates ask before offering one.
class Reachability {
public:
    /// ReachableViaLocalAreaNetwork when a non-loopback interface is up and running with an
    /// IPv4 or IPv6 address; NotReachable otherwise or while forced offline. Asks the system
    /// on each call.
    static NetworkReachability Current();
    /// The `--offline` option: while true, Current is NotReachable.
    static void ForceOffline(bool offline);
    /// Tests: answer this status instead of asking the system (nullopt asks again).
    /// ForceOffline still wins.
    static void Simulate(std::optional<NetworkReachability> status);
    /// The decision on a getifaddrs list (nullptr is an empty list).
    static NetworkReachability Classify(const ifaddrs* interfaces);
};

}  // namespace host

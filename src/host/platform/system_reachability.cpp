/*
 * Classifies the interface list the system gives, then frees it; when no list can be had, the
 * answer is NotReachable.
 */
#include "host/platform/system_reachability.h"

#include <ifaddrs.h>

namespace host {

NetworkReachability SystemReachability() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
    const NetworkReachability result = Reachability::Classify(interfaces);
    freeifaddrs(interfaces);
    return result;
}

}  // namespace host

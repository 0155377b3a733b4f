#pragma once

#include "host/platform/reachability.h"

namespace host {

/// What the platform says of the network now: on the desktop its interfaces
/// (Reachability::Classify over getifaddrs), in the browser navigator.onLine.
NetworkReachability SystemReachability();

}  // namespace host

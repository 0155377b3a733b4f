#include "host/platform/system_reachability.h"

// web/glue/vonk_platform.js
extern "C" int vonk_online();

namespace host {

// The browser tells only whether it is online, not over which kind of network.
NetworkReachability SystemReachability() {
    return vonk_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                         : NetworkReachability::NotReachable;
}

}  // namespace host

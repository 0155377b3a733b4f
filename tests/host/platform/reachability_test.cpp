/*
 * Checks which interface lists Reachability::Classify takes for a network connection, and that
 * ForceOffline overrides what Current reports. InterfaceList chains hand-made entries, so the
 * table of cases does not depend on the machine. The second test uses the system's real list and
 * works whether or not the machine is online.
 */
#include <deque>
#include <vector>

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "host/platform/reachability.h"

namespace host {
namespace {

// A hand-made interface list in the shape getifaddrs returns.
class InterfaceList {
public:
    /// family -1 adds an entry without an address.
    void Add(const char* name, unsigned flags, int family) {
        sockaddr_storage& address = addresses_.emplace_back();
        address.ss_family = static_cast<sa_family_t>(family < 0 ? AF_UNSPEC : family);
        // emplace_back zeroes the new entry, so its ifa_next is null and it ends the chain until
        // another one is added.
        ifaddrs& entry = entries_.emplace_back();
        // Only the pointer is stored, so the name must outlive the list; the cases pass string
        // literals.
        entry.ifa_name = const_cast<char*>(name);
        entry.ifa_flags = flags;
        entry.ifa_addr = family < 0 ? nullptr : reinterpret_cast<sockaddr*>(&address);
        // Links the previous entry to the new one: on the second Add, entries_[0] gets the address
        // of entries_[1].
        if (entries_.size() > 1) entries_[entries_.size() - 2].ifa_next = &entry;
    }
    // An empty list is a null pointer, so Classify must accept null.
    const ifaddrs* Head() const { return entries_.empty() ? nullptr : &entries_.front(); }

private:
    // Deques keep their elements in place as they grow, so the links stay valid.
    std::deque<ifaddrs> entries_;
    std::deque<sockaddr_storage> addresses_;
};

TEST(Reachability, NeedsAnUpRunningNonLoopbackInterfaceWithAnIpAddress) {
    // IFF_UP says the interface is enabled, IFF_RUNNING that its link works. An unplugged cable
    // leaves only the first.
    constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
    struct Interface {
        const char* name;
        unsigned flags;
        int family;  // -1: no address
    };
    // The unreachable rows with interfaces each break a condition: loopback, a missing flag, or no
    // IP address. The entry with family -1 has a null ifa_addr, which must be checked before its
    // family is read. The last row names wlan0 twice, as getifaddrs does with one entry per
    // address, so the search must go on past the packet entry.
    const struct {
        const char* name;
        std::vector<Interface> interfaces;
        NetworkReachability expected;
    } cases[] = {
        {"no interfaces", {}, NetworkReachability::NotReachable},
        {"loopback only", {{"lo", kUp | IFF_LOOPBACK, AF_INET}}, NetworkReachability::NotReachable},
        {"cable unplugged", {{"eth0", IFF_UP, AF_INET}}, NetworkReachability::NotReachable},
        {"down", {{"eth0", IFF_RUNNING, AF_INET}}, NetworkReachability::NotReachable},
        {"link without address",
         {{"eth0", kUp, AF_PACKET}, {"wlan0", kUp, -1}},
         NetworkReachability::NotReachable},
        {"IPv4",
         {{"lo", kUp | IFF_LOOPBACK, AF_INET}, {"eth0", kUp, AF_INET}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"IPv6 after a packet entry",
         {{"wlan0", kUp, AF_PACKET}, {"wlan0", kUp, AF_INET6}},
         NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases) {
        InterfaceList list;
        for (const Interface& i : c.interfaces) list.Add(i.name, i.flags, i.family);
        EXPECT_EQ(Reachability::Classify(list.Head()), c.expected) << c.name;
    }
}

TEST(Reachability, OfflineOptionWinsOverTheSystem) {
    ifaddrs* real = nullptr;
    ASSERT_EQ(getifaddrs(&real), 0);
    // The result is a plain value, so the list can be freed right away.
    const NetworkReachability system = Reachability::Classify(real);
    freeifaddrs(real);

    EXPECT_EQ(Reachability::Current(), system);
    Reachability::ForceOffline(true);
    EXPECT_EQ(Reachability::Current(), NetworkReachability::NotReachable);
    // The option is process-wide; left on, it would make later calls report no network.
    Reachability::ForceOffline(false);
    EXPECT_EQ(Reachability::Current(), system);
}

}  // namespace
}  // namespace host

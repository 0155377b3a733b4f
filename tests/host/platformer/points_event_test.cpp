/*
 * Tests the static PointsEvent as a plain listener list, without an engine fixture. Register
 * returns a token, Trigger calls the listeners in order of registration, and Unregister removes by
 * token. Since the list is shared, each test removes what it added.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/platformer/points_event.h"

using namespace host;

namespace {

TEST(PointsEvent, ReachesRegisteredListenersInOrderUntilUnregistered) {
    std::vector<std::string> heard;
    const int a = PointsEvent::Register([&heard](PointsMethods m, int n) {
        heard.push_back(std::string("a") + (m == PointsMethods::Add ? "+" : "=") +
                        std::to_string(n));
    });
    const int b = PointsEvent::Register(
        [&heard](PointsMethods, int n) { heard.push_back("b" + std::to_string(n)); });
    EXPECT_NE(a, b);
    PointsEvent::Trigger(PointsMethods::Add, 3);
    PointsEvent::Unregister(a);
    PointsEvent::Trigger(PointsMethods::Set, 10);
    PointsEvent::Unregister(b);
    // A token that was not handed out here must be ignored.
    PointsEvent::Unregister(12345);
    PointsEvent::Trigger(PointsMethods::Add, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a+3", "b3", "b10"}));
}

TEST(PointsEvent, AListenerMayUnregisterItselfWhileHearing) {
    int calls = 0;
    // Declared before registering and captured by reference, so that the callback reads the real
    // token when it runs.
    int token = 0;
    token = PointsEvent::Register([&](PointsMethods, int) {
        ++calls;
        PointsEvent::Unregister(token);
    });
    PointsEvent::Trigger(PointsMethods::Add, 1);
    PointsEvent::Trigger(PointsMethods::Add, 1);
    EXPECT_EQ(calls, 1);
}

}  // namespace

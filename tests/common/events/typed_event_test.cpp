/*
 * Runs one set of tests over the Boolean, Integer, Float and Equipment channels, which pass a
 * value to their listeners. Each kind struct names a listener type, a channel type and a sample
 * payload, and the fixture template builds its channel and call list from them. The shared tests
 * check payload, order, activity and removal during a raise. A separate test covers a listener
 * whose channel is assigned through its field.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/events/typed_event_listeners.h"
#include "common/events/typed_events.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "support/engine_fixture.h"

using namespace Harlune::Common::EventsSystem;

namespace {

// The skin record lives in game_state, which this library must not see; an opaque pointer
// is enough to check that the very record is passed along.
std::shared_ptr<EquipmentModelRealTime> OpaqueSkin() {
    // Static, so repeated calls return the same address and payloads from separate calls compare
    // equal.
    static auto owner = std::make_shared<int>(7);
    // The result shares ownership of the int but is typed as a skin. It may be copied and
    // compared, never dereferenced, and the last owner deletes an int, not a skin.
    return {owner, reinterpret_cast<EquipmentModelRealTime*>(owner.get())};
}

struct BooleanKind {
    static constexpr const char* name = "Boolean";
    using Listener = BooleanEventListener;
    using Channel = BooleanEvent;
    static bool Sample() { return true; }
};
struct IntegerKind {
    static constexpr const char* name = "Integer";
    using Listener = IntegerEventListener;
    using Channel = IntegerEvent;
    static int Sample() { return -150; }
};
struct FloatKind {
    static constexpr const char* name = "Float";
    using Listener = FloatEventListener;
    using Channel = FloatEvent;
    // 0.25 has an exact binary form, so the exact comparison of payloads holds.
    static float Sample() { return 0.25f; }
};
struct EquipmentKind {
    static constexpr const char* name = "Equipment";
    using Listener = EquipmentEventListener;
    using Channel = EquipmentEvent;
    static std::shared_ptr<EquipmentModelRealTime> Sample() { return OpaqueSkin(); }
};

// Payload follows the return type of Sample, so a new kind needs only its struct and an entry in
// Kinds.
template <class K>
class TypedEventTest : public EngineTest {
protected:
    using Payload = decltype(K::Sample());
    using Calls = std::vector<std::pair<std::string, Payload>>;

    typename K::Listener* AddListener(const std::string& name) {
        auto* listener =
            host::CreateGameObject(name)->template AddComponent<typename K::Listener>(channel);
        // Each call is stored as name and value together, so one comparison checks both the order
        // and the payload.
        listener->responseEvent.Add(
            [this, name](Payload value) { calls.emplace_back(name, value); });
        return listener;
    }

    std::shared_ptr<typename K::Channel> channel = std::make_shared<typename K::Channel>();
    Calls calls;
};

using Kinds = testing::Types<BooleanKind, IntegerKind, FloatKind, EquipmentKind>;
// Puts the kind's name into the test names in place of a bare index, which makes a failure show
// its payload type.
struct KindName {
    template <class K>
    static std::string GetName(int) {
        return K::name;
    }
};
TYPED_TEST_SUITE(TypedEventTest, Kinds, KindName);

using IntegerEventListenerTest = EngineTest;

}  // namespace

TYPED_TEST(TypedEventTest, EveryResponseGetsThePayloadLatestRegisteredFirst) {
    const auto value = TypeParam::Sample();
    this->AddListener("A");
    auto* b = this->AddListener("B");
    // B now has two responses. They run in the order they were added, and both come before A,
    // which registered earlier.
    b->responseEvent.Add([this](auto v) { this->calls.emplace_back("B2", v); });
    this->channel->RaiseEvent(value);
    EXPECT_EQ(this->calls,
              (typename TestFixture::Calls{{"B", value}, {"B2", value}, {"A", value}}));
}

TYPED_TEST(TypedEventTest, OnlyActiveListenersAreCalled) {
    auto* a = this->AddListener("A");
    auto* b = this->AddListener("B");
    a->gameObject()->SetActive(false);
    this->channel->RaiseEvent(TypeParam::Sample());
    ASSERT_EQ(this->calls.size(), 1u);
    EXPECT_EQ(this->calls[0].first, "B");

    a->gameObject()->SetActive(true);
    host::Destroy(b->gameObject());
    // Lets the destruction of B finish, so that the second raise can reach only A, which has
    // registered again.
    this->Frames(1);
    this->calls.clear();
    this->channel->RaiseEvent(TypeParam::Sample());
    ASSERT_EQ(this->calls.size(), 1u);
    EXPECT_EQ(this->calls[0].first, "A");
}

TYPED_TEST(TypedEventTest, RemovingMoreThanTheCurrentListenerStopsTheRaiseWithOutOfRange) {
    this->AddListener("A");
    auto* b = this->AddListener("B");
    auto* c = this->AddListener("C");
    // C leaves and takes B along, so the list shrinks from three to one while the raise still
    // expects an entry at index 1. A is never called, although it is still registered.
    c->responseEvent.Add([b, c](auto) {
        c->gameObject()->SetActive(false);
        b->gameObject()->SetActive(false);
    });
    EXPECT_THROW(this->channel->RaiseEvent(TypeParam::Sample()), std::out_of_range);
    ASSERT_EQ(this->calls.size(), 1u);
    EXPECT_EQ(this->calls[0].first, "C");
}

TEST_F(IntegerEventListenerTest, ListensOnItsIntegerEventField) {
    auto coinChange = std::make_shared<IntegerEvent>();
    host::GameObject* hub = host::CreateGameObject("Hub");
    hub->SetActive(false);  // wired like a designer's object, then switched on
    auto* listener = hub->AddComponent<IntegerEventListener>();
    // The field must be set while the object is inactive, because the listener joins its channel
    // on becoming active.
    listener->IntegerEvent = coinChange;
    std::vector<int> seen;
    listener->responseEvent.Add([&](int v) { seen.push_back(v); });
    listener->responseEvent.Add([&](int v) { seen.push_back(v * 10); });
    hub->SetActive(true);
    coinChange->RaiseEvent(-150);
    // One raise of -150 reaches both responses, and the second records ten times the value.
    EXPECT_EQ(seen, (std::vector<int>{-150, -1500}));
}

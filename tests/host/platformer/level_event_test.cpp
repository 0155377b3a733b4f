/*
 * Checks who hears a raise on the static LevelEventBus. Heard is a component that records the
 * types it receives, so its place on the bus follows the state of its GameObject: active ones
 * hear, deactivated and destroyed ones do not. A separate observer callback sees raises without
 * being a component.
 */
#include <vector>

#include <gtest/gtest.h>

#include "host/platformer/level_event.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

class Heard : public LevelEventListener {
public:
    std::vector<LevelEventType> events;
    void OnLevelEvent(const LevelEvent& e) override { events.push_back(e.EventType); }
};

using LevelEventTest = EngineTest;

}  // namespace

TEST_F(LevelEventTest, ActiveListenersHearEveryRaiseAndInactiveOnesDoNot) {
    GameObject* a = CreateGameObject("a");
    auto* heardA = a->AddComponent<Heard>();
    auto* heardB = CreateGameObject("b")->AddComponent<Heard>();
    std::vector<LevelEventType> observed;
    LevelEventBus::SetObserver([&](LevelEventType t) { observed.push_back(t); });
    LevelEventBus::Trigger(LevelEventType::LevelComplete);
    // Deactivated between the two raises, so "a" must hold only the first event while "b" holds
    // both.
    a->SetActive(false);
    LevelEventBus::Trigger(LevelEventType::GameOver);
    // The observer captures a local vector by reference and the bus outlives this test, so it has
    // to be cleared here.
    LevelEventBus::SetObserver(nullptr);
    EXPECT_EQ(heardA->events, std::vector<LevelEventType>{LevelEventType::LevelComplete});
    EXPECT_EQ(heardB->events, (std::vector<LevelEventType>{LevelEventType::LevelComplete,
                                                           LevelEventType::GameOver}));
    EXPECT_EQ(observed.size(), 2u);
}

TEST_F(LevelEventTest, DestroyedListenersLeaveTheBus) {
    GameObject* a = CreateGameObject("a");
    a->AddComponent<Heard>();
    EXPECT_EQ(LevelEventBus::ListenerCount(), 1);
    Destroy(a);
    Frames(1);
    EXPECT_EQ(LevelEventBus::ListenerCount(), 0);
    LevelEventBus::Trigger(LevelEventType::Pause);  // nothing left to call
}

TEST(LevelEventType, NamesMatchTheFixedNumbers) {
    // Pins both the number and the exact spelling: ToString returns the enumerator's name letter
    // for letter, so renaming one means changing the string too.
    EXPECT_EQ(static_cast<int>(LevelEventType::AdsUnavailble), 15);
    EXPECT_EQ(ToString(LevelEventType::AdsUnavailble), "AdsUnavailble");
    EXPECT_EQ(ToString(LevelEventType::SpawnCharacterStarts), "SpawnCharacterStarts");
    EXPECT_EQ(ToString(LevelEventType::GameOver), "GameOver");
}

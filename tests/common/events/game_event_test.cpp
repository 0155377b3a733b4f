/*
 * Checks the order in which a payload-free event channel calls its listeners, and what happens
 * when the list changes during a raise. The fixture owns one channel; AddListener joins it and
 * Raise returns the names called, in order. Expected orders read backwards from registration,
 * because the latest listener goes first. Several tests change the list from inside a response,
 * where the position of the removed or added listener decides whether the raise carries on or
 * throws.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/events/game_event.h"
#include "common/events/game_event_listener.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "support/engine_fixture.h"

using namespace Harlune::Common::EventsSystem;
using host::GameObject;

namespace {

/// A channel and named listener objects whose responses append their name to `calls`.
class GameEventTest : public EngineTest {
protected:
    // The channel is handed to AddComponent, so the listener is already registered when this
    // returns. The response captures the name by value because the argument is gone by the time of
    // a raise.
    GameEventListener* AddListener(const std::string& name) {
        GameObject* object = host::CreateGameObject(name);
        auto* listener = object->AddComponent<GameEventListener>(channel);
        listener->responseEvent.Add([this, name] { calls.push_back(name); });
        return listener;
    }
    std::vector<std::string> Raise() {
        // Clearing first makes each result belong to one raise only, so a test can raise
        // repeatedly and compare whole lists.
        calls.clear();
        channel->RaiseEvent();
        return calls;
    }
    using Names = std::vector<std::string>;

    std::shared_ptr<GameEvent> channel = std::make_shared<GameEvent>();
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(GameEventTest, ActiveListenersAreCalledLatestRegisteredFirst) {
    AddListener("A");
    AddListener("B");
    AddListener("C");
    EXPECT_EQ(Raise(), (Names{"C", "B", "A"}));
    EXPECT_EQ(Raise(), (Names{"C", "B", "A"}));  // a channel keeps nothing between raises
}

TEST_F(GameEventTest, EveryResponseOfAListenerRunsInListedOrder) {
    GameEventListener* a = AddListener("A");
    a->responseEvent.Add([this] { calls.push_back("A2"); });
    EXPECT_EQ(Raise(), (Names{"A", "A2"}));
}

TEST_F(GameEventTest, ADoubleRegistrationIsCalledTwiceAndOneUnregisterRemovesOne) {
    GameEventListener* a = AddListener("A");
    AddListener("B");
    // The list is now A, B, A. Dropping its first A leaves B, A, which is called backwards as A,
    // B; dropping the last one would have given B, A.
    channel->Register(a);
    EXPECT_EQ(Raise(), (Names{"A", "B", "A"}));
    channel->Unregister(a);  // the first occurrence: the one from OnEnable
    EXPECT_EQ(Raise(), (Names{"A", "B"}));
}

TEST_F(GameEventTest, InactiveDestroyedAndDisabledListenersAreNotCalledAndComeBackWhenActive) {
    GameEventListener* a = AddListener("A");
    GameEventListener* b = AddListener("B");
    GameEventListener* c = AddListener("C");
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    host::Destroy(c->gameObject());
    // Destruction takes effect at the end of a frame, so C needs this step before the channel is
    // checked. A and B are only switched off, which keeps their pointers usable below.
    Frames(1);
    EXPECT_EQ(Raise(), Names{});

    a->gameObject()->SetActive(true);
    b->SetEnabled(true);
    EXPECT_EQ(Raise(), (Names{"B", "A"}));  // re-registered in activation order
}

TEST_F(GameEventTest, AListenerSwitchingItselfOffInItsResponseIsSkippedFromTheNextRaise) {
    AddListener("A");
    GameEventListener* b = AddListener("B");
    AddListener("C");
    // This response is added after the one that records the name, so B still appears in the first
    // raise. B's removal shifts only C, which was already called, and A keeps its place and its
    // turn.
    b->responseEvent.Add([b] { b->gameObject()->SetActive(false); });
    EXPECT_EQ(Raise(), (Names{"C", "B", "A"}));
    EXPECT_EQ(Raise(), (Names{"C", "A"}));
}

TEST_F(GameEventTest, AListenerActivatedDuringARaiseIsFirstCalledByTheNextOne) {
    AddListener("A");
    GameEventListener* late = AddListener("Late");
    // Late joined in AddListener and leaves here, so its return during the raise puts it at the
    // end of the list. The raise is moving towards the front and does not meet it until the next
    // time.
    late->gameObject()->SetActive(false);
    GameEventListener* b = AddListener("B");
    b->responseEvent.Add([late] { late->gameObject()->SetActive(true); });
    EXPECT_EQ(Raise(), (Names{"B", "A"}));
    EXPECT_EQ(Raise(), (Names{"Late", "B", "A"}));
}

TEST_F(GameEventTest, RemovingMoreThanTheCurrentListenerStopsTheRaiseWithOutOfRange) {
    AddListener("A");
    GameEventListener* b = AddListener("B");
    GameEventListener* c = AddListener("C");
    // The raise starts at the last of three entries. C removes itself and B, leaving only A at
    // index 0, so the next position down, index 1, no longer exists and A is not reached.
    c->responseEvent.Add([b, c] {
        c->gameObject()->SetActive(false);
        b->gameObject()->SetActive(false);
    });
    // Raise() cannot be used here, since the exception would leave it before it returned the
    // names; calls is cleared and read directly.
    calls.clear();
    EXPECT_THROW(channel->RaiseEvent(), std::out_of_range);
    EXPECT_EQ(calls, (Names{"C"}));
    EXPECT_EQ(Raise(), (Names{"A"}));  // the list itself is sound
}

TEST_F(GameEventTest, ARaiseThatThrowsInsideAFrameIsLoggedAndTheFrameGoesOn) {
    struct Raiser : host::Behaviour {
        std::shared_ptr<GameEvent> channel;
        int updates = 0;
        void Update() override {
            // Counted before the raise, so the frame whose raise throws is included in the total.
            ++updates;
            channel->RaiseEvent();
        }
    };
    GameEventListener* b = AddListener("B");
    GameEventListener* c = AddListener("C");
    c->responseEvent.Add([b, c] {
        c->gameObject()->SetActive(false);
        b->gameObject()->SetActive(false);
    });
    auto* raiser = host::CreateGameObject("Raiser")->AddComponent<Raiser>();
    raiser->channel = channel;
    Frames(2);
    EXPECT_EQ(raiser->updates, 2);
    // Only the first frame throws: by the second, B and C have both left, and raising an empty
    // channel does nothing.
    EXPECT_EQ(log.Count(host::LogLevel::Error, "removed more than its own listener"), 1);
}

TEST_F(GameEventTest, NoListenersStrangersAndMissingChannelsAreHarmless) {
    channel->RaiseEvent();  // nobody listening
    AddListener("A");
    GameEventListener* stranger = host::CreateGameObject("S")->AddComponent<GameEventListener>();
    channel->Unregister(stranger);  // never registered
    EXPECT_EQ(Raise(), (Names{"A"}));
    EXPECT_EQ(log.Count(host::LogLevel::Warning, "\"S\" has no channel"), 1);
}

TEST_F(GameEventTest, AListenerLeavesTheChannelItJoinedEvenWhenItsFieldWasChanged) {
    GameEventListener* a = AddListener("A");
    auto other = std::make_shared<GameEvent>();
    // The listener has to remember the channel it registered with; leaving through the changed
    // field would address a channel it never joined.
    a->gameEvent = other;
    host::Destroy(a->gameObject());
    Frames(1);
    EXPECT_TRUE(channel->listeners.empty());  // else the channel would call a dead listener
    EXPECT_EQ(Raise(), Names{});
}

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "host/engine/frame_schedule.h"
#include "host/engine/object.h"
#include "host/engine/sequence.h"
#include "host/engine/time.h"
#include "host/engine/tween.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

class Waiter : public Behaviour {
public:
    std::function<WaitAwaiter()> wait;
    Sequence Run() {
        while (true) co_await wait();
    }
};

using FrameScheduleTest = EngineTest;

}  // namespace

// After each frame the engine tells what the next one has to do of its own: a frame for
// every running tween and every sequence waiting a frame or a condition, the end of a timed
// wait (in real time, a scaled one through the time scale), a frame after objects were made
// or turned on; and nothing at all for what the time scale holds still.
TEST_F(FrameScheduleTest, TheEngineTellsWhatTheNextFrameHasToDo) {
    constexpr double kNever = FrameSchedule::kNever;
    const auto none = [](GameObject&) {};
    const auto tween = [](GameObject& o) { Tween::Scale(&o, {2, 2, 1}, 1); };
    const struct {
        const char* what;
        float timeScale;
        std::function<void(GameObject&)> start;
        std::function<WaitAwaiter()> wait;
        bool everyFrame;
        double dueIn;  // seconds after the moment the wait began
    } cases[] = {
        {"nothing running", 1, none, {}, false, kNever},
        {"a tween", 1, tween, {}, true, kNever},
        {"a scaled tween, paused", 0, tween, {}, false, kNever},
        {"a real-time tween, paused",
         0,
         [](GameObject& o) {
             Tween::Scale(&o, {2, 2, 1}, 1).SetUnscaled();
         },
         {},
         true,
         kNever},
        {"a wait of 2 s", 1, none, [] { return Wait(2); }, false, 2},
        {"a wait of 2 s at half speed", 0.5f, none, [] { return Wait(2); }, false, 4},
        {"a wait of 2 s, paused", 0, none, [] { return Wait(2); }, false, kNever},
        {"a real wait of 1.5 s, paused", 0, none, [] { return WaitRealtime(1.5); }, false, 1.5},
        {"a wait for the next frame", 1, none, [] { return NextFrame(); }, true, kNever},
        {"a wait for a condition", 1, none, [] { return WaitUntil([] { return false; }); }, true,
         kNever},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Time::timeScale = c.timeScale;
        GameObject* o = CreateGameObject("o");
        Frames(1);  // the new object's frame
        c.start(*o);
        if (c.wait) {
            auto* waiter = o->AddComponent<Waiter>();
            waiter->wait = c.wait;
            waiter->StartSequence(waiter->Run());
        }
        const double startedAt = Time::unscaledTime;
        Frames(2);  // the second frame makes nothing new
        EXPECT_EQ(FrameSchedule::everyFrame(), c.everyFrame);
        if (c.dueIn == kNever) {
            EXPECT_EQ(FrameSchedule::nextDue(), kNever);
        } else {
            EXPECT_NEAR(FrameSchedule::nextDue(), startedAt + c.dueIn, 1e-4);
        }
        Destroy(o);
        Frames(1);
        Time::timeScale = 1;
    }
}

TEST_F(FrameScheduleTest, ObjectsMadeOrTurnedOnAskForTheNextFrame) {
    GameObject* o = CreateGameObject("o");
    Frames(2);
    EXPECT_FALSE(FrameSchedule::everyFrame());
    const std::function<void()> changes[] = {
        [&] { CreateGameObject("new"); },
        [&] { o->SetActive(false); },
        [&] { o->SetActive(true); },
    };
    for (const auto& change : changes) {
        Frames(1);
        EXPECT_FALSE(FrameSchedule::everyFrame());
        // Made during a frame (here from a tween's completion), started in the next.
        Tween::Float(Ref<Object>(o), 0, 1, 0.001f, [](float) {}).OnComplete(change);
        Frames(2);
        EXPECT_TRUE(FrameSchedule::everyFrame());
        Frames(1);
        EXPECT_FALSE(FrameSchedule::everyFrame());
    }
}

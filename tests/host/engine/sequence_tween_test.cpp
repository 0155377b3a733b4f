/*
 * These tests cover work spread over frames: coroutine sequences, tweens and easing curves, plus a
 * small check of number grouping. The Timed component offers sequences that note a label and the
 * scaled time whenever they resume. Tests start one through StartSequence, advance the engine by
 * frames or seconds, and check what was noted and how many sequences or tweens are still alive.
 */
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/engine/sequence.h"
#include "host/engine/time.h"
#include "host/engine/tween.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

class Timed : public Behaviour {
public:
    std::vector<std::pair<std::string, double>> marks;
    // Stores the scaled clock, so the times noted stand still while timeScale is 0 even though
    // real time goes on.
    void Mark(std::string what) { marks.emplace_back(std::move(what), Time::time); }

    Sequence Waits() {
        Mark("begin");
        co_await Wait(1.0);
        Mark("after 1s");
        co_await WaitRealtime(0.5);
        Mark("after 0.5s real");
        co_await EndOfFrame();
        Mark("end of frame");
    }
    // Never ends by itself, so it can leave the running count only by being stopped from outside.
    Sequence Forever() {
        while (true) {
            co_await NextFrame();
            Mark("tick");
        }
    }
    Sequence Throws() {
        // Waits a frame first, so the exception comes out of a later resume in the frame loop and
        // not out of StartSequence.
        co_await NextFrame();
        throw std::runtime_error("sequence failed");
    }
};

using SequenceTest = EngineTest;

}  // namespace

TEST_F(SequenceTest, WaitsInScaledAndRealSeconds) {
    auto* t = CreateGameObject("o")->AddComponent<Timed>();
    t->StartSequence(t->Waits());
    ASSERT_EQ(t->marks.size(), 1u);  // runs at once up to its first wait
    // Stops just short of the one-second wait; the next 0.05 seconds bring the total to 1.04 and
    // take it past the end.
    Seconds(0.99);
    EXPECT_EQ(t->marks.size(), 1u);
    Seconds(0.05);
    ASSERT_EQ(t->marks.size(), 2u);
    // A wait can end only on a frame, so it may finish up to one frame of 1/60 second late.
    EXPECT_NEAR(t->marks[1].second, 1.0, 1.0 / 60 + 1e-6);
    Time::timeScale = 0;  // real-time waits go on while the game is paused
    Seconds(0.6);
    // The 0.6 seconds cover the real-time wait of 0.5 and the end-of-frame wait after it, which
    // adds the third and the fourth mark.
    EXPECT_EQ(t->marks.size(), 4u);
}

TEST_F(SequenceTest, StopsWhenItsObjectIsDeactivatedAndDoesNotResumeLater) {
    GameObject* o = CreateGameObject("o");
    auto* t = o->AddComponent<Timed>();
    t->StartSequence(t->Forever());
    Frames(3);
    EXPECT_EQ(t->marks.size(), 3u);
    // Deactivation ends the sequence for good: the count stays at 3 through two frames off and two
    // frames on, and nothing is left running that could resume.
    o->SetActive(false);
    Frames(2);
    o->SetActive(true);
    Frames(2);
    EXPECT_EQ(t->marks.size(), 3u);
    EXPECT_EQ(engine->sequences().RunningCount(), 0);
}

TEST_F(SequenceTest, StopsWhenItsObjectIsDestroyed) {
    GameObject* o = CreateGameObject("o");
    auto* t = o->AddComponent<Timed>();
    t->StartSequence(t->Forever());
    Destroy(o);
    Frames(3);
    EXPECT_EQ(engine->sequences().RunningCount(), 0);
}

TEST_F(SequenceTest, ExceptionEndsTheSequenceWithAnErrorLine) {
    auto* t = CreateGameObject("o")->AddComponent<Timed>();
    t->StartSequence(t->Throws());
    // The first frame resumes the sequence and it throws; the second shows that it is not resumed
    // again, as the error appears once.
    Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "sequence failed"), 1);
    EXPECT_EQ(engine->sequences().RunningCount(), 0);
}

using TweenTest = EngineTest;

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
    GameObject* o = CreateGameObject("o");
    bool completed = false;
    Tween::LocalMove(o, {5, 0, 0}, 1).OnComplete([&] { completed = true; });
    Seconds(0.2);
    Destroy(o);
    // By now 1.2 seconds have passed, longer than the tween's one second, so it would have
    // completed if it had outlived its target.
    Seconds(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(engine->tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, YoyoLoopsReturnToTheStart) {
    GameObject* o = CreateGameObject("o");
    // With Yoyo the second loop runs backwards: scale 1 to 2 in the first 0.5 seconds, then back
    // to 1 by 1.0.
    Tween::Scale(o, {2, 2, 2}, 0.5f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
    Seconds(0.5);
    // Linear motion covers about 0.033 per frame here, so the tolerance of 0.05 allows for being
    // one frame off the peak.
    EXPECT_NEAR(o->transform.localScale.x, 2, 0.05);
    Seconds(0.6);
    // Compared closely, because a finished tween must land on its end value and not on the last
    // step before it.
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 1);
}

TEST(ThousandsSeparators, GroupsByThree) {
    // The cases sit around the first separator, 999 and 1000, and the minus sign must not count as
    // a digit when grouping.
    const std::pair<long long, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-4500, "-4,500"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(WithThousandsSeparators(value), text);
}

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
    // Relies on the easing values being numbered without gaps from 0 to InOutBounce; a curve added
    // after that one is not covered until the bound is moved.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-4) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-4) << e;
    }
}

/*
 * Tests the replay text format, the player that runs a replay in a headless engine, and the hash
 * of a run's state. Parsing tests compare instruction lists or error texts and need no engine.
 * Playing tests hand text to Play, step frames at 60 a second and read the shared input manager,
 * which the fixture empties before and after each test. A list of scene activations gives the
 * frame that times after a wait count from. The last tests cover StateHash, StateLine and
 * CaptureRunState.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/replay.h"
#include "host/engine/time.h"
#include "host/input/input_manager.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "support/engine_fixture.h"

using Kind = ReplayInstruction::Kind;
using host::InputAction;

namespace {

ReplayInstruction Wait(int line, std::string scene) {
    return {Kind::WaitScene, line, 0, InputAction::Left, scene};
}
ReplayInstruction Input(int line, Kind kind, double seconds, InputAction action) {
    return {kind, line, seconds, action, {}};
}
ReplayInstruction Input(int line, Kind kind, double seconds, InputAction action,
                        host::InputKind device) {
    return {kind, line, seconds, action, {}, device};
}
ReplayInstruction Click(int line, double seconds, std::string path) {
    return {Kind::Click, line, seconds, InputAction::Left, path};
}

// A parse failure is recorded with EXPECT, which does not stop the test, so an empty Replay is
// returned instead of dereferencing a missing result.
Replay MustParse(std::string_view text) {
    ReplayParseResult result = Replay::Parse(text, "t.replay");
    EXPECT_TRUE(result.replay) << result.error;
    return result.replay ? *result.replay : Replay{};
}

}  // namespace

TEST(ReplayParse, ReadsEveryKindOfLineInOrderWithTheirLineNumbers) {
    const Replay replay = MustParse(
        "# a level's demo\n"
        "wait scene Game Play      # the level\n"
        "\n"
        "0.50 press right\r\n"
        "  1.2\tpress   jump  \n"
        "1.45 release jump\n"
        "2 press attack\n"
        "2 release left\n"
        "3.000 press pause\n"
        "3.1 press jump on gamepad\n"
        "3.2 release jump   on\ttouch  # a finger\n"
        "3.3 press attack on keyboard\n"
        "wait scene Main Menu\n"
        "1.00 click MainMenuCanvas/BtnPlayNow    # play\n"
        "0 click Popup Win/Btn Next\n"
        "   # only a comment\n");
    // Scene names and click paths keep their inner spaces but lose the blanks before a trailing
    // comment. The final 0 after 1.00 shows that times need not rise for the text to parse.
    const std::vector<ReplayInstruction> expected{
        Wait(2, "Game Play"),
        Input(4, Kind::Press, 0.5, InputAction::Right),
        Input(5, Kind::Press, 1.2, InputAction::Jump),
        Input(6, Kind::Release, 1.45, InputAction::Jump),
        Input(7, Kind::Press, 2, InputAction::Attack),
        Input(8, Kind::Release, 2, InputAction::Left),
        Input(9, Kind::Press, 3, InputAction::Pause),
        Input(10, Kind::Press, 3.1, InputAction::Jump, host::InputKind::Gamepad),
        Input(11, Kind::Release, 3.2, InputAction::Jump, host::InputKind::Touch),
        Input(12, Kind::Press, 3.3, InputAction::Attack, host::InputKind::Keyboard),
        Wait(13, "Main Menu"),
        Click(14, 1, "MainMenuCanvas/BtnPlayNow"),
        Click(15, 0, "Popup Win/Btn Next"),
    };
    EXPECT_EQ(replay.instructions, expected);
    EXPECT_EQ(replay.fileName, "t.replay");
}

TEST(ReplayParse, EmptyOrCommentOnlyTextIsAnEmptyReplay) {
    for (const char* text : {"", "\n\n", "# nothing\n   \n#x", "\r\n"}) {
        EXPECT_TRUE(MustParse(text).instructions.empty()) << text;
    }
}

TEST(ReplayParse, MalformedLinesNameTheFileAndTheFirstBadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait scene A\n0.5 press rigth\n", "t.replay:2: unknown action \"rigth\""},
        {"0.5 press\n", "t.replay:1: \"press\" needs an action"},
        {"\n\n0.5 release jump now\n", "t.replay:3: unexpected \"now\" after the action"},
        {"0.5 hold right\n", "t.replay:1: unknown instruction \"hold\""},
        {"0.5\n", "t.replay:1: a time needs press, release or click after it"},
        {"0.5 click   # where?\n", "t.replay:1: \"click\" needs an object path"},
        {"# ok\nwait scene\n", "t.replay:2: \"wait scene\" needs a scene name"},
        {"wait Game Play\n", "t.replay:1: expected \"wait scene <name>\""},
        {"-1 press left\n", "t.replay:1: \"-1\" is neither \"wait\" nor a time"},
        {"1e3 press left\n", "t.replay:1: \"1e3\" is neither"},
        {"1. press left\n", "t.replay:1: \"1.\" is neither"},
        {".5 press left\n", "t.replay:1: \".5\" is neither"},
        {"inf press left\n", "t.replay:1: \"inf\" is neither"},
        {"0.5 PRESS left\n", "t.replay:1: unknown instruction \"PRESS\""},
        {"0.5 press left\n0.5 press Left\n0.5 press up\n", "t.replay:2: unknown action \"Left\""},
        {"0.5 press jump with gamepad\n",
         "t.replay:1: unexpected \"with gamepad\" after the action"},
        {"0.5 press jump on\n",
         "t.replay:1: \"on\" needs one of keyboard, gamepad, touch, not \"\""},
        {"0.5 press jump on pad\n",
         "t.replay:1: \"on\" needs one of keyboard, gamepad, touch, not \"pad\""},
        {"0.5 press jump on Gamepad\n", "t.replay:1: \"on\" needs one of"},
        {"0.5 press jump on touch now\n",
         "t.replay:1: \"on\" needs one of keyboard, gamepad, touch, not \"touch now\""},
        {"0.5 click X on touch\n0.5 press jump on on\n", "t.replay:2: \"on\" needs one of"},
    };
    for (const Case& c : cases) {
        const ReplayParseResult result = Replay::Parse(c.text, "t.replay");
        EXPECT_FALSE(result.replay) << c.text;
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.text << " gave: " << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
}

TEST(ReplayParse, AnUnreadableFileIsAnError) {
    const ReplayParseResult result = Replay::Load("/nonexistent/folder/x.replay");
    EXPECT_FALSE(result.replay);
    EXPECT_EQ(result.error, "/nonexistent/folder/x.replay: cannot be read");
}

TEST(ReplayParse, CheckScenesNamesTheFirstWaitOnAnUnknownScene) {
    const Replay replay =
        MustParse("wait scene Main Menu\n1 press left\n\nwait scene Game Ply\nwait scene Nope\n");
    EXPECT_EQ(replay.CheckScenes({"Splash Scene", "Main Menu", "Game Play"}),
              "t.replay:4: no scene named \"Game Ply\"");
    EXPECT_EQ(replay.CheckScenes({"Main Menu", "Game Ply", "Nope"}), "");
}

namespace {

/// A headless engine with a replay playing from its persistent object, and the input
/// manager let go of afterwards (it is the program's one instance).
class ReplayPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::InputManager::Main().ReleaseAll();
        host::SceneManager::AddToBuild("Other", [](host::Scene&) {});
        // Added after the base SetUp, so the Test scene active from the start is not listed and
        // the first scene a test loads becomes activations[0]. Recording the frame spares tests
        // from assuming how long a load takes.
        host::SceneManager::activeSceneChanged().Add([this](const std::string& name) {
            activations.push_back({name, host::Time::frameCount});
        });
    }
    void TearDown() override {
        host::InputManager::Main().ReleaseAll();
        host::EventSystem::Main().Reset();
        EngineTest::TearDown();
    }
    // Times before the first wait count from this call, not from frame 0, which matters when a
    // test plays more than one replay.
    ReplayPlayer* Play(std::string_view text) { return ReplayPlayer::Create(MustParse(text)); }
    static bool Held(InputAction action) { return host::InputManager::Main().IsHeld(action); }
    /// Runs frames until the frame count reaches frame.
    void RunToFrame(int frame) { Frames(frame - host::Time::frameCount); }

    struct Activation {
        std::string scene;
        int frame;
    };
    std::vector<Activation> activations;
};

}  // namespace

// At 60 frames a second, 0.5 s falls on frame 30 and 1.0 s on frame 60. Finishing releases
// nothing: jump, which has no release line, is still held a second later.
TEST_F(ReplayPlayerTest, PressesAndReleasesInTheFrameTheirTimeIsReached) {
    ReplayPlayer* player = Play("0.5 press right\n0.5 press jump\n1.0 release right\n");
    RunToFrame(29);  // 29/60 s
    EXPECT_FALSE(Held(InputAction::Right));
    RunToFrame(30);
    EXPECT_TRUE(Held(InputAction::Right));
    EXPECT_TRUE(Held(InputAction::Jump)) << "lines due together run in the same frame";
    RunToFrame(59);
    EXPECT_TRUE(Held(InputAction::Right));
    RunToFrame(60);
    EXPECT_FALSE(Held(InputAction::Right));
    EXPECT_TRUE(player->finished());
    Seconds(1);
    EXPECT_TRUE(Held(InputAction::Jump)) << "after the last line nothing more happens";
}

TEST_F(ReplayPlayerTest, GameSeesThePressFromTheNextFrame) {
    Play("0.1 press attack\n");
    std::vector<int> seen;
    for (int frame = 1; frame <= 10; ++frame) {
        Frames(1);
        // WasPressed is read after each of ten frames and must be true just once. The replay acts
        // in frame 6 (0.1 x 60), when IsHeld already answers true, but the press itself shows in
        // frame 7.
        if (host::InputManager::Main().WasPressed(InputAction::Attack))
            seen.push_back(host::Time::frameCount);
    }
    EXPECT_EQ(seen, std::vector<int>{7})
        << "pressed in frame 6's update, the game sees it in frame 7";
}

TEST_F(ReplayPlayerTest, APressNamesTheKindOfInputInUse) {
    host::InputManager& input = host::InputManager::Main();
    // These are due at frames 6, 12, 18, 24 and 30. The kind follows presses alone: the plain
    // release at 0.4 s leaves Touch in use, while the plain press at 0.5 s changes it to Keyboard.
    Play(
        "0.1 press jump on gamepad\n0.2 release jump on touch\n0.3 press attack on touch\n"
        "0.4 release attack\n0.5 press right\n");
    const struct {
        int frame;
        host::InputKind kind;
        bool jump, attack;
    } expected[] = {
        {6, host::InputKind::Gamepad, true, false},  // a release of another kind: no change
        {12, host::InputKind::Gamepad, false, false},
        {18, host::InputKind::Touch, false, true},
        {24, host::InputKind::Touch, false, false},
        {30, host::InputKind::Keyboard, false, false},  // a plain line is a key
    };
    for (const auto& e : expected) {
        RunToFrame(e.frame);
        EXPECT_EQ(input.inputKind(), e.kind) << e.frame;
        EXPECT_EQ(Held(InputAction::Jump), e.jump) << e.frame;
        EXPECT_EQ(Held(InputAction::Attack), e.attack) << e.frame;
    }
}

TEST_F(ReplayPlayerTest, WaitCountsFromTheNextActivationOfThatScene) {
    ReplayPlayer* player =
        Play("wait scene Other\n0.25 press left\nwait scene Test\n0.1 press jump\n");
    Seconds(1);
    EXPECT_FALSE(Held(InputAction::Left)) << "still waiting for Other";
    host::SceneManager::LoadSceneAsync("Other");
    Frames(3);
    ASSERT_EQ(activations.size(), 1u);
    // This frame is zero for the lines after the wait: 0.25 s is 15 frames, so the press is due at
    // other + 15 and not a frame sooner.
    const int other = activations[0].frame;
    RunToFrame(other + 14);
    EXPECT_FALSE(Held(InputAction::Left));
    RunToFrame(other + 15);
    EXPECT_TRUE(Held(InputAction::Left));

    // Test is not active when its wait is reached: its next activation counts.
    Seconds(0.5);
    EXPECT_FALSE(Held(InputAction::Jump));
    host::SceneManager::LoadSceneAsync("Test");
    Frames(3);
    ASSERT_EQ(activations.size(), 2u);
    RunToFrame(activations[1].frame + 5);
    EXPECT_FALSE(Held(InputAction::Jump));
    RunToFrame(activations[1].frame + 6);
    EXPECT_TRUE(Held(InputAction::Jump));
    EXPECT_TRUE(player->finished());
}

// The wait is met at once because Test is active, yet it restarts the clock at frame 6. The
// release is then due at 6 + 12 = 18; counted from the start it would come at frame 12, which the
// check at frame 17 rules out.
TEST_F(ReplayPlayerTest, WaitOnTheActiveSceneCountsFromTheLineBeingReached) {
    Play("0.1 press left\nwait scene Test\n0.2 release left\n");
    RunToFrame(6);  // 0.1 s: the press, and the wait reached in the same frame
    EXPECT_TRUE(Held(InputAction::Left));
    RunToFrame(17);
    EXPECT_TRUE(Held(InputAction::Left));
    RunToFrame(18);
    EXPECT_FALSE(Held(InputAction::Left));
}

TEST_F(ReplayPlayerTest, ClockIsGameTimeButAPausedGameCountsRealTime) {
    struct Case {
        float timeScale;
        int frameOfPress;
    };
    // Half speed adds half as much game time per frame, so 0.5 s takes 60 frames instead of 30. At
    // scale 0 game time stands still, and the press still comes after 30 frames because real time
    // is used.
    for (const Case c : {Case{1, 30}, Case{0.5f, 60}, Case{0, 30}}) {
        host::InputManager::Main().ReleaseAll();
        ReplayPlayer* player = Play("0.5 press attack\n");
        const int start = host::Time::frameCount;
        host::Time::timeScale = c.timeScale;
        RunToFrame(start + c.frameOfPress - 1);
        EXPECT_FALSE(Held(InputAction::Attack)) << "time scale " << c.timeScale;
        RunToFrame(start + c.frameOfPress);
        EXPECT_TRUE(Held(InputAction::Attack)) << "time scale " << c.timeScale;
        // The scale is put back and the player destroyed, with a frame for it to go, so the next
        // case starts at normal speed with one player.
        host::Time::timeScale = 1;
        host::Destroy(player->gameObject());
        Frames(1);
    }
}

TEST_F(ReplayPlayerTest, ClicksReachButtonsAndAMissingPathIsLoggedWithItsLine) {
    host::GameObject* canvas = host::CreateGameObject("Canvas");
    canvas->AddComponent<host::Canvas>();
    canvas->AddComponent<host::RectTransform>()->Stretch();
    host::GameObject* go = host::CreateGameObject("BtnGo", canvas);
    go->AddComponent<host::RectTransform>()->sizeDelta = {200, 100};
    go->AddComponent<host::Image>();
    std::vector<int> clicks;
    go->AddComponent<host::Button>()->onClick.Add(
        [&] { clicks.push_back(host::Time::frameCount); });

    // The click at 0.2 s reaches the button within frame 12 itself, without the one-frame delay of
    // WasPressed. The press at 0.3 s falls on frame 18, inside the 30 frames that run.
    Play("0.1 click Canvas/BtnMissing\n0.2 click Canvas/BtnGo\n0.3 press right\n");
    Seconds(0.5);
    EXPECT_EQ(log.Count(host::LogLevel::Error,
                        "t.replay:1: click on \"Canvas/BtnMissing\": no such object"),
              1);
    EXPECT_EQ(clicks, std::vector<int>{12});
    EXPECT_TRUE(Held(InputAction::Right)) << "the replay goes on after a missing object";
}

TEST_F(ReplayPlayerTest, ADestroyedPlayerIgnoresLaterActivations) {
    // The press at 0 would be due as soon as Other is active, so a player still listening after
    // Destroy would show up as a held Left. The first frame lets it reach its wait before it is
    // destroyed.
    ReplayPlayer* player = Play("wait scene Other\n0 press left\n");
    Frames(1);
    host::Destroy(player->gameObject());
    Frames(1);
    host::SceneManager::LoadSceneAsync("Other");
    Seconds(0.5);
    EXPECT_FALSE(Held(InputAction::Left));
}

namespace {

class RunStateTest : public EngineTest {};

RunState Sample() {
    RunState state;
    state.playerX = 1500;
    state.playerY = -250;
    state.lives = 3;
    state.points = 40;
    state.records = {{"FirstLogin", std::string("12/23/2026")}, {"First_Local_Push", 1}};
    return state;
}

}  // namespace

TEST(StateHash, EveryFieldCountsAndAbsentDiffersFromZero) {
    const std::uint64_t base = StateHash(Sample());
    EXPECT_EQ(StateHash(Sample()), base);
    // Each change is applied to a fresh Sample, so a hash that ignores one of these fails at that
    // index. The number 1 and the text "1" must differ, and a record with empty text must count as
    // present.
    const std::vector<void (*)(RunState&)> changes{
        [](RunState& s) { s.playerX = 1501; },
        [](RunState& s) { s.playerY = std::nullopt; },
        [](RunState& s) { s.lives = 2; },
        [](RunState& s) { s.points = std::nullopt; },
        [](RunState& s) { s.records["First_Local_Push"] = 2; },
        [](RunState& s) { s.records["First_Local_Push"] = std::string("1"); },
        [](RunState& s) { s.records.erase("FirstLogin"); },
        [](RunState& s) { s.records["FirstLogin"] = std::string("12/24/2026"); },
        [](RunState& s) { s.records["A"] = std::string(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        RunState changed = Sample();
        changes[i](changed);
        EXPECT_NE(StateHash(changed), base) << "change " << i;
    }
    RunState zero;
    RunState zeros;
    zeros.lives = zeros.points = 0;
    zeros.playerX = zeros.playerY = 0;
    EXPECT_NE(StateHash(zero), StateHash(zeros));
}

TEST(StateHash, KeysAndValuesDoNotRunTogether) {
    RunState a, b;
    // Both records read "abc" when key and value are joined, so the hash has to mark where one
    // ends and the next begins.
    a.records = {{"ab", std::string("c")}};
    b.records = {{"a", std::string("bc")}};
    EXPECT_NE(StateHash(a), StateHash(b));
}

TEST(StateHash, LineIsSixteenHexDigits) {
    EXPECT_EQ(StateLine(0x1), "state 0000000000000001");
    EXPECT_EQ(StateLine(0xcbf29ce484222325ULL), "state cbf29ce484222325");
}

TEST_F(RunStateTest, CapturesTheActivePlayerInThousandths) {
    EXPECT_FALSE(CaptureRunState().playerX) << "no player yet";
    host::GameObject* world = host::CreateGameObject("World");
    world->transform.localPosition = {10, 0, 0};
    // This has the same tag, is made first and is inactive, so a search that takes the first match
    // would report its x of 10000 instead of the hero's.
    host::GameObject* kept = host::CreateGameObject("PlayerTemplate", world);
    kept->tag = "Player";
    kept->SetActive(false);
    host::GameObject* hero = host::CreateGameObject("Hero", world);
    hero->tag = "Player";
    // The captured position is the world one: 10 + 1.23456 = 11.23456, which is 11234.56
    // thousandths and rounds to 11235, where cutting off would give 11234. A y of -0.4 thousandths
    // rounds to 0.
    hero->transform.localPosition = {1.23456f, -0.0004f, 0};

    const RunState state = CaptureRunState();
    EXPECT_EQ(state.playerX, 11235);
    EXPECT_EQ(state.playerY, 0);
    EXPECT_FALSE(state.lives) << "no game manager in this scene";

    hero->SetActive(false);
    EXPECT_EQ(CaptureRunState().playerX, 10000)
        << "an inactive player counts when it is the only one left";
}

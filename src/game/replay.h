#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/object.h"
#include "host/input/input_bindings.h"
#include "host/platform/preferences.h"

/// One instruction of a replay file.
struct ReplayInstruction {
    enum class Kind { WaitScene, Press, Release, Click };

    Kind kind = Kind::WaitScene;
    int line = 0;        ///< 1-based line in the file, for messages
    double seconds = 0;  ///< time since the last wait (Press, Release, Click)
    host::InputAction action = host::InputAction::Left;  ///< Press, Release
    std::string target;  ///< the scene name (WaitScene) or the object path (Click)
    /// Press, Release: the kind of input pressing (`on gamepad`, `on touch`; keys unless said).
    host::InputKind device = host::InputKind::Keyboard;

    friend bool operator==(const ReplayInstruction&, const ReplayInstruction&) = default;
};

struct ReplayParseResult;

/// Timed input read from a `--replay` file: one instruction a line, `#` starts a comment.
///
///     wait scene Game Play           # times below count from this scene becoming active
///     0.50 press right               # left, right, jump, attack, pause
///     1.45 release right
///     0.20 press jump on gamepad     # as a pad's button would (also "on touch",
///     0.10 release jump on gamepad   # "on keyboard"); without "on": a key
///     1.00 click MainMenuCanvas/BtnPlayNow
///
/// Times are seconds, written as plain decimals ("2", "0.75"); they count from the last
/// `wait` (or from the start). Lines run in file order: a time earlier than the line
/// before it runs right after that line.
struct Replay {
    std::string fileName;  ///< as given on the command line, for messages
    std::vector<ReplayInstruction> instructions;

    /// Reads the text of a replay file. On a malformed line, the result holds no replay
    /// and an error "FILE:LINE: what is wrong" for the first such line.
    static ReplayParseResult Parse(std::string_view text, std::string fileName);
    /// Reads and parses a file; an unreadable file is an error "FILE: cannot be read".
    static ReplayParseResult Load(const std::filesystem::path& file);

    /// "FILE:LINE: no scene named ..." for the first wait on a scene not among the known
    /// names, else empty. A typo would otherwise wait for ever.
    std::string CheckScenes(const std::vector<std::string>& knownScenes) const;
    /// "FILE:LINE: " for an instruction's messages.
    std::string Where(const ReplayInstruction& instruction) const;
};

struct ReplayParseResult {
    std::optional<Replay> replay;
    std::string error;  ///< set when replay is empty
};

/// Plays a replay, one frame at a time, from its own object (see Create). Presses and
/// releases go through InputManager::Main().Simulate, so gameplay sees them from the next
/// frame as it would a key (or the kind of input the line names, which a press makes the
/// input in use); clicks go through EventSystem::Main() at once.
///
/// The clock: seconds of game time since the last wait, except that a frame with no game
/// time (timeScale 0, a paused game) counts its real seconds, so a replay can still click
/// its way out of a pause menu. Headless runs step fixed frames, so both are repeatable.
///
/// A `wait scene` line reached while that scene is active counts from that moment;
/// otherwise it waits for that scene's next activation and counts from its end of frame.
/// A click on a path that is not found logs an error naming the line and the replay goes
/// on. After the last line nothing more happens (what is held stays held), and when
/// endGraceSeconds is set the program ends that many replay seconds later.
class ReplayPlayer : public host::Behaviour {
public:
    explicit ReplayPlayer(Replay replay);

    /// Seconds on the replay clock after the last line before the engine is asked to quit;
    /// negative: never (a run bounded by --seconds instead).
    double endGraceSeconds = -1;

    /// A new persistent object "Replay" playing this replay from the next frame. Needs a
    /// running engine.
    static ReplayPlayer* Create(Replay replay);

    void Awake() override;
    void Update() override;

    /// Index of the next instruction to run (instructions().size() once finished).
    std::size_t nextIndex() const { return next_; }
    bool finished() const { return next_ >= replay_.instructions.size(); }
    /// Seconds on the replay clock since the last wait.
    double elapsedSeconds() const { return elapsed_; }

private:
    void OnSceneActivated(const std::string& name);
    void Run(const ReplayInstruction& instruction) const;

    Replay replay_;
    std::size_t next_ = 0;
    double elapsed_ = 0;
    bool waiting_ = false;  // the next instruction is a wait that has been reached
    bool finishedSeen_ = false;
    double finishedAt_ = 0;  // the replay clock when the last line ran
};

/// What the final `state` line hashes. Equal runs give equal states.
struct RunState {
    /// The active scene's object tagged "Player", in thousandths of a unit.
    std::optional<std::int64_t> playerX, playerY;
    /// GameManager's CurrentLives and Points, when it exists.
    std::optional<int> lives, points;
    /// Every saved record, in key order.
    std::map<std::string, host::PrefValue> records;
};

/// The player's position and the game manager's counts, from the running engine. Call
/// before the engine shuts down; records are added separately (they may change at quit).
RunState CaptureRunState();
/// 64-bit FNV-1a over the state, each field tagged so absent and present differ.
std::uint64_t StateHash(const RunState& state);
/// "state " and the hash as 16 lower-case hex digits.
std::string StateLine(std::uint64_t hash);

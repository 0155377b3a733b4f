/*
 * Turns a text script of timed inputs into a list of instructions, plays that list against the
 * running game, and reduces the end state to a comparable hash. Replay::Load reads the file and
 * Parse sends it line by line through ParseLine, stopping at the first malformed line.
 * ReplayPlayer then walks the list frame by frame: Update runs the lines that are due, and a scene
 * wait hands control to OnSceneActivated, which restarts the clock. Both share next_, waiting_ and
 * elapsed_. Separately, CaptureRunState samples the player and the game manager, and StateHash and
 * StateLine turn such a sample into one printable line.
 */
#include "game/replay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "host/data/json_text.h"
#include "host/engine/engine.h"
#include "host/engine/log.h"
#include "host/engine/number_text.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/input/input_manager.h"
#include "host/ui/event_system.h"
#include "level/game_manager.h"

namespace {

// The carriage return counts as a space, so lines ending in CR LF parse like those ending in LF
// alone.
constexpr std::string_view kSpaces = " \t\r";
/// Frames of 1/60 s in float do not add up to round times exactly.
constexpr double kTimeEpsilon = 1e-6;

std::string_view Trim(std::string_view text) {
    const std::size_t start = text.find_first_not_of(kSpaces);
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(kSpaces);
    return text.substr(start, end - start + 1);
}

/// The first word of text, and text is left with what follows it (trimmed).
std::string_view TakeWord(std::string_view& text) {
    // Without a space, find_first_of gives npos; min turns that into the length, so the substr
    // below yields an empty rest instead of throwing. The text must come in trimmed, since a
    // leading space would give an empty word.
    const std::size_t end = std::min(text.find_first_of(kSpaces), text.size());
    const std::string_view word = text.substr(0, end);
    text = Trim(text.substr(end));
    return word;
}

/// Plain decimals only: "2", "0.75". No sign, exponent, "inf" or "nan".
std::optional<double> ParseSeconds(std::string_view word) {
    // Only the first dot splits the word, so "1.2.3" leaves "2.3" as the fraction and fails the
    // digit test.
    const std::size_t dot = word.find('.');
    const std::string_view whole = word.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : word.substr(dot + 1);
    // all_of is true for an empty range, which is why "", ".5" and "5." need the separate empty
    // checks below.
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() || !digits(whole) || !digits(fraction) ||
        (dot != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    return host::ParseDouble(word);
}

// Sized by the engine's action count: too many rows do not compile, but a missing row only leaves
// a blank entry. The action words are also spelled out by hand in ParseLine's error messages.
constexpr std::array<std::pair<std::string_view, host::InputAction>, host::kInputActionCount>
    kActions{{
        {"left", host::InputAction::Left},
        {"right", host::InputAction::Right},
        {"jump", host::InputAction::Jump},
        {"attack", host::InputAction::Attack},
        {"pause", host::InputAction::Pause},
    }};

std::optional<host::InputAction> ParseAction(std::string_view word) {
    for (const auto& [name, action] : kActions)
        if (name == word) return action;
    return std::nullopt;
}

constexpr std::array<std::pair<std::string_view, host::InputKind>, 3> kDevices{{
    {"keyboard", host::InputKind::Keyboard},
    {"gamepad", host::InputKind::Gamepad},
    {"touch", host::InputKind::Touch},
}};

std::string_view ActionWord(host::InputAction action) {
    for (const auto& [name, value] : kActions)
        if (value == action) return name;
    return "?";
}

/// One line without its comment; nullopt for a blank line, an error message when malformed.
struct LineResult {
    std::optional<ReplayInstruction> instruction;
    // Empty means no error, and Parse tests this field before it looks at the instruction.
    std::string error;
};

// Works by eating words off the front of text with TakeWord; what remains at any point is the
// unread part of the line. For "1.25 press jump on touch" that takes the time, the verb, the
// action, "on" and the device in turn, and anything left over is an error.
LineResult ParseLine(std::string_view text, int lineNumber) {
    // The cut comes before any parsing, so a scene name or object path cannot contain '#'.
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos)
        text = text.substr(0, hash);
    text = Trim(text);
    if (text.empty()) return {};
    ReplayInstruction instruction;
    instruction.line = lineNumber;
    const std::string_view first = TakeWord(text);
    if (first == "wait") {
        if (TakeWord(text) != "scene") return {std::nullopt, "expected \"wait scene <name>\""};
        if (text.empty()) return {std::nullopt, "\"wait scene\" needs a scene name"};
        instruction.kind = ReplayInstruction::Kind::WaitScene;
        // The whole remainder is the name, inner spaces included: "wait scene Level 1" waits for
        // "Level 1".
        instruction.target = std::string(text);
        return {instruction, {}};
    }
    const std::optional<double> seconds = ParseSeconds(first);
    if (!seconds) {
        return {std::nullopt, "\"" + std::string(first) +
                                  "\" is neither \"wait\" nor a time in seconds like 1.25"};
    }
    instruction.seconds = *seconds;
    const std::string_view verb = TakeWord(text);
    if (verb == "press" || verb == "release") {
        instruction.kind =
            verb == "press" ? ReplayInstruction::Kind::Press : ReplayInstruction::Kind::Release;
        const std::string_view word = TakeWord(text);
        const std::optional<host::InputAction> action = ParseAction(word);
        if (!action) {
            return {std::nullopt, word.empty()
                                      ? "\"" + std::string(verb) +
                                            "\" needs an action (left, right, jump, attack, pause)"
                                      : "unknown action \"" + std::string(word) +
                                            "\" (left, right, jump, attack, pause)"};
        }
        instruction.action = *action;
        // Without an "on" part the device keeps the default that ReplayInstruction gives it.
        if (text.empty()) return {instruction, {}};
        // Copied before TakeWord shortens text, because both messages below quote it. In the
        // second one the rest is known to start with "on", so substr(2) drops just that word: "on
        // mouse" is reported as "mouse".
        const std::string rest(text);
        if (TakeWord(text) != "on")
            return {std::nullopt, "unexpected \"" + rest + "\" after the action"};
        const std::string_view device = TakeWord(text);
        const auto found = std::find_if(kDevices.begin(), kDevices.end(),
                                        [device](const auto& d) { return d.first == device; });
        if (found == kDevices.end() || !text.empty()) {
            return {std::nullopt, "\"on\" needs one of keyboard, gamepad, touch, not \"" +
                                      std::string(Trim(std::string_view(rest).substr(2))) + "\""};
        }
        instruction.device = found->second;
        return {instruction, {}};
    }
    if (verb == "click") {
        if (text.empty()) return {std::nullopt, "\"click\" needs an object path"};
        instruction.kind = ReplayInstruction::Kind::Click;
        instruction.target = std::string(text);
        return {instruction, {}};
    }
    if (verb.empty()) return {std::nullopt, "a time needs press, release or click after it"};
    return {std::nullopt,
            "unknown instruction \"" + std::string(verb) + "\" (press, release, click)"};
}

void Mix(std::uint64_t& hash, std::string_view bytes) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    for (const char c : bytes) {
        // Going through unsigned char keeps bytes from 0x80 up from being sign-extended where char
        // is signed, which would change the upper bits of the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= kPrime;
    }
}

/// Fixed little-endian bytes, so the hash does not depend on the machine.
void MixInt(std::uint64_t& hash, std::int64_t value) {
    std::array<char, 8> bytes{};
    // Shifting the unsigned form gives the same bytes for negative values everywhere. The value
    // 258 becomes 2, 1 and then six zeros.
    const auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    Mix(hash, std::string_view(bytes.data(), bytes.size()));
}

/// A length first, so "ab"+"c" and "a"+"bc" differ.
void MixText(std::uint64_t& hash, std::string_view text) {
    MixInt(hash, static_cast<std::int64_t>(text.size()));
    Mix(hash, text);
}

// The presence flag keeps a missing value apart from zero: missing mixes a 0 and stops, while a
// present zero mixes 1 and then 0.
void MixOptional(std::uint64_t& hash, std::string_view tag,
                 const std::optional<std::int64_t>& value) {
    MixText(hash, tag);
    MixInt(hash, value ? 1 : 0);
    if (value) MixInt(hash, *value);
}

/// Depth-first; an active object wins over an inactive one (a kept-aside template).
void FindTagged(host::GameObject* object, std::string_view tag, host::GameObject*& active,
                host::GameObject*& inactive) {
    // The two results carry over between calls, so the first match of each sort is kept across
    // several roots. Children are searched even when their parent is inactive or marked for
    // destruction; only finding an active match ends the walk.
    if (object->tag == tag && !object->IsMarkedForDestroy()) {
        if (object->activeInHierarchy()) {
            if (!active) active = object;
        } else if (!inactive) {
            inactive = object;
        }
    }
    for (int i = 0; i < object->transform.childCount() && !active; ++i)
        FindTagged(object->transform.GetChild(i), tag, active, inactive);
}

}  // namespace

ReplayParseResult Replay::Parse(std::string_view text, std::string fileName) {
    Replay replay;
    replay.fileName = std::move(fileName);
    int lineNumber = 0;
    // A final newline does not start another line, because the text left after it is empty. Empty
    // text goes round once and gives a replay without instructions.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const std::size_t end = std::min(text.find('\n'), text.size());
        const LineResult line = ParseLine(text.substr(0, end), lineNumber);
        text = end < text.size() ? text.substr(end + 1) : std::string_view{};
        if (!line.error.empty()) {
            // The line's own words are quoted in the message: its bytes go out escaped, so a
            // binary file or a terminal escape never reaches the terminal as it is.
            return {std::nullopt,
                    host::EscapeBytes(replay.fileName + ":" + std::to_string(lineNumber) + ": " +
                                      line.error)};
        }
        if (line.instruction) replay.instructions.push_back(*line.instruction);
    }
    return {std::move(replay), {}};
}

ReplayParseResult Replay::Load(const std::filesystem::path& file) {
    // An empty file is not an error: the failed copy sets the fail state on the string stream, not
    // on the input, so Parse receives an empty text.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad() || !std::filesystem::is_regular_file(file))
        return {std::nullopt, host::EscapeBytes(file.string() + ": cannot be read")};
    return Parse(text.str(), file.string());
}

// Returns the message for the first unknown scene, or an empty string when all are known. Checking
// early matters because a wait for a scene that is never activated would hold the player for good.
std::string Replay::CheckScenes(const std::vector<std::string>& knownScenes) const {
    for (const ReplayInstruction& instruction : instructions) {
        if (instruction.kind != ReplayInstruction::Kind::WaitScene) continue;
        if (std::find(knownScenes.begin(), knownScenes.end(), instruction.target) ==
            knownScenes.end()) {
            return host::EscapeBytes(Where(instruction) + "no scene named \"" + instruction.target +
                                     "\"");
        }
    }
    return {};
}

std::string Replay::Where(const ReplayInstruction& instruction) const {
    return fileName + ":" + std::to_string(instruction.line) + ": ";
}

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

ReplayPlayer* ReplayPlayer::Create(Replay replay) {
    // Lives in the persistent scene rather than the active one, as a replay has to run on across
    // scene changes.
    host::GameObject* object = host::SceneManager::PersistentScene().CreateGameObject("Replay");
    return object->AddComponent<ReplayPlayer>(std::move(replay));
}

void ReplayPlayer::Awake() {
    // The scene manager outlives no engine, and the Ref reads as absent once this is gone.
    host::SceneManager::activeSceneChanged().Add(
        [self = host::Ref<ReplayPlayer>(this)](const std::string& name) {
            if (ReplayPlayer* player = self.get()) player->OnSceneActivated(name);
        });
}

void ReplayPlayer::OnSceneActivated(const std::string& name) {
    // Only a wait on which Update has already stopped is answered here. While waiting_ is set,
    // next_ still points at that wait, so target is a scene name.
    if (!waiting_ || finished() || replay_.instructions[next_].target != name) return;
    waiting_ = false;
    // Times after a wait count from the scene's activation: "1.25 press jump" then means 1.25 s
    // into that scene.
    elapsed_ = 0;
    ++next_;
}

void ReplayPlayer::Update() {
    // When scaled time stands still, the unscaled step counts instead, so lines still come due
    // while the game is paused.
    elapsed_ += host::Time::deltaTime > 0 ? host::Time::deltaTime : host::Time::unscaledDeltaTime;
    // All lines that are due run in the same frame, in file order. Times are measured from the
    // start or the last wait, not from the previous line, so a line with an earlier time than the
    // one before it runs straight after it.
    while (!finished() && !waiting_) {
        const ReplayInstruction& instruction = replay_.instructions[next_];
        if (instruction.kind == ReplayInstruction::Kind::WaitScene) {
            const host::Scene* active = host::SceneManager::GetActiveScene();
            // The scene may already be active when the wait is reached, and then no activation
            // event would come to end it.
            if (active && active->name() == instruction.target) {
                elapsed_ = 0;
                ++next_;
            } else {
                waiting_ = true;
            }
            continue;
        }
        // With 0.9999995 s elapsed, a line at 1.0 still runs in this frame, because the tolerance
        // lifts the sum to 1.0000005.
        if (elapsed_ + kTimeEpsilon < instruction.seconds) return;
        ++next_;
        Run(instruction);
    }
    // Recorded once, in the first Update that finds the list used up, and before the check below
    // reads it.
    if (finished() && !finishedSeen_) {
        finishedSeen_ = true;
        finishedAt_ = elapsed_;
    }
    // A negative grace never ends the run. With a grace of 2 and the last line run at 5.0 s, the
    // engine quits in the first frame at or past 7.0 s.
    if (finished() && endGraceSeconds >= 0 && elapsed_ >= finishedAt_ + endGraceSeconds) {
        host::Log::Debug("replay: the last line ran " + std::to_string(endGraceSeconds) +
                         " s ago; ending");
        host::Engine::Current().Quit();
    }
}

void ReplayPlayer::Run(const ReplayInstruction& instruction) const {
    const std::string where = replay_.Where(instruction);
    // The escaped form is for the log only; the object lookup below needs the raw path.
    const std::string target = host::EscapeBytes(instruction.target);
    switch (instruction.kind) {
        case ReplayInstruction::Kind::Press:
        case ReplayInstruction::Kind::Release: {
            const bool pressed = instruction.kind == ReplayInstruction::Kind::Press;
            host::Log::Debug("replay " + where + (pressed ? "press " : "release ") +
                             std::string(ActionWord(instruction.action)) + " on " +
                             std::string(host::InputKindName(instruction.device)));
            host::InputManager::Main().Simulate(instruction.action, pressed, instruction.device);
            break;
        }
        case ReplayInstruction::Kind::Click: {
            host::Log::Debug("replay " + where + "click " + target);
            host::InputManager::Main().NoteInput();  // a player's click, as far as idling goes
            host::GameObject* object = host::FindObjectByPath(instruction.target);
            // A click that fails is logged and the replay goes on with its next line.
            if (!object) {
                host::Log::Error("replay " + where + "click on \"" + target + "\": no such object");
            } else if (!host::EventSystem::Main().ClickObject(object)) {
                host::Log::Warning("replay " + where + "click on \"" + target +
                                   "\" reached no button");
            }
            break;
        }
        case ReplayInstruction::Kind::WaitScene:
            break;  // handled by Update
    }
}

// Values that cannot be read, for want of a scene, a player or a manager, stay unset, and
// StateHash tells that apart from zero. The records are not filled here.
RunState CaptureRunState() {
    RunState state;
    if (host::Scene* scene = host::SceneManager::GetActiveScene()) {
        host::GameObject* active = nullptr;
        host::GameObject* inactive = nullptr;
        for (int i = 0; i < scene->rootCount() && !active; ++i)
            FindTagged(scene->GetRoot(i), "Player", active, inactive);
        if (host::GameObject* player = active ? active : inactive) {
            const auto position = player->transform.position();
            // Rounded to whole thousandths, so smaller differences mostly vanish from the hash:
            // 2.0004 and 2.0 both give 2000.
            state.playerX = std::llround(static_cast<double>(position.x) * 1000.0);
            state.playerY = std::llround(static_cast<double>(position.y) * 1000.0);
        }
    }
    if (const GameManager* manager = GameManager::Instance()) {
        state.lives = manager->CurrentLives;
        state.points = manager->Points;
    }
    return state;
}

std::uint64_t StateHash(const RunState& state) {
    // The hash is 64-bit FNV-1a, starting from its usual offset. Tags, field order and the order
    // of the records all feed into it, so changing any of them makes earlier hashes incomparable.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    MixOptional(hash, "player.x", state.playerX);
    MixOptional(hash, "player.y", state.playerY);
    MixOptional(hash, "lives",
                state.lives ? std::optional<std::int64_t>(*state.lives) : std::nullopt);
    MixOptional(hash, "points",
                state.points ? std::optional<std::int64_t>(*state.points) : std::nullopt);
    MixText(hash, "records");
    MixInt(hash, static_cast<std::int64_t>(state.records.size()));
    for (const auto& [key, value] : state.records) {
        MixText(hash, key);
        // The type word goes in before the value, so a number and a text under the same key cannot
        // be mixed as the same bytes.
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            MixText(hash, "int");
            MixInt(hash, *number);
        } else {
            MixText(hash, "text");
            MixText(hash, std::get<std::string>(value));
        }
    }
    return hash;
}

std::string StateLine(std::uint64_t hash) {
    // Sixteen hex digits and the terminating zero. Padding keeps the width fixed: 255 prints as
    // "state 00000000000000ff".
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("state ") + digits;
}

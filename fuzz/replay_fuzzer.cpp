// Replay files as given to --replay: any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/replay.h"
#include "host/data/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ReplayParseResult parsed = Replay::Parse(text, "fuzz.replay");
    // Messages quote the file's words: they must never carry its raw bytes to a terminal.
    if (!parsed.replay) {
        if (parsed.error.empty() || host::EscapeBytes(parsed.error) != parsed.error)
            __builtin_trap();
        return 0;
    }
    const std::string error =
        parsed.replay->CheckScenes({"Splash Scene", "Main Menu", "Game Play"});
    if (host::EscapeBytes(error) != error) __builtin_trap();
    return 0;
}

// Level maps as a designer's editor might save them: any bytes as a .tmj file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/levels/level_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const Levels::LevelConfig level = Levels::ParseLevelConfig(text, "fuzz.tmj");
        // A map that passed the checks has what the level builder relies on.
        (void)level.Start();
        (void)level.End();
        (void)Levels::MergeTiles(level.ground);
    } catch (const Levels::LevelError&) {
        // Refused with a message: the expected way out.
    }
    return 0;
}

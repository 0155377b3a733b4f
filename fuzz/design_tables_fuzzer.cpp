// Design tables as designers edit them: the first byte picks the table, the rest is its text;
// the other tables are the shipped ones.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "game/design_tables.h"
#include "host/engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        host::Log::SetPrinting(false);
        RegisterResourceRoots(VONK_ASSETS_DIR);
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    static const char* const kTables[] = {"skins.json",       "weapons.json", "levels.json",
                                          "lottery.json",     "wheel.json",   "daily.json",
                                          "ads_settings.json"};
    const std::string table = kTables[data[0] % std::size(kTables)];
    const std::map<std::string, std::string> texts = {
        {table, std::string(reinterpret_cast<const char*>(data) + 1, size - 1)}};
    try {
        LoadDesignTables(VONK_ASSETS_DIR, texts);
    } catch (const DesignError&) {
        // Refused with a message naming the file and the entry: the expected way out.
    }
    return 0;
}

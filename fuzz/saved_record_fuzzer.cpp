// Saved records as the store hands them back: any bytes under each record's key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/prefs_serialize_provider.h"
#include "common/save_load/save_load.h"
#include "game_state/equipment.h"
#include "game_state/player_data.h"
#include "game_state/weapon.h"
#include "host/engine/log.h"
#include "host/platform/player_prefs.h"
#include "host/platform/sqlite_preferences.h"

namespace {

namespace SaveLoad = Harlune::Common::SaveLoadSystem;

template <class T>
void ReadAs(std::string_view text) {
    SaveLoad::JsonSerializeSettings settings;
    // A text that cannot be read as a whole leaves the record as it was.
    T record;
    const std::string before = settings.Convert(&record);
    if (!settings.Serialize(text, &record).ok && settings.Convert(&record) != before)
        __builtin_trap();
    // The loader's way: kept aside, salvaged, and what it loaded can be saved again.
    host::MemoryPreferences store;
    host::PlayerPrefs::Use(&store);
    store.SetString(T::ClassName, text);
    SaveLoad::PrefsSerializeProvider provider;
    T loaded;
    SaveLoad::LoadRecord<T>(&settings, &provider, &loaded);
    SaveLoad::SaveRecord<T>(&settings, &provider, &loaded, [](bool stored) {
        if (!stored) __builtin_trap();
    });
    host::PlayerPrefs::Use(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        host::Log::SetPrinting(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadAs<PlayerData>(text);
    ReadAs<SettingData>(text);
    ReadAs<RealTimeCostumeData>(text);
    ReadAs<WeaponData>(text);
    ReadAs<SpinWheelEQ>(text);
    ReadAs<GiftData>(text);
    return 0;
}

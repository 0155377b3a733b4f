/*
 * Saves a player and a weapon list to a database file, ends that run, and loads both in a second
 * run over the same folder. Each run owns the database and the preference store, and registers
 * itself in the global resource roots and PlayerPrefs until it is destroyed. Two runs must
 * therefore not overlap, since the destructor of one would clear the globals set by the other.
 * Sprites are compared by file path, because the second run loads them anew.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/prefs_serialize_provider.h"
#include "common/save_load/save_load.h"
#include "common/save_load/test_records.h"
#include "host/data/resources.h"
#include "host/platform/database.h"
#include "host/platform/player_prefs.h"
#include "host/platform/sqlite_preferences.h"
#include "support/temp_folder.h"

namespace Harlune::Common::SaveLoadSystem {
namespace {

using save_load_test::PlayerData;
using save_load_test::WeaponData;
using save_load_test::WeaponModel;

/// One run of the game: its resource roots and its preferences file.
class GameRun {
public:
    explicit GameRun(const test::TempFolder& folder)
        : database(folder.Path() / "prefs.db"), store(database) {
        host::Resources::ClearRoots();
        host::Resources::AddRoot("Weapons/", folder.Path() / "weapons", host::ResourceKind::Sprite);
        host::PlayerPrefs::Use(&store);
    }
    ~GameRun() {
        host::PlayerPrefs::Use(nullptr);
        host::Resources::ClearRoots();
    }

    // Must be declared before store, which is built on it: members are constructed in this order
    // and destroyed in reverse, so the store goes first.
    host::Database database;
    host::SqlitePreferences store;
};

TEST(SaveLoadSqlite, RecordsComeBackInALaterRun) {
    test::TempFolder folder;
    folder.Write("weapons/axe.svg", "<svg/>");
    folder.Write("weapons/axe_icon.svg", "<svg/>");
    JsonSerializeSettings settings;
    PrefsSerializeProvider provider;

    // Held in an optional so that the first run can be ended in the middle of the test while the
    // records it saved stay available for comparison.
    std::optional<GameRun> first(std::in_place, folder);
    PlayerData player;
    player.levelUnlock = 5;
    player.live = 2;
    player.coin = 140;
    WeaponData weapons;
    auto axe = std::make_shared<WeaponModel>();
    axe->id = 3;
    axe->isUse = true;
    axe->iconWeapon = host::Resources::Load<host::Sprite>("Weapons/axe_icon");
    axe->sprWeapon.weapon = host::Resources::Load<host::Sprite>("Weapons/axe");
    // Guards against a false success: if the sprite had not loaded, null would be saved and null
    // would come back.
    ASSERT_NE(axe->sprWeapon.weapon, nullptr);
    // The second weapon has only default values and null sprites, so the list also covers empty
    // members.
    weapons.weapons = {axe, std::make_shared<WeaponModel>()};
    int done = 0;
    SaveRecord<PlayerData>(&settings, &provider, &player, [&](bool) { ++done; });
    SaveRecord<WeaponData>(&settings, &provider, &weapons, [&](bool) { ++done; });
    EXPECT_EQ(done, 2);
    // Closes the first run before the second opens the same file and sets the globals again.
    first.reset();

    GameRun second(folder);
    ASSERT_TRUE(second.store.HasKey("PlayerData"));
    PlayerData loadedPlayer;
    WeaponData loadedWeapons;
    ASSERT_TRUE(LoadRecord<PlayerData>(&settings, &provider, &loadedPlayer).ok);
    ASSERT_TRUE(LoadRecord<WeaponData>(&settings, &provider, &loadedWeapons).ok);
    EXPECT_EQ(settings.Convert(&loadedPlayer), R"({"levelUnlock":5,"live":2,"coin":140})");
    ASSERT_EQ(loadedWeapons.weapons.size(), 2u);
    const auto& loadedAxe = *loadedWeapons.weapons[0];
    EXPECT_EQ(loadedAxe.id, 3);
    EXPECT_TRUE(loadedAxe.isUse);
    ASSERT_NE(loadedAxe.sprWeapon.weapon, nullptr);
    EXPECT_EQ(loadedAxe.sprWeapon.weapon->file, folder.Path() / "weapons/axe.svg");
    ASSERT_NE(loadedAxe.iconWeapon, nullptr);
    EXPECT_EQ(loadedAxe.iconWeapon->file, folder.Path() / "weapons/axe_icon.svg");
    // fx was never set, so it must come back null instead of as an empty sprite.
    EXPECT_EQ(loadedAxe.sprWeapon.fx, nullptr);
    // Compares the complete JSON of both lists, which also covers the second weapon and the
    // members not checked one by one.
    EXPECT_EQ(settings.Convert(&loadedWeapons), settings.Convert(&weapons));
}

}  // namespace
}  // namespace Harlune::Common::SaveLoadSystem

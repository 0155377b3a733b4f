/*
 * Starts a DataManager on prepared saved preferences, then checks the tables it holds, the texts
 * it stores and what it logs. Saves have to be written before Boot, because loading happens within
 * the one frame that Boot runs. A test that boots again calls Restart in between, except the
 * duplicate test, which needs the first manager still alive. The design tables have values that
 * follow from the row number, so a kept saved value can be told from a design value.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/prefs_serialize_provider.h"
#include "game_state/analytics_tracking.h"
#include "game_state/data_manager.h"
#include "game_state/game_constant.h"
#include "host/data/resources.h"
#include "host/platform/clock.h"
#include "support/saved_data_fixture.h"

using namespace Harlune::Common::SaveLoadSystem;
using Json = nlohmann::ordered_json;

namespace {

// Row 0 alone starts owned and worn. Row 1 becomes id 101 at a coin price of 500, and row 2
// becomes id 102, a rescue skin with unlock level 4. Starting the ids at 100 keeps them apart from
// row positions in these short tables.
std::shared_ptr<allCostumes> DesignSkins(int count) {
    auto table = std::make_shared<allCostumes>();
    for (int i = 0; i < count; ++i) {
        auto s = std::make_shared<EquipmentModel>();
        s->id = 100 + i;
        s->isUnlock = s->isUse = (i == 0);
        s->isCoin = i % 2 == 1;
        s->price = 500 * i;
        s->isRescue = i == 2;
        s->levelUnlock = i == 2 ? 4 : 0;
        s->assetName = s->iconShopCharacterName = s->iconHeadCharacterName =
            "skin" + std::to_string(i);
        table->skins.push_back(s);
    }
    return table;
}

// Weapon ids equal their positions, unlike the skins' ids. Each picture is a new object, so no two
// weapons share one and a test can tell whose pictures a holder took.
std::shared_ptr<WeaponData> DesignWeapons(int count) {
    auto table = std::make_shared<WeaponData>();
    for (int i = 0; i < count; ++i) {
        auto w = std::make_shared<WeaponModel>();
        w->id = i;
        w->isUnlock = w->isUse = (i == 0);
        const std::string name = "weapon" + std::to_string(i);
        auto sprite = [&name](const char* part) {
            return std::make_shared<host::Sprite>("Equipment/Weapon/" + name + "#" + part,
                                                  name + ".svg");
        };
        w->iconWeapon = sprite("icon");
        w->sprWeapon = {sprite("weapon"), sprite("fx"), sprite("fx_end"), sprite("fx_smash"),
                        sprite("fx_smash_end")};
        table->weapons.push_back(w);
    }
    return table;
}

/// Records every retention report it is given.
struct RecordingAnalytics : IAnalyticsController {
    // Pairs of log name and level, in the order they were reported.
    std::vector<std::pair<std::string, std::string>> retention;
    void TrackEvent(const std::string&, const AnalyticsArgs&) override {}
    void TrackEvent(const std::string&, const std::string&, const std::string&) override {}
    void TrackEvent(const std::string&) override {}
    void TrackEventBuy(const std::string&, const std::string&, const std::string&, int) override {}
    void TrackRetention(const std::string& logName, const std::string& level) override {
        retention.emplace_back(logName, level);
    }
};

class DataManagerTest : public SavedDataTest {
protected:
    void SetUp() override {
        SavedDataTest::SetUp();
        // Run state is static and would otherwise carry over from the test before.
        GameConstant::ResetRunState();
        // The first-login date and the retention days are worked out from this fixed moment, so
        // the dates expected in the tests depend on it.
        host::Clock::SetOverride(host::DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
    }
    void TearDown() override {
        // The clock override is global, so it is lifted before the base fixture goes.
        host::Clock::ClearOverride();
        SavedDataTest::TearDown();
    }

    /// A data manager wired like the splash scene's, started by one frame.
    /// With sharing, the new manager is wired to that manager's records, as a scene's copy
    /// of the splash scene's objects would be.
    DataManager* Boot(int skins = 4, int weapons = 3, const char* name = "DataManager",
                      const DataManager* sharing = nullptr) {
        host::GameObject* go = host::CreateGameObject(name);
        auto* manager = go->AddComponent<DataManager>();
        auto* loader = go->AddComponent<DataLoader>();
        auto* saver = go->AddComponent<DataSaver>();
        // Loader and saver get the same settings and provider, so what one writes the other reads
        // back in the same form from the same place.
        loader->settings = saver->settings = std::make_shared<JsonSerializeSettings>();
        loader->provider = saver->provider = std::make_shared<PrefsSerializeProvider>();
        manager->dataLoader = loader;
        manager->dataSaver = saver;
        manager->costumesData = DesignSkins(skins);
        manager->realTimeCostumeData = std::make_shared<RealTimeCostumeData>();
        manager->realTimeSelectSkin = std::make_shared<RealTimeEquipment>();
        manager->weaponData = DesignWeapons(weapons);
        manager->temporaryWeaponData = std::make_shared<WeaponData>();
        manager->weaponSelected = std::make_shared<Weapon>();
        manager->playerData = std::make_shared<PlayerData>();
        manager->settingData = std::make_shared<SettingData>();
        // Replaces the fresh records made above, so both managers point at the same objects and a
        // load by the second would show in the first.
        if (sharing) {
            manager->costumesData = sharing->costumesData;
            manager->realTimeCostumeData = sharing->realTimeCostumeData;
            manager->realTimeSelectSkin = sharing->realTimeSelectSkin;
            manager->weaponData = sharing->weaponData;
            manager->temporaryWeaponData = sharing->temporaryWeaponData;
            manager->weaponSelected = sharing->weaponSelected;
            manager->playerData = sharing->playerData;
            manager->settingData = sharing->settingData;
        }
        // The wiring must be complete by now, since the manager loads its data in this frame.
        Frames(1);
        // For a duplicate the manager is already gone at this point, so the caller must not use
        // the pointer.
        return manager;
    }
    /// The saved skin table as JSON.
    Json SavedSkins() { return Json::parse(Stored("RealTimeCostumeData"))["skins"]; }
};

}  // namespace

// Nothing is stored beforehand, so every value here comes from the design tables or the defaults.
// The skin and weapon tables are written at once, while the player record is not.
TEST_F(DataManagerTest, FirstStartBuildsAndSavesTheDesignTables) {
    DataManager* m = Boot();
    ASSERT_EQ(m->realTimeCostumeData->skins.size(), 4u);
    const Json skins = SavedSkins();
    ASSERT_EQ(skins.size(), 4u);
    // The JSON type keeps members in the order they stand in the text, so this comparison checks
    // the order of the saved members as well as their names.
    const std::vector<std::string> order = {"id",
                                            "isUnlock",
                                            "isUse",
                                            "isPremium",
                                            "isRescue",
                                            "levelUnlock",
                                            "Get",
                                            "isCoin",
                                            "price",
                                            "assetName",
                                            "iconShopCharacterName",
                                            "iconHeadCharacterName"};
    std::vector<std::string> members;
    for (auto it = skins[1].begin(); it != skins[1].end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, order);
    EXPECT_EQ(skins[1]["price"], 500);
    const Json weapons = Json::parse(Stored("WeaponData"))["weapons"];
    ASSERT_EQ(weapons.size(), 3u);
    const auto keys = [](const Json& object) {
        std::vector<std::string> names;
        for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
        return names;
    };
    EXPECT_EQ(keys(weapons[1]),
              (std::vector<std::string>{"iconWeapon", "id", "isUnlock", "isUse", "sprWeapon"}));
    EXPECT_EQ(keys(weapons[1]["sprWeapon"]),
              (std::vector<std::string>{"weapon", "fx", "fx_end", "fx_smash", "fx_smash_end"}));
    EXPECT_EQ(m->playerData->levelUnlock, 1);
    EXPECT_EQ(m->playerData->live, 3);
    EXPECT_EQ(m->playerData->coin, 0);
    EXPECT_FALSE(host::PlayerPrefs::HasKey("PlayerData"));  // nothing changed it yet
    // Row 0 is the only design skin both owned and worn, which makes id 100 the selection.
    EXPECT_EQ(m->realTimeSelectSkin->model->id, 100);
    // The date has the form month/day/year and comes from the clock set in SetUp.
    EXPECT_EQ(Stored("FirstLogin"), "12/23/2026");
}

// Two saved rows meet four design rows. Rows 0 and 1 take their flags from the save although both
// carry id 7, which matches no design id, so position alone pairs them. Row 1 ends with id 101 and
// price 500 from the design instead of 7 and 9, and rows 2 and 3 are appended.
TEST_F(DataManagerTest, MergesSavedFlagsByPositionAndAppendsNewDesignSkins) {
    Json saved = Json::object();
    saved["skins"] = Json::array();
    for (int i = 0; i < 2; ++i) {
        // Saved ids and prices are stale on purpose: only ownership and selection survive.
        // Both are owned and worn (a save from before a fix), so the later one must win.
        saved["skins"].push_back(
            {{"id", 7}, {"isUnlock", true}, {"isUse", true}, {"Get", true}, {"price", 9}});
    }
    host::PlayerPrefs::SetString("RealTimeCostumeData", saved.dump());
    DataManager* m = Boot(4);
    const auto& skins = m->realTimeCostumeData->skins;
    ASSERT_EQ(skins.size(), 4u);
    EXPECT_EQ(skins[1]->id, 101);
    EXPECT_TRUE(skins[1]->isUnlock);
    EXPECT_TRUE(skins[1]->isUse);
    EXPECT_EQ(skins[1]->price, 500);
    EXPECT_FALSE(skins[0]->Get);                       // a pending claim does not survive a restart
    EXPECT_FALSE(skins[3]->isUnlock);                  // appended from the design table
    EXPECT_EQ(m->realTimeSelectSkin->model->id, 101);  // the later owned-and-worn skin wins
    // The merged table is written back, so the store now holds four rows instead of two.
    EXPECT_EQ(SavedSkins().size(), 4u);
}

TEST_F(DataManagerTest, SecondRunKeepsOwnershipAndDoesNotDuplicateTheSingleton) {
    // This first run only fills the store, giving the test a complete saved table to edit.
    Boot();
    // The player buys skin 3 and wears it.
    auto table = Json::parse(Stored("RealTimeCostumeData"));
    table["skins"][3]["isUnlock"] = true;
    host::PlayerPrefs::SetString("RealTimeCostumeData", table.dump());
    // Ends the first run, so the next manager finds no earlier instance and logs no duplicate
    // error.
    Restart();
    DataManager* m = Boot();
    EXPECT_TRUE(m->realTimeCostumeData->skins[3]->isUnlock);
    EXPECT_EQ(log.Count(host::LogLevel::Error, "Duplicate SingletonPersistent"), 0);
}

TEST_F(DataManagerTest, DuplicateRemovesItselfBeforeLoading) {
    DataManager* first = Boot();
    // Progress of this run, not saved yet: a second load would put the saved values back.
    first->playerData->coin = 77;
    first->realTimeCostumeData->skins[1]->isUnlock = true;
    // Sharing the records is what gives the checks below their force: a load by the second manager
    // would overwrite the 77 coins and the unlocked skin.
    DataManager* second = Boot(4, 3, "DataManager2", first);
    EXPECT_EQ(log.Count(host::LogLevel::Error,
                        "Duplicate SingletonPersistent DataManager at go: DataManager2. Origin go: "
                        "DataManager"),
              1);
    EXPECT_EQ(DataManager::Instance(), first);
    (void)second;  // destroyed at the end of its first frame, before it could start
    EXPECT_EQ(first->playerData->coin, 77);
    EXPECT_TRUE(first->realTimeCostumeData->skins[1]->isUnlock);
}

// Two saved rows meet three design weapons: rows 0 and 1 take the saved flags and row 2 keeps its
// design state, locked. Row 0 is in use by design, so its false flag can only come from the save.
TEST_F(DataManagerTest, SavedWeaponFlagsAreCopiedAndAShorterTableIsNotSaved) {
    const std::string saved =
        R"({"weapons":[{"id":0,"isUnlock":true,"isUse":false},{"id":1,"isUnlock":true,"isUse":true}]})";
    host::PlayerPrefs::SetString("WeaponData", saved);
    DataManager* m = Boot(4, 3);
    EXPECT_TRUE(m->weaponData->weapons[1]->isUse);
    EXPECT_FALSE(m->weaponData->weapons[0]->isUse);
    EXPECT_FALSE(m->weaponData->weapons[2]->isUnlock);
    EXPECT_TRUE(m->weaponSelected->model->isUse);
    // Comparing the whole text shows that nothing was written: a saved three-row table would
    // differ. The skin table behaves otherwise and is stored again once extended.
    EXPECT_EQ(Stored("WeaponData"), saved);
}

// The selected weapon's holder takes the five pictures of the last weapon saved as owned
// and in use; its own id and icon stay as they are.
TEST_F(DataManagerTest, SelectedWeaponWearsThePicturesOfTheLastOwnedWeaponInUse) {
    // Rows 1 and 2 are both owned and in use, so the choice between them is by position and the
    // later one is taken.
    host::PlayerPrefs::SetString(
        "WeaponData",
        R"({"weapons":[{"isUnlock":true,"isUse":false},{"isUnlock":true,"isUse":true},)"
        R"({"isUnlock":true,"isUse":true}]})");
    DataManager* m = Boot(4, 3);
    const WeaponModel& held = *m->weaponSelected->model;
    const WeaponModel& last = *m->weaponData->weapons[2];
    EXPECT_TRUE(held.isUnlock);
    EXPECT_TRUE(held.isUse);
    // Equality here means the very same picture object, not one with an equal name, so the holder
    // must refer to the pictures of row 2.
    EXPECT_EQ(held.sprWeapon.weapon, last.sprWeapon.weapon);
    EXPECT_EQ(held.sprWeapon.fx, last.sprWeapon.fx);
    EXPECT_EQ(held.sprWeapon.fx_end, last.sprWeapon.fx_end);
    EXPECT_EQ(held.sprWeapon.fx_smash, last.sprWeapon.fx_smash);
    EXPECT_EQ(held.sprWeapon.fx_smash_end, last.sprWeapon.fx_smash_end);
    // Taking over row 2 as a whole would give id 2 and an icon; only the flags and the five
    // pictures are carried across.
    EXPECT_EQ(held.id, 0);
    EXPECT_EQ(held.iconWeapon, nullptr);
}

// Six saved rows meet four design rows. The first four are merged as usual and the last two have
// no design row to join, so the whole saved table is kept under a second key and one warning tells
// of it.
TEST_F(DataManagerTest, SavedTableLongerThanTheDesignIsKeptAside) {
    Json saved = {{"skins", Json::array()}};
    for (int i = 0; i < 6; ++i) saved["skins"].push_back({{"isUnlock", true}, {"isUse", i == 0}});
    host::PlayerPrefs::SetString("RealTimeCostumeData", saved.dump());
    DataManager* m = Boot(4);
    EXPECT_EQ(m->realTimeCostumeData->skins.size(), 4u);
    // The design leaves row 3 locked, so this flag shows that the rows within range were still
    // merged.
    EXPECT_TRUE(m->realTimeCostumeData->skins[3]->isUnlock);
    EXPECT_EQ(log.Count(host::LogLevel::Warning, "\"RealTimeCostumeData\" holds 6 skins"), 1);
    EXPECT_EQ(Json::parse(Stored("RealTimeCostumeData.unreadable")), saved);
}

// Text that does not parse, or parses to something other than an object, leaves the defaults of
// level 1, 3 lives and 0 coins. One member of the wrong type costs only that member: with "live"
// set to "two", lives fall back to 3 while level 7 and 140 coins are kept.
TEST_F(DataManagerTest, DamagedSavesAreReportedKeptAsideAndWhatCanBeReadIsLoaded) {
    struct Case {
        const char* key;
        const char* text;
        int levelUnlock, live, coin;  // expected player afterwards
        bool isMusic;
    };
    const Case cases[] = {
        {"PlayerData", R"({"levelUnlock":7,"live":2,"co)", 1, 3, 0, true},  // truncated
        {"PlayerData", "not json at all", 1, 3, 0, true},                   // not JSON
        {"PlayerData", R"({"levelUnlock":7,"live":"two","coin":140})", 7, 3, 140,
         true},                                       // wrong type
        {"PlayerData", R"([1,2,3])", 1, 3, 0, true},  // not an object
        {"SettingData", R"({"isMusic":false,"isSound":"off"})", 1, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Restart();
        // Removes the copy set aside by the previous case, so the one checked below must come from
        // this start.
        host::PlayerPrefs::DeleteKey(std::string(c.key) + ".unreadable");
        host::PlayerPrefs::SetString(c.key, c.text);
        // Earlier cases warn about the same key, and the count of one below is meant for this
        // start alone.
        log.Clear();
        DataManager* m = Boot();
        EXPECT_EQ(m->playerData->levelUnlock, c.levelUnlock);
        EXPECT_EQ(m->playerData->live, c.live);
        EXPECT_EQ(m->playerData->coin, c.coin);
        EXPECT_EQ(m->settingData->isMusic, c.isMusic);
        EXPECT_EQ(
            log.Count(host::LogLevel::Warning, std::string("\"") + c.key + "\" could not be read"),
            1);
        EXPECT_EQ(Stored(std::string(c.key) + ".unreadable"), c.text);
        // The next case may damage the other record, and it expects this one to be absent and so
        // at its defaults.
        host::PlayerPrefs::DeleteKey(c.key);
    }
}

TEST_F(DataManagerTest, VibrationFollowsTheSavedSetting) {
    host::PlayerPrefs::SetString("SettingData",
                                 R"({"isMusic":true,"isSound":true,"isVibration":false})");
    // Set to the opposite of the saved value, so the false below can only come from loading.
    GameConstant::isVibrate = true;
    Boot();
    EXPECT_FALSE(GameConstant::isVibrate);
}

TEST_F(DataManagerTest, RetentionIsReportedOnDaysOneThreeSevenAndFourteen) {
    struct Case {
        const char* firstLogin;
        const char* event;  // nullptr: none
    };
    // Counted back from 23 December 2026, the dates lie 1, 3, 5, 7, 14 and 0 days in the past. Day
    // 5 and the day of first login report nothing.
    const Case cases[] = {{"12/22/2026", "d1Retention"}, {"12/20/2026", "d3Retention"},
                          {"12/18/2026", nullptr},       {"12/16/2026", "d7Retention"},
                          {"12/9/2026", "d14Retention"}, {"12/23/2026", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLogin);
        Restart();
        host::PlayerPrefs::SetString("FirstLogin", c.firstLogin);
        // The saved level is what the report carries, as the text "5".
        host::PlayerPrefs::SetString("PlayerData", R"({"levelUnlock":5,"live":3,"coin":0})");
        RecordingAnalytics analytics;
        host::GameObject* owner = host::CreateGameObject("Analytics");
        // Must come before Boot, because the report is made while the manager starts.
        AnalyticsTracking::Bind(owner->AddComponent<host::Behaviour>(), &analytics);
        Boot();
        if (c.event) {
            // Stops the test before the index below could read an empty list.
            ASSERT_EQ(analytics.retention.size(), 1u);
            EXPECT_EQ(analytics.retention[0],
                      std::make_pair(std::string(c.event), std::string("5")));
        } else {
            EXPECT_TRUE(analytics.retention.empty());
        }
        EXPECT_EQ(Stored("FirstLogin"), c.firstLogin);  // written once, never rewritten
    }
}

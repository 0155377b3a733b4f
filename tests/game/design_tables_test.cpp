/*
 * Checks that the shipped design tables load and keep the game's design rules, and that a damaged
 * table is refused with a message naming the file and the problem. The failure tests copy the
 * assets to a temporary folder, damage one table there and hand the folder to ErrorOf, which turns
 * a DesignError into text for an exact comparison. Resource roots are static state, so they are
 * cleared around each test and again before each damaged copy is loaded.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/design_tables.h"
#include "host/data/resources.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

class DesignTablesTest : public testing::Test {
protected:
    void SetUp() override { host::Resources::ClearRoots(); }
    void TearDown() override { host::Resources::ClearRoots(); }

    /// A copy of the shipped assets with one table changed by edit.
    fs::path EditedCopy(const std::string& file, const std::function<void(Json&)>& edit) {
        // Copies without an overwrite option, so files left from an earlier case would make this
        // throw. Callers remove the assets folder first.
        fs::copy(VONK_ASSETS_DIR, copy.Path() / "assets", fs::copy_options::recursive);
        const fs::path path = copy.Path() / "assets" / "data" / file;
        Json json;
        {
            // The inner scope closes the reader before the same file is opened for writing.
            std::ifstream in(path);
            json = Json::parse(in);
        }
        edit(json);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the loader reads it.
        std::ofstream(path) << json.dump(2);
        return copy.Path() / "assets";
    }
    // Gives the message of a DesignError, or an empty text when the tables load. Any other
    // exception passes through and fails the test, so a wrong kind of error cannot be mistaken for
    // a refusal.
    std::string ErrorOf(const fs::path& assets) {
        // Registered before loading because the tables name resources, and those names are looked
        // up among the roots.
        RegisterResourceRoots(assets);
        try {
            LoadDesignTables(assets);
        } catch (const DesignError& e) {
            return e.what();
        }
        return "";
    }

    test::TempFolder copy;
};

}  // namespace

TEST_F(DesignTablesTest, ShippedTablesFollowTheDesignRules) {
    RegisterResourceRoots(VONK_ASSETS_DIR);
    const DesignTables t = LoadDesignTables(VONK_ASSETS_DIR);
    const auto& skins = t.costumes->skins;
    ASSERT_GE(skins.size(), 18u);
    int startSkins = 0, premium = 0, previousPrice = 0;
    std::set<int> rescueLevels;
    for (const auto& s : skins) {
        // A bool adds as 0 or 1, so this counts the skins that are both owned and worn at the
        // start.
        startSkins += s->isUnlock && s->isUse;
        premium += s->isPremium;
        if (s->isCoin) {
            // Only coin skins move previousPrice, so other skins may stand between them. Prices
            // 100 then 150 pass, 150 then 150 fail, and the first must be above 0.
            EXPECT_GT(s->price, previousPrice) << "coin skins rise in price";
            previousPrice = s->price;
        }
        if (s->isRescue) {
            // insert reports false when the level is already in the set. Without this check two
            // rescue skins on one level would go unnoticed, since the set compared below would
            // look the same.
            EXPECT_TRUE(rescueLevels.insert(s->levelUnlock).second);
            EXPECT_LE(s->levelUnlock, 12);
        }
        EXPECT_NE(s->asset(), nullptr) << s->assetName;
        EXPECT_NE(s->iconCharacter(), nullptr) << s->assetName;
        EXPECT_NE(s->iconHeadCharacter(), nullptr) << s->assetName;
    }
    EXPECT_EQ(startSkins, 1);
    EXPECT_GT(premium, 0);
    // The level plan: a cage every third level, the lottery after the level before it.
    EXPECT_EQ(rescueLevels, (std::set<int>{3, 6, 9, 12}));
    ASSERT_GE(t.weapons->weapons.size(), 6u);
    for (const auto& w : t.weapons->weapons) {
        EXPECT_NE(w->iconWeapon, nullptr);
        EXPECT_NE(w->sprWeapon.weapon, nullptr);
        EXPECT_NE(w->sprWeapon.fx_smash_end, nullptr);
    }
    EXPECT_EQ(t.wheel->spinWheelModels.size(), 8u);
    EXPECT_EQ(t.daily.size(), 7u);
    // A set makes the comparison independent of the order in which the table lists its levels.
    std::set<int> lotteryLevels;
    for (const auto& show : t.loteryConfig->levelShow) lotteryLevels.insert(show->level);
    EXPECT_EQ(lotteryLevels, (std::set<int>{2, 5, 8, 11}));
    EXPECT_GE(t.levels->levels.size(), 12u);
}

TEST_F(DesignTablesTest, BrokenTablesNameTheFileAndTheEntry) {
    struct Case {
        const char* file;
        std::function<void(Json&)> edit;
        const char* expected;
    };
    // The edits address entries of the shipped tables by index, and the messages quote their ids
    // and values, so reordering a table can break a case. The rescue case, for example, needs
    // skins[12] to unlock at level 3 and skins[13] to be a rescue skin too. Messages are compared
    // whole, so a change of wording in the loader must be repeated here.
    const Case cases[] = {
        {"skins.json", [](Json& j) { j["skins"][3]["price"] = "cheap"; },
         R"(assets/data/skins.json: member "skins[3].price" must be an integer)"},
        {"skins.json", [](Json& j) { j["skins"][4]["assetName"] = "nobody"; },
         R"(assets/data/skins.json: skins[4] (id 4): assetName "Equipment/Skin/nobody" names no resource)"},
        {"skins.json", [](Json& j) { j["skins"][2]["isUnlock"] = j["skins"][2]["isUse"] = true; },
         "assets/data/skins.json: exactly one skin must be owned and worn from the start"},
        {"skins.json",
         [](Json& j) { j["skins"][13]["levelUnlock"] = j["skins"][12]["levelUnlock"]; },
         "assets/data/skins.json: skins[13] (id 13): level 3 already holds a rescue skin"},
        {"weapons.json",
         [](Json& j) { j["weapons"][1]["sprWeapon"]["fx"] = "Equipment/Weapon/none"; },
         "assets/data/weapons.json: weapons[1] (id 1): sprWeapon.fx \"Equipment/Weapon/none\" "
         "names no resource"},
        {"wheel.json", [](Json& j) { j["spinWheelModels"].erase(0); },
         "assets/data/wheel.json: the wheel needs 8 sectors, not 7"},
        {"wheel.json", [](Json& j) { j["spinWheelModels"][3]["heartNumber"] = 0; },
         "assets/data/wheel.json: spinWheelModels[3]: a skin or weapon sector needs heartNumber "
         "above 0 (paid once it is owned)"},
        {"daily.json", [](Json& j) { j["days"][2]["coin"] = -5; },
         "assets/data/daily.json: days[2]: a day needs coins or hearts, none negative"},
        {"lottery.json", [](Json& j) { j["levelShow"][0]["level"] = 99; },
         "assets/data/lottery.json: levelShow[0]: level 99 is not a level"},
        {"levels.json", [](Json& j) { j = Json::array(); },
         "assets/data/levels.json: the top level must be an object"},
        {"levels.json", [](Json& j) { j.erase("maximumLives"); },
         "assets/data/levels.json: maximumLives must be a whole number of hearts, 1 or more"},
        {"levels.json", [](Json& j) { j["maximumLives"] = 0; },
         "assets/data/levels.json: maximumLives must be a whole number of hearts, 1 or more"},
        {"level_tuning.json", [](Json& j) { j["skeleton"].erase("swordDistance"); },
         "assets/data/level_tuning.json: skeleton.swordDistance: is missing"},
        {"level_tuning.json", [](Json& j) { j["bat"]["attackInterval"] = 0; },
         "assets/data/level_tuning.json: bat.attackInterval: must be a number above 0"},
        {"level_tuning.json", [](Json& j) { j["pickups"]["coinRadius"] = "wide"; },
         "assets/data/level_tuning.json: pickups.coinRadius: must be a number above 0"},
        {"level_tuning.json", [](Json& j) { j["walker"]["health"] = 1.5; },
         "assets/data/level_tuning.json: walker.health: must be a whole number from 1 to 1000000"},
        {"level_tuning.json", [](Json& j) { j["walker"]["walkspeed"] = 3; },
         "assets/data/level_tuning.json: walker.walkspeed: is not a tuning value (a misspelt "
         "name?)"},
        {"level_tuning.json", [](Json& j) { j["bat"] = 2; },
         "assets/data/level_tuning.json: bat: must be an object"},
        {"ads_settings.json", [](Json& j) { j["androidAppKey"] = ""; },
         "assets/data/ads_settings.json: androidAppKey: must be the Android app key, a text that "
         "is not empty"},
        {"ads_settings.json", [](Json& j) { j = Json::object(); },
         "assets/data/ads_settings.json: androidAppKey: must be the Android app key, a text that "
         "is not empty"},
        {"ads_settings.json", [](Json& j) { j["iosAppKey"] = 7; },
         "assets/data/ads_settings.json: iosAppKey: must be a text (empty when there is no iOS "
         "app)"},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh assets, so edits do not pile up and the expected message can
        // only come from this one. On the first pass there is nothing to remove, which is not an
        // error.
        fs::remove_all(copy.Path() / "assets");
        host::Resources::ClearRoots();
        EXPECT_EQ(ErrorOf(EditedCopy(c.file, c.edit)), c.expected);
    }
}

TEST_F(DesignTablesTest, ATableThatIsNotJsonSaysSo) {
    // The brackets are balanced, so the text is valid JSON and only its depth can be the reason
    // for refusing it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::pair<std::string, std::string> cases[] = {
        {"{\"weapons\": [", "is not valid JSON"},
        {"", "is not valid JSON"},
        // Deep enough to overflow the stack of a recursive reader.
        {"{\"weapons\": " + deep + "}", "is nested deeper than 64 levels"},
    };
    for (const auto& [text, problem] : cases) {
        // The same texts go into both tables and must give the same problem. The "weapons" member
        // does not belong in the ads settings, but the text has to be refused before any member is
        // looked at.
        for (const char* table : {"weapons.json", "ads_settings.json"}) {
            fs::remove_all(copy.Path() / "assets");
            host::Resources::ClearRoots();
            fs::copy(VONK_ASSETS_DIR, copy.Path() / "assets", fs::copy_options::recursive);
            // Written as raw text because EditedCopy goes through a parsed document and could not
            // produce malformed JSON. Opening the stream empties the shipped table first, so the
            // empty case leaves a file of zero length.
            std::ofstream(copy.Path() / "assets" / "data" / table) << text;
            EXPECT_EQ(ErrorOf(copy.Path() / "assets"),
                      "assets/data/" + std::string(table) + ": " + problem);
        }
    }
}

/*
 * Checks both directions of the JSON settings: Convert turns a record into text, and Serialize
 * reads text into an existing record. Expected texts are compared exactly, so member order and
 * null handling are part of the contract. Reading is a partial update for members but replaces
 * arrays whole. Text that fails to parse or has a wrong type must change nothing, which the last
 * test checks with a table of damaged inputs.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/test_records.h"

namespace Harlune::Common::SaveLoadSystem {
namespace {

using save_load_test::Costumes;
using save_load_test::Player;
using save_load_test::PlayerData;
using save_load_test::RealTimeCostumeData;
using save_load_test::SpinWheelEQ;
using save_load_test::WeaponData;
using save_load_test::WeaponModel;

TEST(JsonSerializeSettings, WritesCompactTextInDeclarationOrder) {
    JsonSerializeSettings settings;
    const PlayerData fresh = Player(1, 3, 0);
    // The arguments of Player appear here in order: level 1, three lives, no coins.
    EXPECT_EQ(settings.Convert(&fresh), R"({"levelUnlock":1,"live":3,"coin":0})");
    const PlayerData played = Player(5, 2, 140);
    EXPECT_EQ(settings.Convert(&played), R"({"levelUnlock":5,"live":2,"coin":140})");

    EXPECT_EQ(settings.Convert(nullptr), "");

    WeaponData weapons;
    EXPECT_EQ(settings.Convert(&weapons), R"({"weapons":[]})");
    auto sword = std::make_shared<WeaponModel>();
    sword->id = 2;
    sword->isUnlock = true;
    weapons.weapons.push_back(sword);
    // Unset pictures are written as null, while sprWeapon, itself a nested record, is written out
    // with its five null members.
    EXPECT_EQ(settings.Convert(&weapons),
              R"({"weapons":[{"iconWeapon":null,"id":2,"isUnlock":true,"isUse":false,)"
              R"("sprWeapon":{"weapon":null,"fx":null,"fx_end":null,"fx_smash":null,)"
              R"("fx_smash_end":null}}]})");

    SpinWheelEQ prizes;
    prizes.weaponModel = sword;
    // The same sword is now reached through a single pointer and is still written in full, while
    // the unset equipmentModel becomes null. Comparing the start of the text is enough to show
    // both.
    const std::string prizeText = settings.Convert(&prizes);
    EXPECT_TRUE(
        prizeText.starts_with(R"({"equipmentModel":null,"weaponModel":{"iconWeapon":null,)"))
        << prizeText;
}

TEST(JsonSerializeSettings, IndentsByTwoSpacesWhenViewed) {
    JsonSerializeSettings settings;
    settings.isView = true;
    const PlayerData player = Player(1, 3, 0);
    EXPECT_EQ(settings.Convert(&player),
              "{\n  \"levelUnlock\": 1,\n  \"live\": 3,\n  \"coin\": 0\n}");

    // Whitespace does not matter to readers.
    PlayerData read;
    // Feeds the indented text straight back, so the viewing format must also be readable as a
    // save.
    ASSERT_TRUE(settings.Serialize(settings.Convert(&player), &read).ok);
    EXPECT_EQ(read.live, 3);
}

TEST(JsonSerializeSettings, OverwritesOnlyWhatTheTextMentions) {
    JsonSerializeSettings settings;
    PlayerData player = Player(4, 2, 77);
    // Level and lives are overwritten, coin keeps its 77 because the text does not name it, and
    // the unknown member "extra" is ignored without an error.
    ASSERT_TRUE(settings.Serialize(R"({"levelUnlock":6,"live":1,"extra":[1]})", &player).ok);
    EXPECT_EQ(settings.Convert(&player), R"({"levelUnlock":6,"live":1,"coin":77})");

    RealTimeCostumeData costumes = Costumes(5);
    // Holding the old skin keeps its memory in use, so a new skin cannot land on the same address
    // and make the check below misleading.
    const auto oldFirst = costumes.skins[0];
    ASSERT_TRUE(settings.Serialize(R"({"skins":[{"id":9,"isUnlock":true},{}]})", &costumes).ok);
    ASSERT_EQ(costumes.skins.size(), 2u);
    EXPECT_NE(costumes.skins[0], oldFirst);
    EXPECT_EQ(costumes.skins[0]->id, 9);
    // Array elements are built anew and not merged with the old ones, so a price missing from the
    // text becomes 0 instead of keeping the old value.
    EXPECT_EQ(costumes.skins[0]->price, 0);
    EXPECT_EQ(costumes.skins[1]->assetName, "");
}

TEST(JsonSerializeSettings, NoTextOrNoRecordChangesNothing) {
    JsonSerializeSettings settings;
    PlayerData player = Player(4, 2, 77);
    const auto empty = settings.Serialize("", &player);
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(settings.Convert(&player), R"({"levelUnlock":4,"live":2,"coin":77})");
    EXPECT_TRUE(settings.Serialize(R"({"coin":1})", nullptr).ok);
    // Invalid text still gives ok here, so the missing record is noticed before the text is
    // parsed.
    EXPECT_TRUE(settings.Serialize("not json", nullptr).ok);
}

TEST(JsonSerializeSettings, DamagedTextLeavesTheRecordUntouchedAndSaysWhy) {
    struct Case {
        std::string text;
        const char* problem;  // a part of the problem
    };
    // The deeply nested text is also an array at the top level, yet the depth must be the problem
    // reported. In the skins[3] case three valid elements come before the bad one, so nothing may
    // be stored until the whole text has been checked. 4294967296 is 2 to the power 32; cut to 32
    // bits it would silently become 0.
    const Case cases[] = {
        {R"({"skins":[{"id":1},{"id":2)", "the text is not valid JSON"},
        {"skins = []", "the text is not valid JSON"},
        {R"({"skins":[]} trailing)", "the text is not valid JSON"},
        {"   ", "the text is not valid JSON"},
        {R"([{"id":1}])", "the top level must be an object"},
        // Deep enough to overflow a recursive walk of the parsed value.
        {std::string(100000, '[') + std::string(100000, ']'),
         "the text is nested deeper than 64 levels"},
        {R"("skins")", "the top level must be an object"},
        {R"({"skins":{"id":1}})", R"(member "skins" must be an array)"},
        {R"({"skins":[{},{},{},{"price":"cheap"}]})",
         R"(member "skins[3].price" must be an integer)"},
        {R"({"skins":[{},{"price":4294967296}]})", R"(member "skins[1].price" must be an integer)"},
        {R"({"skins":[{"assetName":null}]})", R"(member "skins[0].assetName" must be a string)"},
    };
    JsonSerializeSettings settings;
    for (const Case& c : cases) {
        // Shortened because one of the texts is 200000 characters long.
        SCOPED_TRACE(c.text.substr(0, 80));
        RealTimeCostumeData costumes = Costumes(5);
        // Copies the pointers, not the skins. Comparing them later reveals a skin that was
        // replaced by an equal one, while the text in before reveals a skin edited in place.
        const auto skins = costumes.skins;
        const std::string before = settings.Convert(&costumes);

        const host::JsonReadResult result = settings.Serialize(c.text, &costumes);

        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
        EXPECT_EQ(settings.Convert(&costumes), before);
        EXPECT_EQ(costumes.skins, skins);
    }
}

}  // namespace
}  // namespace Harlune::Common::SaveLoadSystem

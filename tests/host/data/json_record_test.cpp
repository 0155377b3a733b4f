/*
 * Writes small records to JSON and reads them back, pinning down the text form, the merge rules
 * and the error messages. The records describe themselves through a Fields template, which names
 * their members to whatever visitor it is given. Most tests start from Filled, feed a short JSON
 * text to ReadJson and then look at both values and pointers, since replacing an object and
 * changing it in place are different results. ReadJson is expected to apply everything or nothing,
 * while SalvageJson keeps what it can. The asset tests also need roots registered in Resources,
 * because asset members are stored as paths.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/data/json_record.h"
#include "host/data/resources.h"
#include "support/temp_folder.h"

namespace host {
namespace {

using Json = nlohmann::ordered_json;

// Nested by value in Item, so its JSON form is always an object, never null; only the two
// references inside it can be null.
struct Blades {
    std::shared_ptr<Sprite> blade;
    std::shared_ptr<Sprite> fx;

    template <class V>
    void Fields(V& v) {
        v("blade", blade);
        v("fx", fx);
    }
};

// Holds one member of each scalar form, a nested record and a list. The initial values matter: an
// element created while reading starts from them, so an id the text omits reads as 0.
struct Item {
    int id = 0;
    bool owned = false;
    float weight = 0;
    double ratio = 0;
    std::string label;
    Blades blades;
    std::vector<int> tags;
    int notSaved = 0;  // not in Fields

    // The order of these calls is the order of the keys in the written text. A new member takes
    // part in writing and reading once it is passed to v here.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("owned", owned);
        v("weight", weight);
        v("ratio", ratio);
        v("label", label);
        v("blades", blades);
        v("tags", tags);
    }
};

struct Inventory {
    int coins = 0;
    // Elements are held by pointer, so null is a legal element here. In plain, which holds its
    // elements by value, null is an error.
    std::vector<std::shared_ptr<Item>> items;
    std::vector<Item> plain;
    // May point to the same object as an element of items. The JSON has no notion of that link:
    // the object is written out again in full.
    std::shared_ptr<Item> chosen;
    std::shared_ptr<SpriteLibraryAsset> look;
    std::vector<std::string> notes;
    // The elements of std::vector<bool> are proxies, not bool objects, so code that binds a bool&
    // to each element does not work for this list.
    std::vector<bool> flags;

    template <class V>
    void Fields(V& v) {
        v("coins", coins);
        v("items", items);
        v("plain", plain);
        v("chosen", chosen);
        v("look", look);
        v("notes", notes);
        v("flags", flags);
    }
};

// The tags follow from the id, so id 2 gives [2,3]. The 99 in notSaved differs from the default 0,
// which lets a test tell a kept object from a newly made one.
std::shared_ptr<Item> MakeItem(int id, std::string label) {
    auto item = std::make_shared<Item>();
    item->id = id;
    item->label = std::move(label);
    item->tags = {id, id + 1};
    item->notSaved = 99;
    return item;
}

// Gives four items with ids 1 to 4, with chosen sharing the second one (id 2). Other tests rely on
// these numbers and on that sharing; plain and look stay empty.
Inventory Filled() {
    Inventory inventory;
    inventory.coins = 140;
    for (int id = 1; id <= 4; ++id) inventory.items.push_back(MakeItem(id, "item"));
    inventory.chosen = inventory.items[1];
    inventory.notes = {"a", "b"};
    inventory.flags = {true, false};
    return inventory;
}

TEST(JsonRecord, WritesEveryFieldInDeclarationOrderWithItsForm) {
    Inventory inventory;
    inventory.coins = -7;
    auto item = std::make_shared<Item>();
    item->id = 3;
    item->owned = true;
    // Widened to double, 0.1f would print as 0.10000000149011612. The expected text has 0.1, so a
    // float must be written with just the digits a float needs.
    item->weight = 0.1f;
    item->ratio = 2.5;
    item->label = "say \"hi\"";
    item->tags = {4, 5};
    inventory.items.push_back(item);
    inventory.items.push_back(nullptr);
    inventory.flags = {true, false};

    // Compares text rather than parsed values, so key order counts too. It also shows that null
    // elements keep their place, that empty lists are written as [] and that notSaved is left out.
    EXPECT_EQ(WriteJson(inventory).dump(),
              R"({"coins":-7,"items":[{"id":3,"owned":true,"weight":0.1,"ratio":2.5,)"
              R"("label":"say \"hi\"","blades":{"blade":null,"fx":null},"tags":[4,5]},null],)"
              R"("plain":[],"chosen":null,"look":null,"notes":[],"flags":[true,false]})");
}

TEST(JsonRecord, ASharedElementIsWrittenAsItsObject) {
    Inventory inventory = Filled();
    const Json json = WriteJson(inventory);
    EXPECT_EQ(json["chosen"], json["items"][1]);
    EXPECT_EQ(json["chosen"]["tags"], Json::parse("[2,3]"));
}

class JsonRecordAssets : public testing::Test {
protected:
    // The files must exist before the roots are used, and a reference is found by its path without
    // the .svg ending.
    void SetUp() override {
        folder.Write("weapons/sword.svg", "<svg/>");
        folder.Write("weapons/sword_fx.svg", "<svg/>");
        folder.Write("skins/hero.svg", "<svg/>");
        StartRun();
    }
    // The registry is static and outlives the fixture, so the roots are removed before the
    // temporary folder goes away.
    void TearDown() override { Resources::ClearRoots(); }

    // Each run starts with an empty registry, as after a restart.
    void StartRun() {
        Resources::ClearRoots();
        Resources::AddRoot("Weapons/", folder.Path() / "weapons", ResourceKind::Sprite);
        Resources::AddRoot("Equipment/Skin/", folder.Path() / "skins", ResourceKind::SpriteLibrary);
    }

    test::TempFolder folder;
};

TEST_F(JsonRecordAssets, AReferenceIsItsPathAndFindsTheSameAssetInALaterRun) {
    Inventory saved;
    saved.look = Resources::Load<SpriteLibraryAsset>("Equipment/Skin/hero");
    auto item = std::make_shared<Item>();
    item->blades.blade = Resources::Load<Sprite>("Weapons/sword");
    item->blades.fx = Resources::Load<Sprite>("Weapons/sword_fx");
    saved.items.push_back(item);
    ASSERT_NE(saved.look, nullptr);
    ASSERT_NE(item->blades.blade, nullptr);

    // Kept as a string so that nothing but text passes from the first run to the later one.
    const std::string text = WriteJson(saved).dump();
    EXPECT_NE(text.find(R"("look":"Equipment/Skin/hero")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("blades":{"blade":"Weapons/sword","fx":"Weapons/sword_fx"})"),
              std::string::npos)
        << text;

    // Within the run the very same objects come back.
    Inventory sameRun;
    ASSERT_TRUE(ReadJson(sameRun, Json::parse(text)).ok);
    EXPECT_EQ(sameRun.look, saved.look);
    EXPECT_EQ(sameRun.items.at(0)->blades.blade, item->blades.blade);

    // From here on the assets are compared by name and file, not by pointer, because an emptied
    // registry has to load them anew. The objects in saved stay alive through their shared
    // pointers and serve as the reference.
    StartRun();
    Inventory later;
    ASSERT_TRUE(ReadJson(later, Json::parse(text)).ok);
    ASSERT_NE(later.look, nullptr);
    ASSERT_NE(later.items.at(0)->blades.blade, nullptr);
    EXPECT_EQ(later.look->file, saved.look->file);
    EXPECT_EQ(later.items[0]->blades.blade->name, "Weapons/sword");
    EXPECT_EQ(later.items[0]->blades.blade->file, item->blades.blade->file);
    EXPECT_EQ(later.items[0]->blades.fx->file, item->blades.fx->file);
}

TEST_F(JsonRecordAssets, AReferenceToAnAssetThatIsGoneReadsAsAbsent) {
    Inventory inventory;
    // Filled first, so that the null afterwards proves reading cleared the member. A string that
    // leads to no asset counts as a valid reference to nothing; a value of another type, such as
    // false, is an error.
    inventory.look = Resources::Load<SpriteLibraryAsset>("Equipment/Skin/hero");
    const auto result = ReadJson(inventory, Json::parse(R"({"look":"Equipment/Skin/removed"})"));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(inventory.look, nullptr);

    inventory.look = Resources::Load<SpriteLibraryAsset>("Equipment/Skin/hero");
    // A sprite path is another kind of resource than the field holds.
    EXPECT_TRUE(ReadJson(inventory, Json::parse(R"({"look":"Weapons/sword"})")).ok);
    EXPECT_EQ(inventory.look, nullptr);
}

TEST(JsonRecord, MembersPresentReplaceAndTheOthersKeepTheirValues) {
    Inventory inventory = Filled();
    const auto firstItem = inventory.items[0];
    // The text names notes before coins, the reverse of Fields, and has an unknown nested member
    // between them. Members are matched by name, and unknown ones are skipped without a problem
    // being reported.
    const auto result =
        ReadJson(inventory, Json::parse(R"({"notes":["x"],"unknown":{"deep":[1,2]},"coins":5})"));
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(inventory.coins, 5);
    EXPECT_EQ(inventory.notes, std::vector<std::string>{"x"});
    ASSERT_EQ(inventory.items.size(), 4u);
    // The same pointer shows that a list the text does not mention is not even rebuilt with equal
    // values.
    EXPECT_EQ(inventory.items[0], firstItem);
    EXPECT_EQ(inventory.flags, (std::vector<bool>{true, false}));
}

TEST(JsonRecord, AListIsReplacedByNewElementsWithDefaultsForWhatTheTextOmits) {
    Inventory inventory = Filled();
    const auto oldFirst = inventory.items[0];
    const auto result = ReadJson(
        inventory, Json::parse(R"({"items":[{"id":7},null],"plain":[{"label":"p","tags":[]}]})"));
    ASSERT_TRUE(result.ok) << result.problem;
    ASSERT_EQ(inventory.items.size(), 2u);
    ASSERT_NE(inventory.items[0], nullptr);
    EXPECT_NE(inventory.items[0], oldFirst);
    EXPECT_EQ(inventory.items[0]->id, 7);
    EXPECT_EQ(inventory.items[0]->label, "");
    EXPECT_TRUE(inventory.items[0]->tags.empty());
    // A reused element would still hold 99 here. The 0 shows that list elements are built from
    // scratch instead of being merged with the old element at the same position.
    EXPECT_EQ(inventory.items[0]->notSaved, 0);
    EXPECT_EQ(inventory.items[1], nullptr);
    ASSERT_EQ(inventory.plain.size(), 1u);
    EXPECT_EQ(inventory.plain[0].label, "p");
    // The old elements are untouched: other holders of them see no change.
    EXPECT_EQ(oldFirst->id, 1);
    EXPECT_EQ(oldFirst->label, "item");
}

// Unlike a list element, a single pointer member is merged: an existing object is changed in
// place, which everyone sharing it sees. Null only drops the pointer, so a later object gets a new
// Item and the former one is left alone.
TEST(JsonRecord, ASingleElementIsOverwrittenInPlaceCreatedWhenEmptyAndClearedByNull) {
    Inventory inventory = Filled();
    const auto shared = inventory.chosen;
    ASSERT_TRUE(ReadJson(inventory, Json::parse(R"({"chosen":{"owned":true,"blades":{}}})")).ok);
    EXPECT_EQ(inventory.chosen, shared);
    EXPECT_TRUE(inventory.items[1]->owned);  // the table element is the same object
    EXPECT_EQ(inventory.chosen->id, 2);      // unmentioned members keep their values
    EXPECT_EQ(inventory.chosen->notSaved, 99);

    ASSERT_TRUE(ReadJson(inventory, Json::parse(R"({"chosen":null})")).ok);
    EXPECT_EQ(inventory.chosen, nullptr);
    ASSERT_TRUE(ReadJson(inventory, Json::parse(R"({"chosen":{"id":8}})")).ok);
    ASSERT_NE(inventory.chosen, nullptr);
    EXPECT_EQ(inventory.chosen->id, 8);
    // The link was cut by the null above, so id 8 went to a new object and the table element still
    // has id 2.
    EXPECT_EQ(inventory.items[1]->id, 2);
}

TEST(JsonRecord, WrittenTextReadsBackToTheSameValues) {
    Inventory original = Filled();
    original.items[2]->weight = 1.25f;
    original.items[2]->ratio = -0.3;
    // Filled leaves plain empty, so a copy of the fourth item gives this list something to carry
    // through.
    original.plain.push_back(*original.items[3]);
    Inventory copy;
    ASSERT_TRUE(ReadJson(copy, WriteJson(original)).ok);
    // Item has no equality operator, so the records are compared through their JSON. This cannot
    // show whether chosen is still the same object as items[1], because the text does not record
    // sharing.
    EXPECT_EQ(WriteJson(copy), WriteJson(original));
    EXPECT_EQ(copy.items[2]->weight, 1.25f);
}

TEST(JsonRecord, AMemberOfTheWrongTypeAnywhereLeavesTheWholeRecordUntouched) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // A problem names the path to the bad value, with dots between members and zero-based indexes,
    // so the fourth item's id is "items[3].id". Integers must fit an int: 2147483648 is one too
    // many, and 2.0 is refused although it is whole. 18446744073709551616 is 2^64, too large for
    // any JSON integer type in the library, so it parses as a floating-point number. 1e300 is a
    // valid double but exceeds the float range of about 3.4e38.
    const Case cases[] = {
        {R"([{"coins":1}])", "the top level must be an object"},
        {R"(12)", "the top level must be an object"},
        {R"(null)", "the top level must be an object"},
        {R"({"coins":"12"})", R"(member "coins" must be an integer)"},
        {R"({"coins":1.5})", R"(member "coins" must be an integer)"},
        {R"({"coins":true})", R"(member "coins" must be an integer)"},
        {R"({"coins":2147483648})", R"(member "coins" must be an integer)"},
        {R"({"coins":-2147483649})", R"(member "coins" must be an integer)"},
        {R"({"coins":18446744073709551616})", R"(member "coins" must be an integer)"},
        // The good members before the bad one must not be applied either.
        {R"({"coins":5,"items":[{"id":1},{"id":2},{"id":3},{"id":"4"}]})",
         R"(member "items[3].id" must be an integer)"},
        {R"({"coins":5,"items":[{},{"blades":{"blade":5}}]})",
         R"(member "items[1].blades.blade" must be a resource path or null)"},
        {R"({"items":[{"blades":[]}]})", R"(member "items[0].blades" must be an object)"},
        {R"({"items":[{"owned":1}]})", R"(member "items[0].owned" must be true or false)"},
        {R"({"items":[{"weight":"1"}]})", R"(member "items[0].weight" must be a number)"},
        {R"({"items":[{"weight":1e300}]})", R"(member "items[0].weight" must be a number)"},
        {R"({"items":[{"ratio":null}]})", R"(member "items[0].ratio" must be a number)"},
        {R"({"items":[{"label":3}]})", R"(member "items[0].label" must be a string)"},
        {R"({"items":[7]})", R"(member "items[0]" must be an object or null)"},
        {R"({"items":{}})", R"(member "items" must be an array)"},
        {R"({"plain":[null]})", R"(member "plain[0]" must be an object)"},
        {R"({"plain":[{"tags":[1,"2"]}]})", R"(member "plain[0].tags[1]" must be an integer)"},
        {R"({"chosen":[]})", R"(member "chosen" must be an object or null)"},
        {R"({"chosen":{"id":2.0}})", R"(member "chosen.id" must be an integer)"},
        {R"({"look":false})", R"(member "look" must be a resource path or null)"},
        {R"({"notes":["a",1]})", R"(member "notes[1]" must be a string)"},
        {R"({"flags":[true,0]})", R"(member "flags[1]" must be true or false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Inventory inventory = Filled();
        // Copying the pointers lets the last check notice elements swapped for equal ones, which
        // the JSON comparison cannot see. It also keeps the old elements alive, so a new element
        // cannot turn up at an old address.
        const std::vector<std::shared_ptr<Item>> items = inventory.items;
        const Json before = WriteJson(inventory);

        const JsonReadResult result = ReadJson(inventory, Json::parse(c.text));

        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(WriteJson(inventory), before);
        EXPECT_EQ(inventory.items, items);
    }
}

TEST(JsonRecord, AcceptsTheEdgesOfEachType) {
    struct Case {
        const char* text;
        const char* member;
        const char* written;
    };
    // Whole numbers are accepted for float and double members and come back with a decimal point,
    // 3 as 3.0. The label contains a zero character, so text cut off at the first zero byte would
    // fail. The expected pieces may end in a comma because they are searched for inside the
    // written member.
    const Case cases[] = {
        {R"({"coins":2147483647})", "coins", "2147483647"},
        {R"({"coins":-2147483648})", "coins", "-2147483648"},
        {R"({"coins":-0})", "coins", "0"},
        {R"({"chosen":{"weight":3}})", "chosen", R"({"id":2,"owned":false,"weight":3.0,)"},
        {R"({"chosen":{"ratio":7}})", "chosen", R"("ratio":7.0,)"},
        {R"({"chosen":{"label":"é\u0000x"}})", "chosen", R"("label":"é\u0000x",)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Inventory inventory = Filled();
        const JsonReadResult result = ReadJson(inventory, Json::parse(c.text));
        ASSERT_TRUE(result.ok) << result.problem;
        const std::string written = WriteJson(inventory)[c.member].dump();
        EXPECT_NE(written.find(c.written), std::string::npos) << written;
    }
}

}  // namespace
// The lenient counterpart of ReadJson: ok is false as soon as something was unreadable, yet the
// readable rest has been applied. A caller therefore cannot take a false ok to mean that the
// record is unchanged.
TEST(SalvageJson, AppliesEveryReadableMemberAndKeepsListPositions) {
    Inventory inventory;
    inventory.coins = 3;
    const Json text =
        Json::parse(R"({"coins":"lots","items":[{"id":1,"label":"a"},{"id":"two","label":"b"},7],
                                      "chosen":{"id":5,"owned":"yes"},"notes":["n"]})");
    const JsonReadResult result = SalvageJson(inventory, text);
    EXPECT_FALSE(result.ok);
    // Both this problem and the one below must be in the same string, so reading goes on after the
    // first failure and collects the messages.
    EXPECT_NE(result.problem.find(R"(member "coins")"), std::string::npos) << result.problem;
    EXPECT_NE(result.problem.find(R"(member "items[1].id")"), std::string::npos) << result.problem;
    EXPECT_EQ(inventory.coins, 3);
    ASSERT_EQ(inventory.items.size(), 3u);
    EXPECT_EQ(inventory.items[0]->id, 1);
    EXPECT_EQ(inventory.items[1]->id, 0);  // the unreadable member keeps its default
    EXPECT_EQ(inventory.items[1]->label, "b");
    ASSERT_NE(inventory.items[2], nullptr);  // an unreadable element keeps its place
    ASSERT_NE(inventory.chosen, nullptr);
    // The unreadable "owned" does not cost the object its readable id.
    EXPECT_EQ(inventory.chosen->id, 5);
    EXPECT_EQ(inventory.notes, std::vector<std::string>{"n"});
}

}  // namespace host

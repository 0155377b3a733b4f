/*
 * Maps resource paths to files through registered roots and checks which root wins, which kind of
 * asset comes out and how long an object is shared. The two roots overlap on purpose: one prefix
 * begins with the other, and they yield different kinds. The registry is static state, so the
 * tests clear it and add the roots again whenever they need a fresh run.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/data/resources.h"
#include "host/engine/log.h"
#include "support/temp_folder.h"

namespace host {
namespace {

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        folder.Write("skins/hero.svg", "<svg/>");
        folder.Write("skins/ic_shop/hero.svg", "<svg/>");
        folder.Write("skins/ic_shop/knight.png", "png");
        // Paths carry no file ending, so both.svg and both.png answer to the same path. The table
        // below expects the .svg to win.
        folder.Write("skins/ic_shop/both.svg", "<svg/>");
        folder.Write("skins/ic_shop/both.png", "png");
        // Lies beside the skins folder, outside both roots. A path with ".." would reach it if it
        // were simply appended to the folder.
        folder.Write("secret.svg", "<svg/>");
        AddRoots(false);
    }
    void TearDown() override { Resources::ClearRoots(); }

    // Registers the same two roots in either order, so a lookup that took the first matching
    // prefix would fail in one of them.
    void AddRoots(bool longestFirst) {
        std::vector<std::pair<const char*, ResourceKind>> roots = {
            {"Equipment/Skin/", ResourceKind::SpriteLibrary},
            {"Equipment/Skin/ic_shop/", ResourceKind::Sprite}};
        if (longestFirst) std::swap(roots[0], roots[1]);
        for (const auto& [prefix, kind] : roots) {
            const bool shop = std::string_view(prefix).ends_with("ic_shop/");
            Resources::AddRoot(prefix, folder.Path() / (shop ? "skins/ic_shop" : "skins"), kind);
        }
    }

    test::TempFolder folder;
};

TEST_F(ResourcesTest, LongestPrefixDecidesFolderAndKindWhateverTheOrderOfRoots) {
    struct Case {
        const char* path;
        const char* spriteFile;   // relative to the folder; nullptr: no sprite
        const char* libraryFile;  // nullptr: no sprite-library asset
    };
    const Case cases[] = {
        {"Equipment/Skin/hero", nullptr, "skins/hero.svg"},
        // Also a file under the shorter root's folder, but the longer prefix decides.
        {"Equipment/Skin/ic_shop/hero", "skins/ic_shop/hero.svg", nullptr},
        {"Equipment/Skin/ic_shop/knight", "skins/ic_shop/knight.png", nullptr},
        {"Equipment/Skin/ic_shop/both", "skins/ic_shop/both.svg", nullptr},
        {"Equipment/Skin/nobody", nullptr, nullptr},
        {"Equipment/Skin/", nullptr, nullptr},
        {"Other/hero", nullptr, nullptr},
        {"Equipment/Skin/../secret", nullptr, nullptr},
    };
    for (bool longestFirst : {false, true}) {
        // SetUp has already added the roots, so they are removed first; otherwise the order under
        // test would not be the one in force.
        Resources::ClearRoots();
        AddRoots(longestFirst);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.path) + (longestFirst ? " (longest root first)" : ""));
            const auto sprite = Resources::Load<Sprite>(c.path);
            const auto library = Resources::Load<SpriteLibraryAsset>(c.path);
            // Also checks the absence of the other kind: a path yields a sprite or a library asset
            // depending on its root, never both in this table.
            ASSERT_EQ(sprite != nullptr, c.spriteFile != nullptr);
            ASSERT_EQ(library != nullptr, c.libraryFile != nullptr);
            EXPECT_EQ(Resources::Exists(c.path, ResourceKind::Sprite), sprite != nullptr);
            EXPECT_EQ(Resources::Exists(c.path, ResourceKind::SpriteLibrary), library != nullptr);
            if (sprite) {
                EXPECT_EQ(sprite->name, c.path);
                EXPECT_EQ(sprite->file, folder.Path() / c.spriteFile);
            }
            if (library) {
                EXPECT_EQ(library->name, c.path);
                EXPECT_EQ(library->file, folder.Path() / c.libraryFile);
            }
        }
    }
}

TEST_F(ResourcesTest, APathGivesTheSameObjectForTheWholeRun) {
    const auto first = Resources::Load<Sprite>("Equipment/Skin/ic_shop/hero");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("Equipment/Skin/ic_shop/hero"), first);
    EXPECT_NE(Resources::Load<Sprite>("Equipment/Skin/ic_shop/knight"), first);

    // A new run (fresh registry) loads an equal but new object.
    Resources::ClearRoots();
    AddRoots(false);
    const auto again = Resources::Load<Sprite>("Equipment/Skin/ic_shop/hero");
    ASSERT_NE(again, nullptr);
    // Holding first keeps the old object alive, so the new one cannot happen to get the same
    // address.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->file, first->file);
}

TEST_F(ResourcesTest, AbsenceIsNotLogged) {
    // Must exist before the loads to catch what they log. The three loads cover a missing file, an
    // asset of another kind and a path under no root; in each case null is the whole answer.
    LogCapture log;
    EXPECT_EQ(Resources::Load<SpriteLibraryAsset>("Equipment/Skin/nobody"), nullptr);
    EXPECT_EQ(Resources::Load<SpriteLibraryAsset>("Equipment/Skin/ic_shop/hero"), nullptr);
    EXPECT_EQ(Resources::Load<Sprite>("Nowhere/x"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace host

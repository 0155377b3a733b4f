/*
 * Reads one SVG document as a library of sprites, where the group structure decides what is a
 * part, a label or nothing at all. The document mixes in ids that must not count, such as those in
 * comments, in defs or on other elements. The remaining checks cover sprite sharing, the
 * conversion of part origins to pixels and a file that does not exist.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/data/resources.h"
#include "support/temp_folder.h"

namespace host {
namespace {

// Groups at the top are parts; id'd groups right inside a part are its labels; ids deeper
// down, on other elements, inside defs or in comments are neither.
constexpr const char* kSkin = R"svg(<?xml version="1.0"?>
<!-- <g id="commented"/> -->
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="-50 -25 100 50">
  <defs><linearGradient id="shine"><stop offset="0"/></linearGradient><g id="inDefs"/></defs>
  <g id="head" transform="translate(4, -10)">
    <circle r="5" fill="url(#shine)"/>
    <g id="head_happy" transform="translate(1 2)"><g id="deeper"/></g>
    <g id="head_sad"/>
    <rect id="notAGroup" width="1" height="1"/>
  </g>
  <g id="socket" transform="translate(10,20)"/>
  <g><g id="insideAnonymous"/></g>
  <g id='torso' data-note="a > sign in quotes"><rect width="3" height="3"/></g>
</svg>
)svg";

class SpriteLibraryAssetTest : public testing::Test {
protected:
    // Must stay declared before library, whose initializer writes the file through it. Members are
    // built in declaration order and destroyed in reverse.
    test::TempFolder folder;
    SpriteLibraryAsset library{"Equipment/Skin/test", folder.Write("test.svg", kSkin)};
};

TEST_F(SpriteLibraryAssetTest, PartsAreTheTopLevelGroupsAndLabelsTheGroupsRightInsideThem) {
    EXPECT_EQ(library.Categories(), (std::vector<std::string>{"head", "socket", "torso"}));
    EXPECT_EQ(library.GetCategoryLabelNames("head"),
              (std::vector<std::string>{"head_happy", "head_sad"}));
    EXPECT_TRUE(library.GetCategoryLabelNames("torso").empty());
    EXPECT_TRUE(library.GetCategoryLabelNames("nobody").empty());
}

TEST_F(SpriteLibraryAssetTest, SpritesShowOneElementOfTheSameFileAndAreShared) {
    const auto head = library.GetSprite("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->elementId, "head");
    EXPECT_EQ(head->file, library.file);
    EXPECT_EQ(head->name, "Equipment/Skin/test#head");
    EXPECT_EQ(library.GetSprite("head"), head);
    // An empty label means the category itself, whereas an empty name on its own finds nothing, as
    // the list below shows.
    EXPECT_EQ(library.GetSprite("head", ""), head);
    EXPECT_EQ(library.GetSprite("head", "head_sad")->elementId, "head_sad");
    // A label can be looked up by its id alone and gives the same shared object as the lookup
    // through its category.
    EXPECT_EQ(library.GetSprite("head_sad"), library.GetSprite("head", "head_sad"));

    for (const char* absent :
         {"deeper", "notAGroup", "inDefs", "insideAnonymous", "commented", "shine", ""})
        EXPECT_FALSE(library.GetSprite(absent)) << absent;
    EXPECT_FALSE(library.GetSprite("torso", "head_sad")) << "a label of another category";
}

TEST_F(SpriteLibraryAssetTest, PartOriginsAreJointsInDocumentPixelsFromTheTopLeft) {
    // viewBox units are 2 px here; the origin (-50, -25) is the top-left corner.
    EXPECT_EQ(library.DocumentSize(), (Vector2{200, 100}));
    // The head is moved to (4, -10): (4 + 50) * 2 = 108 and (-10 + 25) * 2 = 30. Its label adds
    // (1, 2), giving (5, -8) and so (110, 34). The torso has no transform and sits at the viewBox
    // zero point, (100, 50).
    EXPECT_EQ(library.PartOrigin("head"), (Vector2{108, 30}));
    EXPECT_EQ(library.PartOrigin("head_happy"), (Vector2{110, 34}))
        << "through the parent's translation";
    EXPECT_EQ(library.PartOrigin("torso"), (Vector2{100, 50}));
    EXPECT_EQ(library.PartOrigin("socket"), (Vector2{120, 90}));
    EXPECT_FALSE(library.PartOrigin("nobody"));
}

// Constructing the asset does not fail; the missing file shows up as empty answers and a default
// size.
TEST(SpriteLibraryAsset, AMissingFileHasNoParts) {
    SpriteLibraryAsset missing("Equipment/Skin/gone", "/nonexistent/gone.svg");
    EXPECT_TRUE(missing.Categories().empty());
    EXPECT_FALSE(missing.GetSprite("head"));
    EXPECT_EQ(missing.DocumentSize(), (Vector2{}));
}

}  // namespace
}  // namespace host

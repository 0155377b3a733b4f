/*
 * Checks the art on disk against the code and tables that refer to it, so that a missing, empty,
 * copied or misplaced drawing fails here instead of showing up in play. The fixture supplies the
 * loaded design tables and the assets folder; most tests walk the tables, so a new skin, weapon or
 * level is covered without a change. Art that no table names is listed by hand. Sprites pass
 * through one helper that demands a file and a size above zero, while the test for copies compares
 * the text of the files directly.
 */
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "art_fixture.h"
#include "host/render/sprite_art.h"

namespace {

/// The file's drawing: its text without the title, which names the skin anyway.
std::string Drawing(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    const size_t title = text.find("<title>");
    // The erased length runs from the opening tag to the end of the closing one, whose 8
    // characters are added. With the title at 40 and its closing tag at 60, 28 characters go.
    // Without this, a copied drawing under a new title would pass as different.
    if (title != std::string::npos) text.erase(title, text.find("</title>", title) + 8 - title);
    return text;
}

/// The sprite loads and its art has a size (the file parses as SVG).
void ExpectDrawable(const std::shared_ptr<host::Sprite>& sprite, const std::string& what) {
    // ASSERT leaves only this helper, which keeps the null sprite from being dereferenced below
    // while the caller goes on to its next asset.
    ASSERT_TRUE(sprite) << what << " names no file";
    const host::Vector2 size = host::SpriteNativeSize(*sprite);
    EXPECT_GT(size.x * size.y, 0) << what << " (" << sprite->file << ") has no drawable art";
}

// The parts are checked in three passes: each name is present, each origin sits on its joint, and
// each part can be drawn.
TEST_F(ArtTest, EverySkinHoldsEveryPartOnTheRigsJoints) {
    for (const auto& skin : tables.costumes->skins) {
        SCOPED_TRACE(skin->assetName);
        const auto library = skin->asset();
        ASSERT_TRUE(library);
        const std::vector<std::string>& parts = library->Categories();
        for (std::string_view part : HeroPartNames())
            EXPECT_NE(std::find(parts.begin(), parts.end(), part), parts.end())
                << "no part " << part;
        // The rig places the parts on these joints, whatever the skin.
        const host::Vector2 centre = library->DocumentSize() * 0.5f;
        // Joint positions are offsets from the middle of the drawing. In a document of 200 by 300
        // the centre is (100, 150), so a joint at (10, -20) expects its part's origin at (110,
        // 130). A skin drawn off these points would have its parts shifted when the rig places
        // them.
        for (const HeroJoint& joint : HeroJoints()) {
            const auto origin = library->PartOrigin(joint.part);
            if (!origin) continue;  // the cape is optional
            EXPECT_EQ(*origin, centre + joint.position) << joint.part;
        }
        for (std::string_view part : HeroPartNames()) {
            // The name must still be present, as the first loop checked, but it needs no art of
            // its own.
            if (part == "weapon") continue;  // a socket, drawn by the weapon
            ExpectDrawable(library->GetSprite(part), skin->assetName + "#" + std::string(part));
        }
    }
}

TEST_F(ArtTest, EverySkinAndIconFileDiffersFromEveryOther) {
    for (const char* folder : {"skins", "skins/ic_shop", "skins/ic_head"}) {
        // A new set for each folder means drawings are compared only with others of their kind; a
        // shop icon may equal a head icon.
        std::set<std::string> seen;
        for (const auto& skin : tables.costumes->skins) {
            // Each folder names its files by a different field of the skin, so a folder added to
            // the list needs its own branch here.
            const std::string name = std::string(folder) == "skins" ? skin->assetName
                                     : std::string(folder) == "skins/ic_shop"
                                         ? skin->iconShopCharacterName
                                         : skin->iconHeadCharacterName;
            // Inserting fails when the same text is already in the set, so the message names the
            // later of two equal files.
            EXPECT_TRUE(seen.insert(Drawing(assets / folder / (name + ".svg"))).second)
                << folder << "/" << name << " draws the same as another";
        }
    }
}

TEST_F(ArtTest, EveryResourceTheDesignTablesNameIsDrawable) {
    for (const auto& skin : tables.costumes->skins) {
        ExpectDrawable(skin->iconCharacter(), "shop icon of " + skin->assetName);
        ExpectDrawable(skin->iconHeadCharacter(), "head icon of " + skin->assetName);
    }
    for (const auto& weapon : tables.weapons->weapons) {
        ExpectDrawable(weapon->iconWeapon, "a weapon icon");
        // All five sprites are required of every weapon, so one without an effect of its own still
        // has to name a drawable file.
        const SpriteWeapon& s = weapon->sprWeapon;
        for (const auto& sprite : {s.weapon, s.fx, s.fx_end, s.fx_smash, s.fx_smash_end})
            ExpectDrawable(sprite, "a weapon sprite");
    }
    for (const auto& level : tables.levels->levels) ExpectDrawable(level->mIcon, "a level icon");
}

// These names are plain strings that have to follow any renamed or added art by hand. World art
// and interface art are loaded by different routes, hence the two loops.
TEST_F(ArtTest, TheWorldArtTheAnimationsAndLevelsUseExists) {
    for (const char* name : {"gate/gate_closed",
                             "gate/gate_open",
                             "cage/cage_closed",
                             "cage/cage_open",
                             "enemies/walker_a",
                             "enemies/walker_b",
                             "enemies/bat_up",
                             "enemies/bat_down",
                             "enemies/skeleton_sword",
                             "enemies/skeleton_bow",
                             "enemies/arrow",
                             "enemies/bomb",
                             "tiles/grass_top",
                             "tiles/soil",
                             "tiles/stone",
                             "pickups/coin",
                             "pickups/heart",
                             "pickups/key",
                             "traps/pressure_plate_up",
                             "traps/pressure_plate_down",
                             "traps/lever_base_off",
                             "traps/lever_base_on",
                             "traps/lever_handle",
                             "traps/jump_pad",
                             "traps/crumbling_platform",
                             "traps/boulder",
                             "traps/boulder_shadow",
                             "traps/spikes",
                             "background/sky",
                             "background/hills_far",
                             "background/hills_near",
                             "signs/board_move",
                             "signs/key",
                             "signs/pad_a",
                             "signs/touch"})
        ExpectDrawable(WorldSprite(name), name);
    // The prefix is added at loading, so "icons/coin" is looked up as "UI/icons/coin".
    for (const char* name :
         {"icons/coin",           "icons/heart",        "icons/level_flag",  "icons/pause",
          "icons/play",           "icons/settings",     "icons/music",       "icons/sound",
          "icons/vibration",      "icons/close",        "icons/video_badge", "icons/arrow_left",
          "icons/arrow_right",    "icons/jump",         "icons/attack",      "icons/lock",
          "icons/check",          "icons/key",          "panels/panel",      "panels/button_green",
          "panels/button_purple", "panels/button_blue", "panels/button_red"})
        ExpectDrawable(host::Resources::Load<host::Sprite>(std::string("UI/") + name), name);
}

// The key is the level's way out: in the world it is drawn well larger than a coin, so it
// reads at a glance among them.
TEST_F(ArtTest, TheKeyPickupStandsOutAmongTheCoins) {
    const host::Vector2 key = host::SpriteNativeSize(*WorldSprite("pickups/key"));
    const host::Vector2 coin = host::SpriteNativeSize(*WorldSprite("pickups/coin"));
    // Width and height must each be at least double, so a key that is only long or only tall
    // fails: beside a coin of 40 by 40, one of 100 by 70 is too low.
    EXPECT_GE(key.x, 2 * coin.x);
    EXPECT_GE(key.y, 2 * coin.y);
}

}  // namespace

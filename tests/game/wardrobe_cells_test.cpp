/*
 * Opens the skin popup of the main menu, clicks two tabs in turn and walks the active objects
 * under the grid, checking the captions it meets. For each caption the test climbs to the cell
 * that owns it, then looks between the two for an enabled picture enclosing the text on screen.
 * The popup must be open before a tab is clicked, and frames must pass before the walk, which
 * reads the live layout.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/main_menu_fixture.h"
#include "game_state/equipment.h"
#include "host/engine/object.h"
#include "host/render/drawing.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "level_ui/ui_manager.h"
#include "wardrobe/skin_item.h"

namespace {

class WardrobeCellsTest : public MainMenuTest {};

// Works on half extents per axis with one unit of slack: an inner quad 60 wide fits an outer one
// 100 wide while their centres are at most 21 apart (21 + 30 <= 50 + 1). Rotation plays no part.
bool Contains(const host::ScreenQuad& outer, const host::ScreenQuad& inner) {
    return std::fabs(inner.centre.x - outer.centre.x) + inner.size.x / 2 <= outer.size.x / 2 + 1 &&
           std::fabs(inner.centre.y - outer.centre.y) + inner.size.y / 2 <= outer.size.y / 2 + 1;
}

/// Whether `object` lies in the subtree of `root`.
bool Under(const host::GameObject& object, const host::GameObject& root) {
    // The climb starts at the object itself, so an object counts as lying under itself.
    for (const host::GameObject* at = &object; at; at = at->transform.parent())
        if (at == &root) return true;
    return false;
}

// A caption over a cell's picture (a rescue skin's "Level N", a coin skin's price) stands on
// a plate of its own drawn over the picture, the same way on every tab, instead of running
// along the picture frame's edge.
TEST_F(WardrobeCellsTest, CaptionsOverThePictureStandOnTheirOwnPlate) {
    struct Case {
        const char* tab;
        const char* caption;
    };
    const Case cases[] = {{"TglRescue", "TxtLevelUnlock"}, {"TglCoin", "TxtPrice"}};
    auto& events = host::EventSystem::Main();
    // The skins as the start-up merge leaves them for a new player.
    for (const auto& skin : assets->design.costumes->skins)
        assets->realTimeCostumeData->skins.push_back(EquipmentModelRealTime::FromDesign(*skin));
    ASSERT_TRUE(UIManager::Instance());
    UIManager::Instance()->Popupskin(true);
    Frames(40);
    host::GameObject* grid = host::FindObjectByPath("MainMenuCanvas/PopupSkin/Panel/Grid");
    ASSERT_TRUE(grid);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(events.Click(std::string("MainMenuCanvas/PopupSkin/Panel/Tabs/") + c.tab));
        Frames(30);
        int captions = 0;
        std::function<void(host::GameObject&)> walk = [&](host::GameObject& go) {
            if (!go.activeInHierarchy()) return;
            auto* text = go.GetComponent<host::Text>();
            if (go.name == c.caption && text && !text->text.empty()) {
                ++captions;
                host::GameObject* cell = &go;
                while (cell && !cell->GetComponent<SkinItem>()) cell = cell->transform.parent();
                // A failed ASSERT leaves only this call of the lambda, so the walk goes on with
                // the other objects.
                ASSERT_TRUE(cell) << text->text;
                host::GameObject* icon = cell->transform.Find("Icon");
                const host::ScreenQuad letters = host::InterfaceQuad(go);
                bool onPlate = false;
                // Stopping short of the cell keeps the cell's own background from passing as a
                // plate.
                for (host::GameObject* plate = go.transform.parent(); plate && plate != cell;
                     plate = plate->transform.parent()) {
                    auto* image = plate->GetComponent<host::Image>();
                    // A picture that holds the icon is the frame around it, not a plate over it,
                    // and is ruled out.
                    onPlate = onPlate || (image && image->isActiveAndEnabled() && image->sprite &&
                                          !Under(*icon, *plate) &&
                                          Contains(host::InterfaceQuad(*plate), letters));
                }
                EXPECT_TRUE(onPlate) << "\"" << text->text << "\" has no plate of its own";
            }
            for (int i = 0; i < go.transform.childCount(); ++i) walk(*go.transform.GetChild(i));
        };
        walk(*grid);
        // Without this a tab showing no caption at all would pass unchecked.
        EXPECT_GT(captions, 0) << "no caption shows";
    }
}

}  // namespace

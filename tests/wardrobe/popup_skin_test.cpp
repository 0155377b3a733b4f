/*
 * Checks the skin popup: how it splits skins or weapons into rows of cells, what the info panel
 * shows after a tab opens, and how wearing something changes the table and its saved copy. Tests
 * fill the costume table with AddSkin before MakePopup, because the popup already fills its list
 * when it is built. They then drive it through tabs, taps and scrolling. The order of the AddSkin
 * calls is the table order that the index checks rely on.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/ui/toggle.h"
#include "wardrobe/popup_skin.h"
#include "wardrobe_fixture.h"

namespace wardrobetest {
namespace {

using Cells = std::vector<bool>;

// The count is items divided by row width, rounded up: 8 items at 4 per row give 2 rows, and a
// ninth opens a third. A negative item count or a row width of 0 gives 0 rows.
TEST(PopupSkinRows, FullRowsPlusOneForTheRest) {
    struct Case {
        int items, perRow, rows;
    };
    for (const Case c : {Case{0, 4, 0}, Case{1, 4, 1}, Case{4, 4, 1}, Case{8, 4, 2}, Case{9, 4, 3},
                         Case{-3, 4, 0}, Case{5, 0, 0}})
        EXPECT_EQ(PopupSkin::RowCount(c.items, c.perRow), c.rows) << c.items << "/" << c.perRow;
}

TEST_F(WardrobeTest, NineItemsMakeThreeRowsWithOneCellInTheLast) {
    for (int i = 0; i < 9; ++i) AddSkin(Kind::Coin);
    MakePopup(4);
    popup->CoinTab(true);
    EXPECT_EQ(list->rowCount, 3);
    EXPECT_EQ(list->CellsShown(0), (Cells{true, true, true, true}));
    // Items 0 to 7 fill rows 0 and 1, so row 2 holds item 8 alone and must hide its other three
    // cells.
    EXPECT_EQ(list->CellsShown(2), (Cells{true, false, false, false}));
    EXPECT_EQ(list->Cell(8)->equipmentModel, costumes->skins[8]);
    EXPECT_EQ(list->Cell(8)->id, 9);
    EXPECT_EQ(list->templates.back(), "ListItem");
    // A row index below 0 is no row.
    EXPECT_EQ(popup->OnGetItemByIndex(*list, -1), nullptr);
}

// The table holds start, coinA, premium, coinB and rescue at indexes 0 to 4. The Coin tab must
// pick 0, 1 and 3 and close the gap, so coinB lands in cell 2.
TEST_F(WardrobeTest, TabsShowTheirKindInTableOrderAndWeaponsShowTheWholeTable) {
    const auto start = AddSkin(Kind::Start, true, true);
    const auto coinA = AddSkin(Kind::Coin);
    const auto premium = AddSkin(Kind::Premium);
    const auto coinB = AddSkin(Kind::Coin);
    const auto rescue = AddSkin(Kind::Rescue);
    MakePopup();
    // The first fill is the Rescue tab.
    EXPECT_EQ(list->rowCount, 1);
    EXPECT_EQ(list->Cell(0)->equipmentModel, rescue);
    EXPECT_EQ(list->CellsShown(0), (Cells{true, false, false, false}));
    popup->CoinTab(true);
    // The starting skin, of no kind, shares the Coin shelf so that it can be worn again.
    EXPECT_EQ(list->Cell(0)->equipmentModel, start);
    EXPECT_EQ(list->Cell(1)->equipmentModel, coinA);
    EXPECT_EQ(list->Cell(2)->equipmentModel, coinB);
    popup->PremiumTab(true);
    EXPECT_EQ(list->Cell(0)->equipmentModel, premium);
    popup->WeaponTab(true);
    EXPECT_TRUE(popup->isWeapon);
    EXPECT_EQ(list->CellsShown(0), (Cells{true, true, true, false}));
    EXPECT_EQ(list->Cell(2)->weaponModel, weaponData->weapons[2]);
    EXPECT_EQ(list->Cell(2)->equipmentModel, nullptr);
    // Off-switches of the tab toggles open nothing.
    popup->CoinTab(false);
    EXPECT_TRUE(popup->isWeapon);
}

// An empty tab has no first entry to select, so the list drops to 0 rows while the info panel
// keeps the coin skin and its buttons.
TEST_F(WardrobeTest, EmptyTabLeavesThePanelAsItWas) {
    AddSkin(Kind::Rescue, true, true);
    const auto coin = AddSkin(Kind::Coin);
    MakePopup();
    popup->CoinTab(true);
    ASSERT_EQ(info->equipmentModel, coin);
    ASSERT_TRUE(Shown(info->objButtonCoin));
    popup->PremiumTab(true);  // no premium skin in the table
    EXPECT_EQ(list->rowCount, 0);
    EXPECT_EQ(info->equipmentModel, coin);
    EXPECT_TRUE(Shown(info->objButtonCoin));
    EXPECT_TRUE(Shown(info->btnCoinUnlock));
}

// The worn coin skin is third, behind an owned one, so landing on it shows that wearing outranks
// position. The first premium skin is owned but not worn, hence "Select" and not "Selected".
TEST_F(WardrobeTest, TabOpensOnTheWornSkinElseOnItsFirst) {
    AddSkin(Kind::Coin, true);
    AddSkin(Kind::Coin);
    const auto worn = AddSkin(Kind::Coin, true, true);
    const auto firstPremium = AddSkin(Kind::Premium, true);
    AddSkin(Kind::Premium);
    MakePopup();
    popup->CoinTab(true);
    EXPECT_EQ(info->equipmentModel, worn);
    EXPECT_EQ(info->txtCoinSelect->text, "Selected");
    popup->PremiumTab(true);
    EXPECT_EQ(info->equipmentModel, firstPremium);
    EXPECT_EQ(info->txtPremiumSelect->text, "Select");
    popup->WeaponTab(true);
    EXPECT_EQ(info->weaponModel, weaponData->weapons[0]);
}

TEST_F(WardrobeTest, HighlightFollowsTapsAndClearsAfterScrollingAwayAndBack) {
    for (int i = 0; i < 40; ++i) AddSkin(Kind::Coin);
    MakePopup(2);
    popup->CoinTab(true);
    auto highlighted = [this] {
        std::vector<int> items;
        // Scans the two visible rows from the list's first row on: first = 0 covers items 0 to 7.
        // Collecting indexes exposes an old highlight left beside the new one.
        for (int item = list->first * 4; item < (list->first + 2) * 4; ++item)
            if (SkinItem* cell = list->Cell(item); cell && Shown(cell->blurChose))
                items.push_back(item);
        return items;
    };
    list->Cell(1)->Select();
    EXPECT_EQ(highlighted(), std::vector<int>{1});
    EXPECT_EQ(info->equipmentModel, costumes->skins[1]);
    list->Cell(6)->Select();
    EXPECT_EQ(highlighted(), std::vector<int>{6});
    EXPECT_EQ(info->equipmentModel, costumes->skins[6]);
    list->ScrollTo(6);
    list->ScrollTo(0);
    EXPECT_TRUE(highlighted().empty());
    EXPECT_EQ(popup->IdSelect(), 0);
}

TEST_F(WardrobeTest, CellsShowLockCheckPriceAndLevelByState) {
    const auto worn = AddSkin(Kind::Start, true, true);
    const auto coin = AddSkin(Kind::Coin);
    const auto rescue = AddSkin(Kind::Rescue);
    const auto offered = AddSkin(Kind::Rescue);
    // With Get set the skin is on offer but still locked: the lock stays, while the level text
    // goes and the lock returns to y 0.
    offered->Get = true;
    const auto freed = AddSkin(Kind::Rescue, true);
    MakePopup();
    // Loads one skin after another into the same cell, so the checks also cover what the previous
    // skin left behind. Check a state before the next call, which overwrites it.
    auto cellOf = [this](const std::shared_ptr<EquipmentModelRealTime>& skin) {
        SkinItem* cell = list->Cell(0);
        cell->SetItemData(0, skin, nullptr);
        return cell;
    };
    SkinItem* cell = cellOf(worn);
    EXPECT_TRUE(Shown(cell->iconCheck));
    EXPECT_FALSE(Shown(cell->iconLock));
    EXPECT_FALSE(Shown(cell->priceTag));
    cell = cellOf(coin);
    EXPECT_FALSE(Shown(cell->iconCheck));
    EXPECT_TRUE(Shown(cell->iconLock));
    EXPECT_TRUE(Shown(cell->priceTag));
    EXPECT_EQ(cell->txtPrice->text, std::to_string(coin->price));
    EXPECT_FALSE(cell->txtLevelUnlock->gameObject()->activeSelf());
    cell = cellOf(rescue);
    EXPECT_TRUE(cell->txtLevelUnlock->gameObject()->activeSelf());
    EXPECT_EQ(cell->txtLevelUnlock->text, "Level " + std::to_string(rescue->levelUnlock));
    EXPECT_EQ(cell->iconLock->transform.localPosition.y, SkinItem::kLockRaised);
    cell = cellOf(offered);
    EXPECT_FALSE(cell->txtLevelUnlock->gameObject()->activeSelf());
    EXPECT_TRUE(Shown(cell->iconLock));
    EXPECT_EQ(cell->iconLock->transform.localPosition.y, 0);
    cell = cellOf(freed);
    EXPECT_FALSE(Shown(cell->iconLock));
    EXPECT_FALSE(cell->txtLevelUnlock->gameObject()->activeSelf());
    cell->SetItemData(0, nullptr, weaponData->weapons[1]);
    EXPECT_TRUE(Shown(cell->iconLock));
    EXPECT_EQ(cell->iconCharacter->sprite, weaponData->weapons[1]->iconWeapon);
    EXPECT_EQ(cell->equipmentModel, nullptr);
}

// With no rescue skin the open tab is empty, so neither skin has a cell. Wearing the premium one
// must still take the start skin off, so the change has to cover the table, not the cells on show.
TEST_F(WardrobeTest, InUseIsTableWideAndSaved) {
    const auto worn = AddSkin(Kind::Start, true, true);
    const auto premium = AddSkin(Kind::Premium, true);
    MakePopup();
    popup->OnRefreshAllSkins(premium);
    EXPECT_TRUE(premium->isUse);
    EXPECT_FALSE(worn->isUse);
    const auto saved = nlohmann::json::parse(Stored("RealTimeCostumeData"));
    EXPECT_FALSE(saved["skins"][0]["isUse"].get<bool>());
    EXPECT_TRUE(saved["skins"][1]["isUse"].get<bool>());
    popup->OnRefreshAllWeapon(weaponData->weapons[2]);
    EXPECT_TRUE(weaponData->weapons[2]->isUse);
    EXPECT_FALSE(weaponData->weapons[0]->isUse);
    EXPECT_TRUE(nlohmann::json::parse(Stored("WeaponData"))["weapons"][2]["isUse"].get<bool>());
}

TEST_F(WardrobeTest, EveryOpeningStartsOnTheRescueTab) {
    AddSkin(Kind::Start, true, true);
    AddSkin(Kind::Coin);
    const auto rescue = AddSkin(Kind::Rescue);
    MakePopup();
    // The first fill shows the tab's first skin, and the panel's hero wears it.
    EXPECT_EQ(info->equipmentModel, rescue);
    EXPECT_EQ(library->spriteLibraryAsset(), rescue->asset());
    host::GameObject* tabs = host::CreateGameObject("Tabs");
    auto* rescueTab = host::CreateGameObject("Rescue", tabs)->AddComponent<host::Toggle>();
    auto* coinTab = host::CreateGameObject("Coin", tabs)->AddComponent<host::Toggle>();
    host::Ref<PopupSkin> self(popup);
    rescueTab->onValueChanged.Add([self](bool on) { self->RescueTab(on); });
    coinTab->onValueChanged.Add([self](bool on) { self->CoinTab(on); });
    popup->rescueTab = rescueTab;
    coinTab->SetIsOn(true);
    // Turned off without raising its event, so the popup stays on the Coin tab. If the toggle is
    // on after the popup has been closed and opened again, the reopening did it.
    rescueTab->SetIsOnWithoutNotify(false);
    popup->gameObject()->SetActive(false);
    popup->gameObject()->SetActive(true);
    EXPECT_TRUE(rescueTab->isOn());
    EXPECT_EQ(list->Cell(0)->equipmentModel, rescue);
    EXPECT_EQ(info->equipmentModel, rescue);
}

}  // namespace
}  // namespace wardrobetest

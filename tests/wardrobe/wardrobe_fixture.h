/*
 * Builds a working wardrobe for tests, with a fake in place of the list view. SetUp fills the
 * weapon table and the player's progress, AddSkin appends skins, and MakeInfo or MakePopup then
 * hangs the panel, popup and cells on those same shared tables, so a test sees changes through its
 * own pointers. Coin changes travel from the panel over coinChannel to the hub made by
 * MakeCountingHub, so a test of the balance needs that hub before it buys. Skins go in before
 * MakePopup, because its first frame fills the rows.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/events/typed_event_listeners.h"
#include "common/events/typed_events.h"
#include "game_state/equipment.h"
#include "game_state/level_tables.h"
#include "game_state/weapon.h"
#include "host/data/resources.h"
#include "host/render/sprite_renderer.h"
#include "host/render/sprite_skin.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "level_ui/hub_fixture.h"
#include "wardrobe/popup_skin.h"
#include "wardrobe/skin_info.h"
#include "wardrobe/skin_item.h"
#include "wardrobe/skin_list_view.h"

namespace wardrobetest {

/// A list view showing `visible` rows from `first`, made from a pool it reuses, like the
/// interface's recycled list.
class FakeListView : public SkinListView {
public:
    explicit FakeListView(int visibleRows) : visible(visibleRows) {}

    void InitListView(int count, RowSource rowSource) override {
        source = std::move(rowSource);
        rowCount = count;
        first = 0;
        // Filling happens inside this call, so the pool must already hold a row for each visible
        // place.
        Fill();
    }
    void SetListItemCount(int count, bool resetPosition) override {
        // Only the count changes here; rows keep their old contents until RefreshAllShownItem or
        // ScrollTo fills them.
        rowCount = count;
        if (resetPosition) first = 0;
    }
    void RefreshAllShownItem() override { Fill(); }
    ListSkinItem* NewListViewItem(const std::string& templateName) override {
        // Creates nothing: it hands out the pooled row that Fill is working on, which is nullptr
        // outside a fill. The names are kept so that a test can see which template was asked for.
        templates.push_back(templateName);
        return filling;
    }
    /// Scrolls so that row `row` is the top one; rows coming into view are filled.
    void ScrollTo(int row) {
        // The row is not clamped. With 5 rows and 3 visible, ScrollTo(4) fills only row 4, then
        // Fill stops at the count.
        first = row;
        Fill();
    }
    /// The pooled row showing index, or nullptr when it is not on screen.
    ListSkinItem* Shown(int index) {
        // Pool rows are found by their distance from the top: with first at 2, index 4 is pool[2].
        // The rowCount test leaves out rows past the end, which may still hold contents from an
        // earlier fill.
        if (index < first || index >= first + visible || index >= rowCount) return nullptr;
        return pool[static_cast<size_t>(index - first)];
    }
    /// Which cells of the row on screen at index are shown.
    std::vector<bool> CellsShown(int index) {
        // Stays empty when the row is off screen, which tells that apart from a row whose cells
        // are all hidden.
        std::vector<bool> shown;
        if (ListSkinItem* row = Shown(index))
            for (const auto& cell : row->mItemList)
                shown.push_back(cell->gameObject()->activeSelf());
        return shown;
    }
    SkinItem* Cell(int item) {
        // Rows hold four cells, so item 6 is cell 2 of row 1.
        ListSkinItem* row = Shown(item / 4);
        return row ? row->mItemList[static_cast<size_t>(item % 4)].get() : nullptr;
    }

    std::vector<ListSkinItem*> pool;
    std::vector<std::string> templates;
    int visible;
    int rowCount = 0;
    int first = 0;

private:
    // Sets filling before each call to source, so that a source calling back into NewListViewItem
    // gets the row meant for that index. Stops at the end of the data and leaves any further pool
    // rows as they were.
    void Fill() {
        for (int k = 0; k < visible; ++k) {
            const int index = first + k;
            if (index >= rowCount) break;
            filling = pool[static_cast<size_t>(k)];
            if (source) source(*this, index);
        }
        filling = nullptr;
    }
    RowSource source;
    ListSkinItem* filling = nullptr;
};

/// The kind of a test skin.
enum class Kind { Start, Coin, Premium, Rescue };

/// The wardrobe over real saves: a skin and weapon table, the popup with its detail
/// panel (every button group as objects) and a fake list of `visibleRows` rows.
class WardrobeTest : public hubtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        levels->levels.resize(12);
        player->levelUnlock = 4;
        player->live = 3;
        for (int i = 0; i < 3; ++i) {
            auto weapon = std::make_shared<WeaponModel>();
            weapon->id = i;
            // Weapon 0 is the only one owned and worn; the others start locked. Each has its own
            // sprites, so comparing sprite pointers tells which one is shown.
            weapon->isUnlock = i == 0;
            weapon->isUse = i == 0;
            weapon->iconWeapon = std::make_shared<host::Sprite>("weapon" + std::to_string(i), "");
            weapon->sprWeapon.weapon =
                std::make_shared<host::Sprite>("blade" + std::to_string(i), "");
            weaponData->weapons.push_back(weapon);
        }
        selectedWeapon->model = weaponData->weapons[0];
    }

    // The id is the table index before the push, so ids follow the order of calls. Price and level
    // come from it: a coin skin at id 1 costs 200, and a rescue skin there unlocks at level 6.
    // Kind::Start sets none of the three kind flags.
    std::shared_ptr<EquipmentModelRealTime> AddSkin(Kind kind, bool owned = false,
                                                    bool inUse = false) {
        auto skin = std::make_shared<EquipmentModelRealTime>();
        skin->id = static_cast<int>(costumes->skins.size());
        skin->assetName = "skin" + std::to_string(skin->id);
        skin->SetAsset(std::make_shared<host::SpriteLibraryAsset>(skin->assetName, ""));
        skin->isUnlock = owned;
        skin->isUse = inUse;
        skin->isCoin = kind == Kind::Coin;
        skin->isPremium = kind == Kind::Premium;
        skin->isRescue = kind == Kind::Rescue;
        skin->price = kind == Kind::Coin ? 100 * (skin->id + 1) : 0;
        skin->levelUnlock = kind == Kind::Rescue ? 3 * (skin->id + 1) : 0;
        costumes->skins.push_back(skin);
        // Skins added earlier keep their isUse, so pass inUse for one skin at most.
        if (inUse) selectedSkin->model = skin;
        return skin;
    }

    host::Button* MakeButton(host::GameObject* parent, const std::string& name) {
        return host::CreateGameObject(name, parent)->AddComponent<host::Button>();
    }
    host::Text* MakeLabel(host::GameObject* parent, const std::string& name) {
        return host::CreateGameObject(name, parent)->AddComponent<host::Text>();
    }

    /// The detail panel with its hero (library, animator-less) and its four groups.
    SkinInfo* MakeInfo() {
        host::GameObject* go = host::CreateGameObject("SkinInfo");
        // Kept inactive until the last reference below is set, so the panel is never active half
        // wired.
        go->SetActive(false);
        info = go->AddComponent<SkinInfo>();
        host::GameObject* hero = host::CreateGameObject("Hero", go);
        library = hero->AddComponent<host::SpriteLibrary>();
        blade = host::CreateGameObject("weapon", hero)->AddComponent<host::SpriteRenderer>();
        info->spriteLibrary = library;
        info->weaponPictures.sprWeapon = blade;
        info->levelConfig = levels;
        info->playerData = player;
        // MakeCountingHub listens on this same channel, which is how the hub hears of a purchase.
        info->integerEvent = coinChannel;
        info->realTimeSelectSkin = selectedSkin;
        info->realTimeTrySkin = trySkin;
        info->weaponSelect = selectedWeapon;
        info->weaponTry = tryWeapon;
        auto group = [&](const char* name) { return host::CreateGameObject(name, go); };
        host::GameObject* premium = group("Premium");
        info->objButtonPremium = premium;
        info->btnPremiumTry = MakeButton(premium, "Try");
        info->btnPremiumSelect = MakeButton(premium, "Select");
        info->txtPremiumSelect = MakeLabel(premium, "TxtSelect");
        host::GameObject* rescue = group("Rescue");
        info->objButtonRescue = rescue;
        info->btnRescueTry = MakeButton(rescue, "Try");
        info->btnRescueSelect = MakeButton(rescue, "Select");
        info->btnRescueGet = MakeButton(rescue, "Get");
        info->txtRescueSelect = MakeLabel(rescue, "TxtSelect");
        host::GameObject* coin = group("Coin");
        info->objButtonCoin = coin;
        info->btncoinTry = MakeButton(coin, "Try");
        info->btnCoinSelect = MakeButton(coin, "Select");
        info->btnCoinUnlock = MakeButton(coin, "Unlock");
        info->txtPrice = MakeLabel(coin, "TxtPrice");
        info->txtCoinSelect = MakeLabel(coin, "TxtSelect");
        host::GameObject* weapon = group("Weapon");
        info->objButtonWeapon = weapon;
        info->btnWeaponTry = MakeButton(weapon, "Try");
        info->btnWeaponSelect = MakeButton(weapon, "Select");
        info->txtWeaponSelect = MakeLabel(weapon, "TxtSelect");
        go->SetActive(true);
        return info;
    }

    /// The popup, its panel and a list of rows of four cells; the first frame fills it.
    PopupSkin* MakePopup(int visibleRows = 3) {
        MakeInfo();
        // The fixture owns the list and the popup only gets its address, so the list has to
        // outlive the popup's use of it.
        list = std::make_unique<FakeListView>(visibleRows);
        host::GameObject* go = host::CreateGameObject("PopupSkin");
        go->SetActive(false);
        popup = go->AddComponent<PopupSkin>();
        popup->listView = list.get();
        popup->skinInfo = info;
        popup->dataSaver = MakeSaver(go);
        popup->costumes = costumes;
        popup->weaponData = weaponData;
        // Set only after MakeInfo has activated the panel; a test that calls MakeInfo alone runs
        // without a popup.
        info->popupSkin = popup;
        // The pool is filled before the popup is activated, since a fill indexes it for the
        // visible rows.
        for (int r = 0; r < visibleRows; ++r) {
            host::GameObject* row = host::CreateGameObject("ListItem", go);
            auto* rowItem = row->AddComponent<ListSkinItem>();
            for (int c = 0; c < 4; ++c) {
                host::GameObject* cellObject = host::CreateGameObject("Cell", row);
                auto* cell = cellObject->AddComponent<SkinItem>();
                cell->popupSkin = popup;
                cell->skinInfo = info;
                cell->iconCharacter = cellObject->AddComponent<host::Image>();
                cell->iconCheck = host::CreateGameObject("Check", cellObject);
                cell->iconLock = host::CreateGameObject("Lock", cellObject);
                cell->blurChose = host::CreateGameObject("Blur", cellObject);
                cell->txtLevelUnlock = MakeLabel(cellObject, "TxtLevel");
                cell->priceTag = host::CreateGameObject("Price", cellObject);
                // Sits under the price tag, so hiding the tag hides the price too.
                cell->txtPrice = MakeLabel(cell->priceTag.get(), "TxtPrice");
                rowItem->mItemList.push_back(host::Ref<SkinItem>(cell));
            }
            list->pool.push_back(rowItem);
        }
        go->SetActive(true);
        Frames(1);
        return popup;
    }

    /// A hub that counts coin changes from the panel's channel and banks them.
    UIManager* MakeCountingHub() {
        UIManager* hub = MakeHub();
        auto* listener =
            hub->gameObject()->AddComponent<Harlune::Common::EventsSystem::IntegerEventListener>(
                coinChannel);
        listener->responseEvent.Add([hub](int coins) { hub->CoinUpdate(coins); });
        return hub;
    }

    static bool Shown(const host::Ref<host::Button>& button) {
        // Asks the hierarchy, so a button that is on inside a hidden group counts as hidden. An
        // unset reference counts as hidden too.
        return button && button->gameObject()->activeInHierarchy();
    }
    static bool Shown(const host::Ref<host::GameObject>& object) {
        // Asks only for the object's own switch, so a group reads the same whatever its parents
        // are doing.
        return object && object->activeSelf();
    }

    std::shared_ptr<LevelConfig> levels = std::make_shared<LevelConfig>();
    std::shared_ptr<WeaponData> weaponData = std::make_shared<WeaponData>();
    std::shared_ptr<RealTimeEquipment> trySkin = std::make_shared<RealTimeEquipment>();
    std::shared_ptr<Weapon> selectedWeapon = std::make_shared<Weapon>();
    std::shared_ptr<Weapon> tryWeapon = std::make_shared<Weapon>();
    std::shared_ptr<Harlune::Common::EventsSystem::IntegerEvent> coinChannel =
        std::make_shared<Harlune::Common::EventsSystem::IntegerEvent>();
    // Null until MakeInfo sets it, as are library and blade; MakePopup gets them set by calling
    // MakeInfo.
    SkinInfo* info = nullptr;
    PopupSkin* popup = nullptr;
    host::SpriteLibrary* library = nullptr;
    host::SpriteRenderer* blade = nullptr;
    std::unique_ptr<FakeListView> list;
};

}  // namespace wardrobetest

#include "game/scenes/ui/wardrobe_ui.h"

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/save_load/data_saver.h"
#include "game/art/hero_rig.h"
#include "game/game_assets.h"
#include "game/scenes/idle_pace.h"
#include "game/scenes/ui/ui_kit.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "game_state/weapon.h"
#include "host/animation/animator.h"
#include "host/audio/audio_clip.h"
#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/scene.h"
#include "host/render/sprite_renderer.h"
#include "host/render/sprite_skin.h"
#include "host/ui/button.h"
#include "host/ui/fit_inside.h"
#include "host/ui/image.h"
#include "host/ui/list_view.h"
#include "host/ui/portrait_placement.h"
#include "host/ui/rect_transform.h"
#include "host/ui/sprite_stage.h"
#include "host/ui/text.h"
#include "host/ui/toggle.h"
#include "host/ui/toggle_group.h"
#include "level/button_sound.h"
#include "level_ui/ui_manager.h"
#include "menus/popup_effect.h"
#include "wardrobe/character_preview_main_menu.h"
#include "wardrobe/popup_skin.h"
#include "wardrobe/skin_info.h"
#include "wardrobe/skin_item.h"
#include "wardrobe/skin_list_view.h"
#include "wardrobe/skin_reward.h"

using Harlune::Common::SaveLoadSystem::DataSaver;

namespace {

using UiKit::Child;
using UiKit::kCentre;
using UiKit::Label;
using UiKit::Picture;
using UiKit::Place;
using UiKit::SlicedPicture;

// The wardrobe's panel is wide: the menu behind it must not show through as clutter.
const host::Color kDeepDim{0.05f, 0.05f, 0.09f, 0.86f};
const host::Color kTitle{0.30f, 0.16f, 0.02f, 1};  // dark on the yellow plate
const host::Color kGold{1, 0.84f, 0.25f, 1};
const host::Color kSoft{1, 1, 1, 0.75f};

// The popup, in reference units: the panel, the detail column on its left and the grid
// of the open tab on its right.
constexpr host::Vector2 kPanelSize{1780, 860};
constexpr float kEdgeMargin = 40;  // landscape, between the panel and the screen's sides
constexpr float kPanelY = -86;     // its title plate clear below the top bar
constexpr host::Vector2 kInfoCentre{-570, -20};
constexpr host::Vector2 kStageSize{560, 560};
constexpr float kStageUnits = 3.4f;  // world units over the stage's height
constexpr int kColumns = 4;
constexpr float kCellSize = 220;
constexpr float kCellGap = 26;
constexpr float kRowHeight = kCellSize + kCellGap;
constexpr int kRowsShown = 2;
constexpr host::Vector2 kGridCentre{300, -120};
constexpr float kGridWidth = kColumns * kCellSize + (kColumns - 1) * kCellGap;
constexpr float kTabsY = 250;  // from the panel's centre
constexpr host::Vector2 kButtonSize{300, 112};
constexpr float kTabsExtra = 140;  // the tabs reach over the grid's arrows
constexpr float kTabsWidth = kGridWidth + kTabsExtra;
// Upright: the details above the tabs and the grid, all centred in a tall panel.
constexpr host::Vector2 kUprightPanel{1030, 1640};
constexpr float kUprightPanelY = -70;
constexpr host::Vector2 kUprightCoins{-170, -160};  // from the panel's top-right corner
constexpr host::Vector2 kUprightInfo{0, 200};
constexpr float kUprightTabsWidth = 1010;
constexpr float kUprightTabGap = 6;
constexpr float kUprightTabsY = -255;
constexpr host::Vector2 kUprightGrid{0, -564};

host::Button* AddButton(host::GameObject& parent, const std::string& name, const std::string& art,
                        host::Vector2 anchor, host::Vector2 position, host::Vector2 size,
                        std::function<void()> onClick) {
    host::GameObject* go = Child(parent, name);
    Place(go, anchor, position, size);
    SlicedPicture(go, art, true);
    auto* click = go->AddComponent<ButtonSound>();
    click->soundfx = host::AudioClip::Load("click");
    auto* button = go->AddComponent<host::Button>();
    button->onClick.Add([click] { click->PlaySound(); });
    if (onClick) button->onClick.Add(std::move(onClick));
    return button;
}

/// A wide button with a caption; the purple plate carries the video badge on its right.
host::Button* TextButton(host::GameObject& parent, const std::string& name,
                         const std::string& colour, const std::string& caption,
                         host::Vector2 position, std::function<void()> onClick,
                         host::Text** label = nullptr) {
    host::Button* button = AddButton(parent, name, "UI/panels/button_" + colour, kCentre, position,
                                     kButtonSize, std::move(onClick));
    const bool badge = colour == "purple";
    host::Text* text = Label(*button->gameObject(), "Txt" + name.substr(3), caption, 46,
                             {badge ? -34.0f : 0.0f, 4}, {badge ? 210.0f : kButtonSize.x - 30, 90});
    if (label) *label = text;
    return button;
}

/// A round button with an icon.
host::Button* RoundButton(host::GameObject& parent, const std::string& name,
                          const std::string& colour, const std::string& icon, host::Vector2 anchor,
                          host::Vector2 position, float size, std::function<void()> onClick) {
    host::Button* button = AddButton(parent, name, "UI/panels/button_round_" + colour, anchor,
                                     position, {size, size}, std::move(onClick));
    host::GameObject* picture = Child(*button->gameObject(), "Icon");
    Place(picture, kCentre, {0, 0}, {size * 0.6f, size * 0.6f});
    Picture(picture, icon);
    return button;
}

template <class T>
std::function<void()> Call(T* component, void (T::*operation)()) {
    host::Ref<T> self(component);
    return [self, operation] {
        if (self) (self.get()->*operation)();
    };
}

host::SpriteRenderer* RendererAt(host::GameObject& root, std::initializer_list<const char*> path) {
    host::GameObject* at = &root;
    for (const char* name : path) at = at ? at->transform.Find(name) : nullptr;
    return at ? at->GetComponent<host::SpriteRenderer>() : nullptr;
}

/// The weapon renderers of a hero rig.
WeaponPictures WeaponOf(host::GameObject& rig) {
    WeaponPictures pictures;
    pictures.sprWeapon = RendererAt(rig, {"body", "torso", "arm_front", "weapon"});
    pictures.fx = RendererAt(rig, {"body", "slash", "fx"});
    pictures.fx_end = RendererAt(rig, {"body", "slash", "fx_end"});
    pictures.fx_smash = RendererAt(rig, {"body", "slash", "fx_smash"});
    pictures.fx_smash_end = RendererAt(rig, {"body", "slash", "fx_smash_end"});
    return pictures;
}

/// A stage in the interface with the hero standing on its floor in the selected skin and
/// weapon; returns the rig.
host::GameObject* StageHero(host::GameObject& parent, const GameAssets& assets,
                            host::Vector2 position, host::Vector2 size, float unitsHigh) {
    host::GameObject* stage = Child(parent, "Stage");
    Place(stage, kCentre, position, size);
    Picture(stage, "UI/wardrobe/stage");
    stage->AddComponent<host::SpriteStage>()->unitsHigh = unitsHigh;
    host::GameObject* rig = Child(*stage, "Hero");
    HeroLook look;
    if (assets.selectedSkin->model) look.skin = assets.selectedSkin->model->asset();
    if (assets.selectedWeapon->model) look.weapon = assets.selectedWeapon->model->sprWeapon;
    BuildHeroRig(*rig, look);
    rig->AddComponent<IdlePace>();
    // The feet on the floor drawn a fifth of the way up the stage.
    const float scale = unitsHigh / 2.4f;
    rig->transform.localScale = {scale, scale, 1};
    rig->transform.localPosition = {
        0, -unitsHigh * 0.3f + kHeroFeet.y / host::kReferencePixelsPerUnit * scale, 0};
    return rig;
}

DataSaver* AddSaver(host::GameObject& go, const GameAssets& assets) {
    auto* saver = go.AddComponent<DataSaver>();
    saver->settings = assets.jsonSettings;
    saver->provider = assets.prefsProvider;
    return saver;
}

/// Copies the hub's coin label each frame: the coins the player sees, counting included.
class CoinMirror : public host::Behaviour {
public:
    host::Ref<host::Text> label;
    void Update() override {
        UIManager* hub = UIManager::Instance();
        if (label && hub && hub->txtCoin && label->text != hub->txtCoin->text)
            label->text = hub->txtCoin->text;
    }
};

/// Greys the buy button out (the interface's disabled look) and leaves it inert while the
/// player's coins fall short of the price of the skin on show: a tap that can buy nothing
/// no longer looks like one that failed.
class PriceInReach : public host::Behaviour {
public:
    host::Ref<SkinInfo> info;
    host::Ref<host::Button> button;
    void LateUpdate() override {
        if (!info || !button || !info->equipmentModel || !info->playerData) return;
        // The record holds every payout as soon as it is made, as the purchase reads it.
        const bool reach = info->playerData->coin >= info->equipmentModel->price;
        if (shown_ && reach == button->interactable) return;
        shown_ = true;
        button->interactable = reach;
        const float alpha = reach ? 1 : kDisabledAlpha;
        host::GameObject& go = *button->gameObject();
        if (auto* image = go.GetComponent<host::Image>()) image->color.a = alpha;
        if (host::GameObject* icon = go.transform.Find("Icon"))
            if (auto* image = icon->GetComponent<host::Image>()) image->color.a = alpha;
        if (auto* price = go.GetComponentInChildren<host::Text>(true)) price->color.a = alpha;
    }

private:
    static constexpr float kDisabledAlpha = 0.4f;
    bool shown_ = false;
};

/// A Select button that SkinInfo leaves inert (it reads "Selected": the item worn or
/// wielded) shows a state, not an action: its plate greyed out (the interface's disabled
/// look) and a check before the word, which stays white to be read.
class SelectedLook : public host::Behaviour {
public:
    host::Ref<host::Button> button;
    host::Ref<host::Text> label;
    host::Ref<host::GameObject> check;
    void LateUpdate() override {
        if (!button) return;
        const bool worn = !button->interactable;
        if (shown_ && worn == worn_) return;
        shown_ = true;
        worn_ = worn;
        if (auto* plate = button->gameObject()->GetComponent<host::Image>())
            plate->color.a = worn ? kDisabledAlpha : 1;
        if (check) check->SetActive(worn);
        if (label)
            if (auto* rect = label->gameObject()->GetComponent<host::RectTransform>())
                rect->anchoredPosition.x = worn ? kCheckRoom / 2 : 0;
    }

    static constexpr float kCheckRoom = 64;

private:
    static constexpr float kDisabledAlpha = 0.4f;
    bool shown_ = false;
    bool worn_ = false;
};

/// A line over the detail panel's stage saying how the item on show is had or used.
class ItemHint : public host::Behaviour {
public:
    host::Ref<SkinInfo> info;
    host::Ref<host::Text> label;
    void Update() override {
        if (!info || !label) return;
        const std::string text = Hint(*info);
        if (label->text != text) label->text = text;
    }

private:
    static std::string Hint(const SkinInfo& shown) {
        if (shown.isWeapon && shown.weaponModel) {
            const WeaponModel& w = *shown.weaponModel;
            if (w.isUnlock) return w.isUse ? "In your hand" : "Yours: select it to wield it";
            return "A Lucky Wheel prize, or try it";
        }
        if (!shown.isSkin || !shown.equipmentModel) return "";
        const EquipmentModelRealTime& s = *shown.equipmentModel;
        if (s.isRescue && s.Get) return "Freed! Take it for a video";
        if (s.isUnlock) return s.isUse ? "You are wearing it" : "Yours: select it to wear it";
        if (s.isRescue) return "Free the captive of level " + std::to_string(s.levelUnlock);
        if (s.isCoin) return "Buy it with coins, or try it";
        if (s.isPremium) return "A Lucky Wheel or Gifts prize";
        return "";
    }
};

/// Keeps a picture showing the head of the skin worn in levels (the menu's Skins button).
class WornHead : public host::Behaviour {
public:
    std::shared_ptr<RealTimeEquipment> selectedSkin;
    host::Ref<host::Image> picture;
    void Update() override {
        const EquipmentModelRealTime* worn = selectedSkin ? selectedSkin->model.get() : nullptr;
        if (!picture || worn == shown_) return;
        shown_ = worn;
        picture->sprite = worn ? worn->iconHeadCharacter() : nullptr;
        picture->SetEnabled(picture->sprite != nullptr);
    }

private:
    const EquipmentModelRealTime* shown_ = nullptr;
};

// ---- The grid ----------------------------------------------------------------------------

/// The grid's rows in the interface's recycled list: only the rows on screen exist, and a
/// row that scrolls back in is filled again by the popup. It speaks the list the popup
/// knows.
class SkinRows : public host::Behaviour, public SkinListView {
public:
    host::Ref<host::ListView> list;
    std::shared_ptr<host::Prefab> rowTemplate;

    void InitListView(int rowCount, RowSource rowSource) override {
        source_ = std::move(rowSource);
        if (!list || !rowTemplate) return;
        host::ListViewSettings settings;
        settings.itemSize = kCellSize;
        settings.spacing = kCellGap;
        settings.wheelStep = kRowHeight;
        host::Ref<SkinRows> self(this);
        list->Init(
            rowCount, *rowTemplate,
            [self](host::GameObject& row, int index) {
                if (self) self->Fill(row, index);
            },
            settings);
        initialized_ = true;
    }
    void SetListItemCount(int rowCount, bool resetPosition) override {
        if (!list || !initialized_) return;
        if (rowCount != list->itemCount()) {
            list->SetItemCount(rowCount);  // fills the rows on screen again
            refilled_ = true;
        }
        if (resetPosition) list->SetScrollOffset(0);
    }
    void RefreshAllShownItem() override {
        // Once per change: a second fill would take away the highlight of a tap.
        if (list && initialized_ && !refilled_) list->Refresh();
        refilled_ = false;
    }
    ListSkinItem* NewListViewItem(const std::string&) override { return filling_; }

private:
    void Fill(host::GameObject& row, int index) {
        // Named by the item it shows, so a replay can click a row by path.
        row.name = "Row" + std::to_string(index);
        filling_ = row.GetComponent<ListSkinItem>();
        if (source_) source_(*this, index);
        filling_ = nullptr;
    }

    RowSource source_;
    ListSkinItem* filling_ = nullptr;
    bool initialized_ = false;
    bool refilled_ = false;
};

/// One cell: its frame, the picture, price tag, level label, lock, check and highlight.
SkinItem* BuildCell(host::GameObject& row, int column, PopupSkin* popup, SkinInfo* info) {
    host::GameObject* go = Child(row, "Cell" + std::to_string(column));
    Place(go, {0, 0.5f}, {column * (kCellSize + kCellGap) + kCellSize / 2, 0},
          {kCellSize, kCellSize});
    SlicedPicture(go, "UI/wardrobe/cell", true);
    auto* cell = go->AddComponent<SkinItem>();
    cell->popupSkin = popup;
    cell->skinInfo = info;
    host::GameObject* icon = Child(*go, "Icon");
    Place(icon, kCentre, {0, 8}, {176, 176});
    cell->iconCharacter = Picture(icon, "");

    host::GameObject* price = Child(*go, "Price");
    Place(price, kCentre, {0, -80}, {176, 52});
    SlicedPicture(price, "UI/wardrobe/price_tag");
    host::GameObject* coin = Child(*price, "Icon");
    Place(coin, {0, 0.5f}, {10, 0}, {40, 40}, {0, 0.5f});
    Picture(coin, "UI/icons/coin");
    cell->priceTag = price;
    cell->txtPrice = Label(*price, "TxtPrice", "", 34, {22, 2}, {120, 48});
    cell->txtPrice->color = kGold;

    // The level a rescue skin waits in, on a plate over the picture's lower edge as the price
    // stands on a coin skin: bare letters there ran along the frame's edge.
    host::GameObject* levelTag = Child(*go, "LevelTag");
    Place(levelTag, kCentre, {0, -80}, {176, 52});
    SlicedPicture(levelTag, "UI/wardrobe/price_tag");
    cell->levelTag = levelTag;
    cell->txtLevelUnlock = Label(*levelTag, "TxtLevelUnlock", "", 34, {0, 2}, {164, 48});
    cell->txtLevelUnlock->shrinkToFit = true;
    // The lock sits in the corner, leaving the skin in view.
    host::GameObject* lockSlot = Child(*go, "LockSlot");
    Place(lockSlot, {0, 1}, {46, -50}, {72, 72});
    host::GameObject* lock = Child(*lockSlot, "Lock");
    Place(lock, kCentre, {0, 0}, {72, 72});
    Picture(lock, "UI/wardrobe/lock_badge");
    cell->iconLock = lock;
    host::GameObject* check = Child(*go, "Check");
    Place(check, {1, 1}, {-8, -8}, {64, 64}, {1, 1});
    Picture(check, "UI/wardrobe/check_badge");
    cell->iconCheck = check;
    host::GameObject* blur = Child(*go, "Highlight");
    blur->AddComponent<host::RectTransform>()->Stretch();
    SlicedPicture(blur, "UI/wardrobe/cell_highlight");
    blur->SetActive(false);
    cell->blurChose = blur;

    auto* click = go->AddComponent<ButtonSound>();
    click->soundfx = host::AudioClip::Load("click");
    auto* button = go->AddComponent<host::Button>();
    button->onClick.Add([click] { click->PlaySound(); });
    button->onClick.Add(Call(cell, &SkinItem::Select));
    return cell;
}

/// A row of the grid: the list's "ListItem" template (the list places and sizes it).
void BuildRow(host::GameObject& row, PopupSkin* popup, SkinInfo* info) {
    auto* item = row.AddComponent<ListSkinItem>();
    for (int c = 0; c < kColumns; ++c) item->mItemList.emplace_back(BuildCell(row, c, popup, info));
}

// ---- The detail panel --------------------------------------------------------------------

/// A Select button (and its label) that reads as a state while its item is worn.
void MarkWhenWorn(host::Button& button, host::Text* label) {
    host::GameObject* check = Child(*button.gameObject(), "Check");
    Place(check, kCentre, {-(kButtonSize.x - SelectedLook::kCheckRoom) / 2 + 24, 4}, {56, 56});
    Picture(check, "UI/icons/check");
    check->SetActive(false);
    auto* look = button.gameObject()->AddComponent<SelectedLook>();
    look->button = &button;
    look->label = label;
    look->check = check;
}

/// A group of buttons under the stage, for one kind of item; hidden until shown.
host::GameObject* Group(host::GameObject& info, const std::string& name) {
    host::GameObject* group = Child(info, name);
    Place(group, kCentre, {0, -330}, {620, 120});
    group->SetActive(false);
    return group;
}

void BuildInfo(host::GameObject& panel, SkinInfo* info, const std::shared_ptr<GameAssets>& assets) {
    host::GameObject& go = *info->gameObject();
    Place(&go, kCentre, kInfoCentre, {620, 860});
    UiKit::Upright(&go, kUprightInfo);
    host::GameObject* rig = StageHero(go, *assets, {0, 60}, kStageSize, kStageUnits);
    // Landscape the title plate starts 250 units right of the column's centre: a long hint
    // is drawn smaller rather than run under it.
    host::Text* hint = Label(go, "TxtHint", "", 36, {0, 385}, {480, 56});
    hint->color = kSoft;
    hint->shrinkToFit = true;
    UiKit::Upright(hint->gameObject(), {0, 385}, host::Vector2{620, 56});
    auto* hints = go.AddComponent<ItemHint>();
    hints->info = info;
    hints->label = hint;
    info->spriteLibrary = rig->GetComponent<host::SpriteLibrary>();
    info->animator = rig->GetComponent<host::Animator>();
    info->weaponPictures = WeaponOf(*rig);
    (void)panel;

    host::GameObject* premium = Group(go, "Premium");
    info->objButtonPremium = premium;
    info->btnPremiumTry =
        TextButton(*premium, "BtnTry", "purple", "Try", {0, 0}, Call(info, &SkinInfo::TrySkin));
    host::Text* label = nullptr;
    info->btnPremiumSelect = TextButton(*premium, "BtnSelect", "green", "Select", {0, 0},
                                        Call(info, &SkinInfo::SeletedSkin), &label);
    info->txtPremiumSelect = label;
    MarkWhenWorn(*info->btnPremiumSelect, label);

    host::GameObject* rescue = Group(go, "Rescue");
    info->objButtonRescue = rescue;
    info->btnRescueTry =
        TextButton(*rescue, "BtnTry", "purple", "Try", {0, 0}, Call(info, &SkinInfo::TrySkin));
    info->btnRescueSelect = TextButton(*rescue, "BtnSelect", "green", "Select", {0, 0},
                                       Call(info, &SkinInfo::SeletedSkin), &label);
    info->txtRescueSelect = label;
    MarkWhenWorn(*info->btnRescueSelect, label);
    info->btnRescueGet =
        TextButton(*rescue, "BtnGet", "purple", "Get", {0, 0}, Call(info, &SkinInfo::GetSkin));

    host::GameObject* coin = Group(go, "Coin");
    info->objButtonCoin = coin;
    info->btncoinTry =
        TextButton(*coin, "BtnTry", "purple", "Try", {-155, 0}, Call(info, &SkinInfo::TrySkin));
    info->btnCoinSelect = TextButton(*coin, "BtnSelect", "green", "Select", {0, 0},
                                     Call(info, &SkinInfo::SeletedSkin), &label);
    info->txtCoinSelect = label;
    MarkWhenWorn(*info->btnCoinSelect, label);
    info->btnCoinUnlock = AddButton(*coin, "BtnUnlock", "UI/panels/button_blue", kCentre, {155, 0},
                                    kButtonSize, Call(info, &SkinInfo::UnlockBycoin));
    {
        host::GameObject& unlock = *info->btnCoinUnlock->gameObject();
        host::GameObject* icon = Child(unlock, "Icon");
        Place(icon, {0, 0.5f}, {26, 2}, {64, 64}, {0, 0.5f});
        Picture(icon, "UI/icons/coin");
        info->txtPrice = Label(unlock, "TxtPrice", "", 50, {36, 4}, {190, 90});
        auto* reach = unlock.AddComponent<PriceInReach>();
        reach->info = info;
        reach->button = info->btnCoinUnlock;
    }

    host::GameObject* weapon = Group(go, "Weapon");
    info->objButtonWeapon = weapon;
    info->btnWeaponTry =
        TextButton(*weapon, "BtnTry", "purple", "Try", {0, 0}, Call(info, &SkinInfo::TrySkin));
    info->btnWeaponSelect = TextButton(*weapon, "BtnSelect", "green", "Select", {0, 0},
                                       Call(info, &SkinInfo::SelectWeapon), &label);
    info->txtWeaponSelect = label;
    MarkWhenWorn(*info->btnWeaponSelect, label);
}

/// The four tabs as one toggle group, each opening its tab when switched on.
host::Toggle* BuildTabs(host::GameObject& panel, PopupSkin* popup) {
    host::GameObject* tabs = Child(panel, "Tabs");
    Place(tabs, kCentre, {kGridCentre.x + kTabsExtra / 2, kTabsY}, {kTabsWidth, 112});
    UiKit::Upright(tabs, {0, kUprightTabsY}, host::Vector2{kUprightTabsWidth, 112});
    auto* group = tabs->AddComponent<host::ToggleGroup>();
    struct Tab {
        const char* name;
        const char* caption;
        const char* icon;
        void (PopupSkin::*open)(bool);
    };
    const Tab list[] = {
        {"TglPremium", "Premium", "UI/wardrobe/tab_premium", &PopupSkin::PremiumTab},
        {"TglRescue", "Rescue", "UI/wardrobe/tab_rescue", &PopupSkin::RescueTab},
        {"TglCoin", "Coin", "UI/icons/coin", &PopupSkin::CoinTab},
        {"TglWeapon", "Weapon", "UI/wardrobe/tab_weapon", &PopupSkin::WeaponTab}};
    const float width = (kTabsWidth - 3 * 16) / 4;
    const float uprightWidth = (kUprightTabsWidth - 3 * kUprightTabGap) / 4;
    host::Toggle* rescue = nullptr;
    for (int i = 0; i < 4; ++i) {
        const Tab& tab = list[i];
        host::GameObject* go = Child(*tabs, tab.name);
        Place(go, {0, 0.5f}, {i * (width + 16) + width / 2, 0}, {width, 112});
        UiKit::Upright(go, {i * (uprightWidth + kUprightTabGap) + uprightWidth / 2, 0},
                       host::Vector2{uprightWidth, 112});
        Picture(go, "", true)->color = {0, 0, 0, 0};  // catches the touches of the whole tab
        host::GameObject* off = Child(*go, "Off");
        off->AddComponent<host::RectTransform>()->Stretch();
        SlicedPicture(off, "UI/wardrobe/tab_off");
        host::GameObject* on = Child(*go, "On");
        on->AddComponent<host::RectTransform>()->Stretch();
        SlicedPicture(on, "UI/wardrobe/tab_on");
        host::GameObject* icon = Child(*go, "Icon");
        Place(icon, {0, 0.5f}, {16, 2}, {60, 60}, {0, 0.5f});
        Picture(icon, tab.icon);
        // Upright tabs are narrower: a smaller icon leaves the caption its room.
        UiKit::Upright(icon, {10, 2}, host::Vector2{52, 52});
        host::Text* caption = Label(*go, "TxtTab", tab.caption, 38, {34, 2}, {width - 86, 80});
        UiKit::Upright(caption->gameObject(), {22, 2}, host::Vector2{uprightWidth - 70, 80});
        auto* click = go->AddComponent<ButtonSound>();
        click->soundfx = host::AudioClip::Load("click");
        auto* toggle = go->AddComponent<host::Toggle>();
        toggle->graphic = on;
        toggle->offGraphic = off;
        toggle->SetGroup(group);
        toggle->SetIsOnWithoutNotify(i == 1);
        host::Ref<PopupSkin> self(popup);
        toggle->onValueChanged.Add([click](bool isOn) {
            if (isOn) click->PlaySound();
        });
        toggle->onValueChanged.Add([self, open = tab.open](bool isOn) {
            if (self) (self.get()->*open)(isOn);
        });
        if (i == 1) rescue = toggle;
    }
    return rescue;
}

void BuildGrid(host::GameObject& panel, PopupSkin* popup, SkinInfo* info) {
    host::GameObject* grid = Child(panel, "Grid");
    Place(grid, kCentre, kGridCentre, {kGridWidth, kRowsShown * kRowHeight - kCellGap});
    UiKit::Upright(grid, kUprightGrid);
    // Clear, but catching the drags that start in the gaps between cells.
    Picture(grid, "", true)->color = {0, 0, 0, 0};
    auto* list = grid->AddComponent<host::ListView>();
    auto* rows = grid->AddComponent<SkinRows>();
    rows->list = list;
    host::Ref<PopupSkin> self(popup);
    host::Ref<SkinInfo> panelInfo(info);
    rows->rowTemplate = std::make_shared<host::Prefab>(
        "ListItem",
        [self, panelInfo](host::GameObject& row) { BuildRow(row, self.get(), panelInfo.get()); });
    popup->listView = rows;
}

}  // namespace

WardrobeUi BuildWardrobeUi(
    host::GameObject& canvas, host::GameObject& hero, const std::shared_ptr<GameAssets>& assets,
    const std::shared_ptr<Harlune::Common::EventsSystem::IntegerEvent>& coinChannel) {
    WardrobeUi out;
    // What the menu drew from its first popup on stays above the hero's controls; the
    // wardrobe joins the popups, below the notice and the reward effects.
    std::vector<host::GameObject*> popups, onTop;
    for (int i = 0; i < canvas.transform.childCount(); ++i) {
        host::GameObject* child = canvas.transform.GetChild(i);
        const bool popup = child->name.rfind("Popup", 0) == 0;
        if (popup)
            popups.push_back(child);
        else if (!popups.empty())
            onTop.push_back(child);
    }
    // The menu's hero: arrows either side, and the buttons for the skin on show under it.
    const float heroX = hero.transform.localPosition.x * host::kReferencePixelsPerUnit;
    host::GameObject* controls = Child(canvas, "Preview");
    Place(controls, {0.5f, 0}, {heroX, 0}, {900, 560}, {0.5f, 0});
    {
        // Upright, the hero stands centred above the menu's button columns.
        auto* upright = controls->AddComponent<host::PortraitPlacement>();
        upright->anchor = {0.5f, 0};
        upright->position = {0, 860};
    }
    hero.SetActive(false);
    auto* preview = hero.AddComponent<CharacterPreviewMainMenu>();
    preview->weaponData = assets->design.weapons;
    preview->playerData = assets->playerData;
    preview->levelConfig = assets->design.levels;
    preview->costumes = assets->realTimeCostumeData;
    preview->realTimeSelectSkin = assets->selectedSkin;
    preview->realTimeTrySkin = assets->trySkin;
    preview->spriteLibrary = hero.GetComponent<host::SpriteLibrary>();
    preview->animator = hero.GetComponent<host::Animator>();
    preview->weaponPictures = WeaponOf(hero);
    preview->dataSaver = AddSaver(hero, *assets);
    for (const auto& [name, icon, side, call] :
         {std::tuple{"BtnPrevious", "UI/icons/arrow_left", -1.0f,
                     Call(preview, &CharacterPreviewMainMenu::PreviusSkin)},
          std::tuple{"BtnNext", "UI/icons/arrow_right", 1.0f,
                     Call(preview, &CharacterPreviewMainMenu::NextSkin)}}) {
        host::Button* arrow =
            RoundButton(*controls, name, "blue", icon, {0.5f, 0}, {side * 290, 380}, 112, call);
        // Upright the hero is drawn larger: the arrows stand wider apart.
        auto* upright = arrow->gameObject()->AddComponent<host::PortraitPlacement>();
        upright->anchor = {0.5f, 0};
        upright->position = {side * 390, 380};
    }
    preview->selectSkin = TextButton(*controls, "BtnSelect", "green", "Select", {0, -200},
                                     Call(preview, &CharacterPreviewMainMenu::SelectSkin));
    preview->trySkin = TextButton(*controls, "BtnTry", "purple", "Try", {0, -200},
                                  Call(preview, &CharacterPreviewMainMenu::TrySkin));
    preview->getSkin = TextButton(*controls, "BtnGet", "purple", "Get", {0, -200},
                                  Call(preview, &CharacterPreviewMainMenu::GetSkin));
    preview->buySkin = TextButton(*controls, "BtnBuy", "blue", "Buy", {0, -200},
                                  Call(preview, &CharacterPreviewMainMenu::BuySkin));
    preview->buySkin->gameObject()->SetActive(false);
    hero.SetActive(true);
    if (host::GameObject* button = canvas.transform.Find("BtnSkin"))
        if (host::GameObject* icon = button->transform.Find("Icon")) {
            auto* head = controls->AddComponent<WornHead>();
            head->selectedSkin = assets->selectedSkin;
            head->picture = icon->GetComponent<host::Image>();
        }
    out.previewControls = controls;
    out.preview = preview;

    host::GameObject* popup = Child(canvas, "PopupSkin");
    popup->SetActive(false);  // woken by the hub
    popup->AddComponent<host::RectTransform>()->Stretch();
    UiKit::Backdrop(*popup, kDeepDim);
    host::GameObject* panel = Child(*popup, "Panel");
    Place(panel, kCentre, {0, kPanelY}, kPanelSize);
    UiKit::Upright(panel, {0, kUprightPanelY}, kUprightPanel);
    // Landscape as wide as the screen (its content stays centred), so no menu button shows
    // half beside it.
    UiKit::SpanAcross(panel, kEdgeMargin);
    SlicedPicture(panel, "UI/panels/panel", true);
    panel->AddComponent<host::FitInside>();  // shown whole on a narrow or portrait screen
    UiKit::TitlePlate(*panel, "Wardrobe", kTitle);
    {
        // The coins, where the purchase shows.
        host::GameObject* coins = Child(*panel, "Coins");
        Place(coins, {1, 1}, {-370, -70}, {300, 84});
        UiKit::Upright(coins, kUprightCoins);
        // Landscape over the grid's right end, wherever the panel's edge is.
        auto* rect = coins->GetComponent<host::RectTransform>();
        rect->anchorMin = rect->anchorMax = kCentre;
        rect->anchoredPosition = {kPanelSize.x / 2 - 370, kPanelSize.y / 2 - 70};
        coins->AddComponent<CoinMirror>()->label = UiKit::CoinCounter(*coins, kGold);
    }

    host::GameObject* infoObject = Child(*panel, "Info");
    infoObject->SetActive(false);
    auto* info = infoObject->AddComponent<SkinInfo>();
    info->levelConfig = assets->design.levels;
    info->playerData = assets->playerData;
    info->integerEvent = coinChannel;
    info->realTimeSelectSkin = assets->selectedSkin;
    info->realTimeTrySkin = assets->trySkin;
    info->weaponSelect = assets->selectedWeapon;
    info->weaponTry = assets->tryWeapon;

    auto* component = popup->AddComponent<PopupSkin>();
    component->skinInfo = info;
    component->dataSaver = AddSaver(*popup, *assets);
    component->costumes = assets->realTimeCostumeData;
    component->weaponData = assets->design.weapons;
    info->popupSkin = component;
    BuildInfo(*panel, info, assets);
    component->rescueTab = BuildTabs(*panel, component);
    BuildGrid(*panel, component, info);
    infoObject->SetActive(true);

    auto* effect = panel->AddComponent<PopupEffect>();
    effect->effectType = EffectType::Zoom;
    effect->start = {0.6f, 0.6f, 1};
    effect->end = {1, 1, 1};
    effect->duration = 0.25f;
    effect->feedBack.Add([] {
        if (UIManager* hub = UIManager::Instance()) hub->Popupskin(false);
    });
    host::Ref<PopupEffect> zoom(effect);
    host::Ref<host::GameObject> self(popup);
    host::Button* close = RoundButton(*panel, "BtnClose", "red", "UI/icons/close", kCentre,
                                      {kPanelSize.x / 2 - 24, kPanelSize.y / 2 - 24}, 104, [zoom] {
                                          if (zoom) zoom->ClosePopup();
                                      });
    // Upright the menu's settings button stands under the top bar's right end: the close
    // button takes the panel's other top corner.
    UiKit::Upright(close->gameObject(), {-kUprightPanel.x / 2 + 24, kUprightPanel.y / 2 - 24});
    // Landscape on the corner of the panel, which spans the screen.
    auto* corner = close->gameObject()->GetComponent<host::RectTransform>();
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->anchoredPosition = {-24, -24};
    for (host::GameObject* other : popups) other->transform.SetAsLastSibling();
    popup->transform.SetAsLastSibling();
    for (host::GameObject* top : onTop) top->transform.SetAsLastSibling();
    out.popupSkin = popup;
    out.popup = component;
    out.skinInfo = info;

    return out;
}

void WireWardrobeUi(UIManager& hub, const WardrobeUi& ui) { hub.popupSkin = ui.popupSkin; }

host::GameObject* BuildSkinRewardPopup(host::GameObject& canvas,
                                       const std::shared_ptr<GameAssets>& assets) {
    host::GameObject* popup = Child(canvas, "PopupSkinReward");
    popup->SetActive(false);
    popup->AddComponent<host::RectTransform>()->Stretch();
    UiKit::Backdrop(*popup);
    const host::Vector2 size{1000, 800};
    host::GameObject* panel = Child(*popup, "Panel");
    // Low enough for its title plate to stand clear below the top bar.
    Place(panel, kCentre, {0, -60}, size);
    SlicedPicture(panel, "UI/panels/panel", true);
    panel->AddComponent<host::FitInside>();
    UiKit::TitlePlate(*panel, "New Skin!", kTitle);
    Label(*panel, "TxtMessage", "You freed a friend: wear their look", 40, {0, 250}, {900, 60})
        ->color = kSoft;
    host::GameObject* rig = StageHero(*panel, *assets, {0, 0}, {460, 420}, 3.2f);

    auto* reward = popup->AddComponent<SkinReward>();
    reward->dataSaver = AddSaver(*popup, *assets);
    reward->costumes = assets->realTimeCostumeData;
    reward->weaponData = assets->design.weapons;
    reward->playerData = assets->playerData;
    reward->newSkin = assets->newSkin;
    reward->skinSelected = assets->selectedSkin;
    reward->weapon = std::make_shared<Weapon>();
    reward->spriteLibrary = rig->GetComponent<host::SpriteLibrary>();
    reward->weaponPictures = WeaponOf(*rig);
    // The show-off each time it opens.
    host::Ref<host::Animator> animator(rig->GetComponent<host::Animator>());
    TextButton(*panel, "BtnNoThanks", "blue", "No thanks", {-180, -300},
               Call(reward, &SkinReward::NoThanks));
    TextButton(*panel, "BtnClaim", "purple", "Claim", {180, -300},
               Call(reward, &SkinReward::GetSkin));
    auto* effect = panel->AddComponent<PopupEffect>();
    effect->effectType = EffectType::Zoom;
    effect->start = {0.6f, 0.6f, 1};
    effect->end = {1, 1, 1};
    effect->duration = 0.3f;
    effect->enableFeedBack.Add([animator] {
        if (animator) animator->SetTrigger(SkinInfo::kReview);
    });
    return popup;
}

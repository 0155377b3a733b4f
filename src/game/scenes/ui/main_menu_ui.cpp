#include "game/scenes/ui/main_menu_ui.h"

#include <functional>
#include <string>
#include <utility>

#include "common/events/typed_events.h"
#include "common/ui/effect_layer.h"
#include "game/game_assets.h"
#include "game/scenes/scenery.h"
#include "game/scenes/ui/daily_ui.h"
#include "game/scenes/ui/gifts_ui.h"
#include "game/scenes/ui/level_popups.h"
#include "game/scenes/ui/level_select_ui.h"
#include "game/scenes/ui/ui_kit.h"
#include "game/scenes/ui/wheel_ui.h"
#include "game_state/equipment.h"
#include "game_state/game_constant.h"
#include "host/audio/audio_clip.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/scene.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/portrait_placement.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "level/button_sound.h"
#include "level_ui/ui_manager.h"
#include "menus/counter_coin_effect.h"
#include "menus/fly_effect.h"
#include "menus/main_menu.h"
#include "menus/popup_effect.h"
#include "menus/sacle_effect.h"
#include "menus/ui_congratulation.h"

namespace {

// Layout, in reference units of the 1920×1080 canvas. The hero stands middle left, so the
// menu keeps to the edges: feature buttons in a column on the left, the level's own
// controls in a column on the right (anchored to the right edge, so a wider screen only
// widens the open middle).
constexpr host::Vector2 kCentre{0.5f, 0.5f};
constexpr float kRoundSize = 128;
constexpr float kLeftColumnX = 120;    // from the left edge
constexpr float kRightColumnX = -336;  // from the right edge: 480 wide, 96 margin
constexpr float kWideWidth = 440;
constexpr float kWideHeight = 120;
const host::Color kTitle{1, 0.92f, 0.55f, 1};
const host::Color kGold{1, 0.84f, 0.25f, 1};

using UiKit::Child;
using UiKit::Label;
using UiKit::Picture;
using UiKit::Place;
using UiKit::SlicedPicture;

host::Button* AddButton(host::GameObject& parent, const std::string& name, const std::string& art,
                        host::Vector2 anchor, host::Vector2 position, host::Vector2 size) {
    host::GameObject* go = Child(parent, name);
    Place(go, anchor, position, size);
    SlicedPicture(go, art, true);
    auto* click = go->AddComponent<ButtonSound>();
    click->soundfx = host::AudioClip::Load("click");
    auto* button = go->AddComponent<host::Button>();
    button->onClick.Add([click] { click->PlaySound(); });
    return button;
}

/// A round button with its picture and a caption under it.
host::Button* RoundButton(host::GameObject& canvas, const std::string& name,
                          const std::string& colour, const std::string& icon,
                          const std::string& caption, host::Vector2 anchor,
                          host::Vector2 position) {
    host::Button* button = AddButton(canvas, name, "UI/panels/button_round_" + colour, anchor,
                                     position, {kRoundSize, kRoundSize});
    host::GameObject& go = *button->gameObject();
    host::GameObject* picture = Child(go, "Icon");
    Place(picture, kCentre, {0, 0}, {80, 80});
    Picture(picture, icon);
    if (!caption.empty())
        Label(go, "Txt" + name.substr(3), caption, 34, {0, -kRoundSize / 2 - 24}, {220, 44});
    return button;
}

/// A wide button paid by a video: the video badge, a reward icon and its amount. The
/// purple art carries its own badge on the right; other colours get one on the left.
host::Button* VideoButton(host::GameObject& canvas, const std::string& name,
                          const std::string& colour, const std::string& icon,
                          const std::string& amount, host::Vector2 position) {
    host::Button* button = AddButton(canvas, name, "UI/panels/button_" + colour, {1, 0}, position,
                                     {kWideWidth, kWideHeight});
    host::GameObject& go = *button->gameObject();
    const bool badgeInArt = colour == "purple";
    if (!badgeInArt) {
        host::GameObject* badge = Child(go, "Video");
        Place(badge, {0, 0.5f}, {24, 0}, {72, 72}, {0, 0.5f});
        Picture(badge, "UI/icons/video_badge");
    }
    Label(go, "Txt" + name.substr(3), amount, 56, {badgeInArt ? -20.0f : 10.0f, 0}, {200, 90});
    host::GameObject* reward = Child(go, "Icon");
    if (badgeInArt)
        Place(reward, {0, 0.5f}, {28, 0}, {72, 72}, {0, 0.5f});
    else
        Place(reward, {1, 0.5f}, {-28, 0}, {72, 72}, {1, 0.5f});
    Picture(reward, icon);
    return button;
}

/// The reward effects fly to the top bar's counters and land on top of them; a popup opened
/// while one still plays covers it.
void AboveTheTopBar(host::GameObject& effect) {
    effect.AddComponent<host::Canvas>();
    effect.AddComponent<Harlune::Common::UI::EffectLayer>()->sortingOrder =
        Scenery::kEffectsSortingOrder;
}

/// A payout played while its effect is still up covers what is up now.
void RaiseEffect(host::Behaviour& effect) {
    if (auto* layer = effect.gameObject()->GetComponent<Harlune::Common::UI::EffectLayer>())
        layer->Raise();
}

host::GameObject* FindPath(host::GameObject& root, std::initializer_list<const char*> names) {
    host::GameObject* at = &root;
    for (const char* name : names) {
        at = at ? at->transform.Find(name) : nullptr;
    }
    return at;
}

void BuildCoinEffect(host::GameObject& canvas, host::GameObject* coinTarget, MainMenuUi& out) {
    host::GameObject* go = Child(canvas, "CoinEffect");
    AboveTheTopBar(*go);
    go->SetActive(false);  // asleep until the hub plays a payout
    // Right of the hero, low enough to leave the right column's labels readable.
    Place(go, kCentre, {120, 60}, {360, 160});
    host::GameObject* icon = Child(*go, "IconCoin");
    Place(icon, {0, 0.5f}, {0, 0}, {128, 128}, {0, 0.5f});
    Picture(icon, "UI/icons/coin");
    host::Text* amount = Label(*go, "TxtCoin", "", 80, {72, 0}, {220, 110});
    amount->color = kGold;
    amount->alignment = host::TextAlignment::Left;

    auto* effect = go->AddComponent<CounterCoinEffect>();
    effect->iconCoin = icon;
    effect->txtCoin = amount;
    effect->target = coinTarget;
    effect->objCoin = std::make_shared<host::Prefab>("Coin", [](host::GameObject& coin) {
        Place(&coin, kCentre, {0, 0}, {64, 64});
        Picture(&coin, "UI/icons/coin");
    });
    effect->totalEffectCoin = 10;
    effect->maxCoins = 10;
    effect->minAnimDuration = 0.5f;
    effect->maxAnimDuration = 0.9f;
    effect->easeType = host::Ease::InOutQuad;
    effect->spread = 120;
    out.objCoinEffect = go;
    out.coinEffect = effect;
}

void BuildHeartEffect(host::GameObject& canvas, host::GameObject* heartTarget, MainMenuUi& out) {
    host::GameObject* go = Child(canvas, "HeartEffect");
    AboveTheTopBar(*go);
    go->SetActive(false);
    // Below the coin burst: both may play at once.
    Place(go, kCentre, {120, -140}, {128, 128});
    host::GameObject* icon = Child(*go, "IconHeart");
    Place(icon, kCentre, {0, 0}, {128, 128});
    Picture(icon, "UI/icons/heart");
    // The amount rides on the icon.
    host::Text* amount = Label(*icon, "TxtHeart", "", 56, {0, -4}, {128, 80});
    auto* effect = go->AddComponent<FlyEffect>();
    effect->iconReaward = icon;
    effect->txtReward = amount;
    effect->target = heartTarget;
    out.objHeartEffect = go;
    out.heartFlyEffect = effect;
}

}  // namespace

MainMenuUi BuildMainMenuUi(host::GameObject& canvas, const std::shared_ptr<GameAssets>& assets) {
    MainMenuUi out;
    out.coinChannel = std::make_shared<Harlune::Common::EventsSystem::IntegerEvent>();

    // Right column, bottom up: Play, progress, level selection or the doubling offer,
    // the level-complete decoration, extra hearts; settings in the top-right corner.
    out.btnPlayNow = AddButton(canvas, "BtnPlayNow", "UI/panels/button_green", {1, 0},
                               {kRightColumnX, 180}, {480, 150});
    {
        host::GameObject& play = *out.btnPlayNow->gameObject();
        host::GameObject* icon = Child(play, "Icon");
        Place(icon, {0, 0.5f}, {48, 0}, {88, 88}, {0, 0.5f});
        Picture(icon, "UI/icons/play");
        Label(play, "TxtPlay", "PLAY", 80, {40, 0}, {300, 110});
    }
    {
        host::GameObject* progress = Child(canvas, "Progress");
        // Above the ring Play wears when selected, below the button over it.
        Place(progress, {1, 0}, {kRightColumnX, 322}, {480, 76});
        host::GameObject* flag = Child(*progress, "Icon");
        Place(flag, {0, 0.5f}, {136, 0}, {64, 64}, {0, 0.5f});
        Picture(flag, "UI/icons/level_flag");
        out.txtLevel = Label(*progress, "TxtLevel", "", 56, {40, 0}, {260, 76});
        out.ownWidgets.push_back(progress);
    }
    out.btnSelectLevels = RoundButton(canvas, "BtnSelectLevels", "blue", "UI/icons/level_flag",
                                      "Levels", {1, 0}, {kRightColumnX, 460});
    out.btnX2Reward =
        VideoButton(canvas, "BtnX2Reward", "purple", "UI/icons/coin", "+ 0", {kRightColumnX, 450});
    out.btnX2Reward->gameObject()->SetActive(false);  // shown by the menu's set-up only

    out.complete = Child(canvas, "Complete");
    out.complete->SetActive(false);  // the set-up shows it, and its pulse starts then
    Place(out.complete, {1, 0}, {kRightColumnX, 600}, {480, 96});
    // The pale title on the dark interface plate: the sky behind it is nearly as light.
    SlicedPicture(out.complete, "UI/panels/panel");
    {
        host::GameObject* check = Child(*out.complete, "Icon");
        Place(check, {0, 0.5f}, {16, 0}, {72, 72}, {0, 0.5f});
        Picture(check, "UI/icons/check");
        host::Text* text =
            Label(*out.complete, "TxtComplete", "LEVEL COMPLETE", 42, {44, 0}, {376, 80});
        text->color = kTitle;
        auto* pulse = out.complete->AddComponent<SacleEffect>();
        pulse->duration = 0.6f;
        pulse->startValue = {0.94f, 0.94f, 1};
        pulse->endValue = {1.04f, 1.04f, 1};
        out.complete->transform.localScale = {0.5f, 0.5f, 1};
    }
    out.btnAdsHeart =
        VideoButton(canvas, "BtnAdsHeart", "red", "UI/icons/heart",
                    "+" + std::to_string(GameConstant::HeartReward), {kRightColumnX, 740});
    out.btnSetting =
        RoundButton(canvas, "BtnSetting", "purple", "UI/icons/settings", "", {1, 1}, {-104, -80});
    {
        // A portrait top bar reaches the right edge: settings go under it.
        auto* upright = out.btnSetting->gameObject()->AddComponent<host::PortraitPlacement>();
        upright->anchor = {1, 1};
        upright->position = {-104, -216};
    }

    // Left column, top down: wardrobe (the worn skin's head), daily reward, wheel, gifts.
    const std::shared_ptr<host::Sprite> head =
        assets->selectedSkin && assets->selectedSkin->model
            ? assets->selectedSkin->model->iconHeadCharacter()
            : nullptr;
    out.btnSkin =
        RoundButton(canvas, "BtnSkin", "purple", "", "Skins", {0, 0}, {kLeftColumnX, 800});
    {
        // Without the skin's head the caption alone names the button.
        auto* picture =
            out.btnSkin->gameObject()->transform.Find("Icon")->GetComponent<host::Image>();
        picture->sprite = head;
        picture->SetEnabled(head != nullptr);
    }
    out.btnDailyReward = RoundButton(canvas, "BtnDailyReward", "green", "UI/icons/calendar",
                                     "Daily", {0, 0}, {kLeftColumnX, 610});
    out.btnSpin = RoundButton(canvas, "BtnSpin", "blue", "UI/icons/wheel", "Wheel", {0, 0},
                              {kLeftColumnX, 420});
    out.btnGift = RoundButton(canvas, "BtnGift", "red", "UI/icons/video_badge", "Gifts", {0, 0},
                              {kLeftColumnX, 230});

    for (host::Button* button :
         {out.btnPlayNow, out.btnSelectLevels, out.btnX2Reward, out.btnAdsHeart, out.btnSetting,
          out.btnSkin, out.btnDailyReward, out.btnSpin, out.btnGift})
        out.ownWidgets.push_back(button->gameObject());
    out.ownWidgets.push_back(out.complete);

    // Popups, then the notice above them, then the effects above everything.
    out.btnSkin->onClick.Add([] {
        if (UIManager* hub = UIManager::Instance()) hub->Popupskin(true);
    });
    out.popupSelectLevel = BuildLevelSelectUi(canvas, assets, out.btnSelectLevels);
    const WheelUi wheel = BuildWheelUi(canvas, assets);
    out.popupSpinWhell = wheel.popupSpinWhell;
    out.congratulation = wheel.congratulation;
    out.btnSpin->onClick.Add([] {
        if (UIManager* hub = UIManager::Instance()) hub->PopupSpinWhell(true);
    });
    out.popupGift = BuildGiftsPopup(canvas, assets);
    out.btnGift->onClick.Add([gifts = host::Ref<host::GameObject>(out.popupGift)] {
        if (UIManager* hub = UIManager::Instance())
            hub->PopupGift(true);
        else if (gifts)
            gifts->SetActive(true);
    });
    out.popupDailyReward = BuildDailyRewardUi(canvas, *out.btnDailyReward, assets).popup;
    out.popupSetting = BuildSettingPopup(canvas, assets);
    {
        host::Ref<host::GameObject> setting(out.popupSetting);
        out.btnSetting->onClick.Add([setting] {
            if (UIManager* hub = UIManager::Instance())
                hub->PopupSetting(true);
            else if (setting)
                setting->SetActive(true);
        });
    }
    out.popupRating = BuildRatingPopup(canvas);
    out.adsUnavailable = BuildAdsUnavailableNotice(canvas);
    BuildCoinEffect(canvas, FindPath(canvas, {"TopBar", "Coin", "Icon"}), out);
    BuildHeartEffect(canvas, FindPath(canvas, {"TopBar", "Heart", "Icon"}), out);

    // Made asleep and woken once wired: its set-up runs as it wakes.
    host::GameObject* menuObject = Child(canvas, "MainMenu");
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<MainMenu>();
    menu->playerData = assets->playerData;
    menu->levelConfig = assets->design.levels;
    menu->txtLevel = out.txtLevel;
    menu->btnSelectLevels = out.btnSelectLevels;
    menu->btnPlayNow = out.btnPlayNow;
    menu->btnX2Reward = out.btnX2Reward;
    menu->complete = out.complete;
    host::Ref<MainMenu> self(menu);
    out.btnPlayNow->onClick.Add([self] {
        if (self) self->PlayNextLevel();
    });
    out.btnAdsHeart->onClick.Add([self] {
        if (self) self->AdsHert();
    });
    out.btnX2Reward->onClick.Add([self] {
        if (self) self->X2Reward();
    });
    menuObject->SetActive(true);
    out.mainMenu = menu;
    return out;
}

void WireMainMenuUi(UIManager& hub, const MainMenuUi& ui) {
    hub.coinEffect = ui.coinEffect;
    hub.playCoinEffect = [](host::Behaviour& effect, int coin, std::function<void(int)> announce) {
        RaiseEffect(effect);
        if (auto* burst = dynamic_cast<CounterCoinEffect*>(&effect))
            burst->PlayEffect(coin, std::move(announce));
    };
    hub.heartFlyEffect = ui.heartFlyEffect;
    hub.playHeartEffect = [](host::Behaviour& effect, int reward,
                             std::function<void(bool)> flydone) {
        RaiseEffect(effect);
        if (auto* flight = dynamic_cast<FlyEffect*>(&effect))
            flight->PlayEffect(reward, std::move(flydone));
    };
    hub.popupSetting = ui.popupSetting;
    hub.popupSelectLevel = ui.popupSelectLevel;
    hub.popupGift = ui.popupGift;
    hub.UIAdsUnavailable = ui.adsUnavailable;
    hub.UiRating = ui.popupRating;
    hub.popupSpinWhell = ui.popupSpinWhell;
    hub.SetCongratulation(ui.congratulation);
    hub.DailyReward = ui.popupDailyReward;
}

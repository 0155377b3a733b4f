#include "game/scenes/ui/wheel_ui.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/save_load/data_saver.h"
#include "game/game_assets.h"
#include "game/scenes/ui/level_popups.h"
#include "game/scenes/ui/ui_kit.h"
#include "host/audio/audio_clip.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/time.h"
#include "host/platform/clock.h"
#include "host/platform/player_prefs.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/keep_readable.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "level_ui/ui_manager.h"
#include "menus/popup_effect.h"
#include "menus/sacle_effect.h"
#include "menus/ui_congratulation.h"
#include "rewards/fortune_wheel_manager.h"
#include "rewards/spin_item.h"
#include "rewards/wheel_tick.h"
#include "services/vibratable.h"

namespace {

using UiKit::Child;
using UiKit::Label;
using UiKit::Picture;
using UiKit::Place;

// Both panels keep their title plates under the top bar and share its place.
constexpr host::Vector2 kWheelPanel{1500, 710};
constexpr float kWheelSize = 600;
constexpr host::Vector2 kWheelCentre{-380, -36};  // the pointer stays left of the title plate
constexpr float kFaceRadius = 187;
constexpr float kFaceSize = 132;
constexpr float kRightColumnX = 390;
constexpr host::Vector2 kPrizePanel{1000, 710};
// Upright the wheel stands above its hint and button.
constexpr host::Vector2 kUprightPanel{1000, 1240};
constexpr host::Vector2 kUprightWheel{0, 150};
const host::Color kGold{1, 0.84f, 0.25f, 1};

/// Shows the prize's own picture on the doubling button beside the doubled amount, so that
/// the button reads as twice the prize ("2" and a heart) rather than a bare number.
class PrizeIcon : public host::Behaviour {
public:
    host::Ref<host::Image> prize;
    host::Ref<host::Image> picture;
    void LateUpdate() override {
        if (!prize || !picture || picture->sprite == prize->sprite) return;
        picture->sprite = prize->sprite;
        picture->SetEnabled(picture->sprite != nullptr);
    }
};

/// While the prize shows, the wheel's panel under it is put away: the prize then reads as
/// its own moment, not framed by the wheel's edges, title and close button showing dimmed
/// around it. The panel comes back (zooming in again) when the prize closes.
class HideWhileShown : public host::Behaviour {
public:
    host::Ref<host::GameObject> target;
    void OnEnable() override {
        hid_ = target && target->activeSelf();
        if (hid_) target->SetActive(false);
    }
    void OnDisable() override {
        if (hid_ && target) target->SetActive(true);
        hid_ = false;
    }

private:
    bool hid_ = false;
};

/// The hint under the wheel's title: while a spin costs a video, how long until the next free
/// one, and the free marker comes back by itself when that time is up.
class FreeSpinCountdown : public host::Behaviour {
public:
    host::Ref<FortuneWheelManager> wheel;
    host::Ref<host::Text> label;

    void OnEnable() override { nextCheck_ = 0; }
    void Update() override {
        // A few looks a second keep a clock of seconds right.
        if (host::Time::unscaledTime < nextCheck_ || !wheel || !label) return;
        nextCheck_ = host::Time::unscaledTime + 0.25;
        if (wheel->_isStarted) return;
        const std::int64_t left = TicksLeft();
        if (left <= 0) {
            if (wheel->adsSpin && wheel->adsSpin->activeSelf()) wheel->CheckShowWheel();
            label->text = "One free spin every day";
            return;
        }
        const std::int64_t seconds =
            (left + host::TimeSpan::kTicksPerSecond - 1) / host::TimeSpan::kTicksPerSecond;
        char text[48];
        std::snprintf(text, sizeof text, "Free spin in %02lld:%02lld:%02lld",
                      static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60),
                      static_cast<long long>(seconds % 60));
        label->text = text;
    }

private:
    /// Ticks until a free spin is due; 0 or less when it is.
    std::int64_t TicksLeft() const {
        if (wheel->ShowWheelToPlayer()) return 0;
        const std::string stored =
            host::PlayerPrefs::GetString(FortuneWheelManager::kLastDateSpunKey, "0");
        std::int64_t ticks = 0;
        std::from_chars(stored.data(), stored.data() + stored.size(), ticks);
        // Due once strictly more than 24 hours have passed: one tick after the mark.
        return ticks + FortuneWheelManager::kFreeSpinTicks + 1 - host::Clock::Now().Ticks();
    }

    double nextCheck_ = 0;
};

/// Zooms the panel in whenever its popup opens; closing zooms out and hides the popup.
PopupEffect* ZoomIn(host::GameObject& panel, host::GameObject& popup) {
    auto* effect = panel.AddComponent<PopupEffect>();
    effect->effectType = EffectType::Zoom;
    effect->start = {0, 0, 0};
    effect->end = {1, 1, 1};
    host::Ref<host::GameObject> self(&popup);
    effect->feedBack.Add([self] {
        if (self) self->SetActive(false);
    });
    return effect;
}

/// An icon with "+amount" under it, the way coin and heart faces show.
host::GameObject* AmountFace(host::GameObject& face, const std::string& name,
                             const std::string& icon, host::Ref<host::Text>& label) {
    host::GameObject* go = Child(face, name);
    Place(go, UiKit::kCentre, {0, 0}, {kFaceSize, kFaceSize});
    host::GameObject* picture = Child(*go, "Icon");
    Place(picture, UiKit::kCentre, {0, 20}, {76, 76});
    Picture(picture, icon);
    label = Label(*go, "Txt" + name.substr(3), "", 40, {0, -40}, {150, 52});
    // Turned with its face, the lower half of the wheel would stand on its head.
    label->gameObject()->AddComponent<host::KeepReadable>();
    return go;
}

/// Sector i's face, centred on its sector and turned so that it reads from the rim inwards.
SpinItem* BuildFace(host::GameObject& wheel, int i) {
    host::GameObject* go = Child(wheel, "Sector" + std::to_string(i));
    // Sector i sits under the pointer (at the top) when the wheel has turned 45 i degrees.
    const float degrees = 90.0f - 45.0f * i;
    const float radians = degrees * 3.14159265f / 180;
    Place(go, UiKit::kCentre, {kFaceRadius * std::cos(radians), kFaceRadius * std::sin(radians)},
          {kFaceSize, kFaceSize});
    go->transform.localRotationZ = degrees - 90;
    auto* face = go->AddComponent<SpinItem>();
    face->objCoin = AmountFace(*go, "ObjCoin", "UI/icons/coin", face->txtCoin);
    face->objHeart = AmountFace(*go, "ObjHeart", "UI/icons/heart", face->txtHeart);
    host::GameObject* skin = Child(*go, "ObjSkin");
    Place(skin, UiKit::kCentre, {0, 0}, {112, 112});
    face->imgSkin = Picture(skin, "");
    face->objSkin = skin;
    host::GameObject* weapon = Child(*go, "ObjWeapon");
    Place(weapon, UiKit::kCentre, {0, 0}, {64, 128});
    face->imgWeapon = Picture(weapon, "");
    face->objWeapon = weapon;
    return face;
}

template <class T>
T* AddRecordsComponent(host::GameObject& go, const GameAssets& assets) {
    auto* component = go.AddComponent<T>();
    component->settings = assets.jsonSettings;
    component->provider = assets.prefsProvider;
    return component;
}

/// The spin button: "FREE SPIN" while a free spin is due, else the video badge and "SPIN".
host::Button* BuildSpinButton(host::GameObject& panel, FortuneWheelManager& wheel) {
    host::Ref<FortuneWheelManager> self(&wheel);
    host::Button* button = PopupKit::AddButton(panel, "BtnSpin", "UI/panels/button_green",
                                               {kRightColumnX, -150}, {440, 150}, [self] {
                                                   if (self) self->TurnWheel();
                                               });
    UiKit::Upright(button->gameObject(), {0, -440});
    host::GameObject& go = *button->gameObject();
    host::GameObject* free = Child(go, "Free");
    Place(free, UiKit::kCentre, {0, 0}, {440, 150});
    Label(*free, "TxtFree", "FREE SPIN", 60, {0, 2}, {400, 100});
    host::GameObject* video = Child(go, "Video");
    Place(video, UiKit::kCentre, {0, 0}, {440, 150});
    host::GameObject* badge = Child(*video, "Badge");
    Place(badge, {0, 0.5f}, {40, 0}, {84, 84}, {0, 0.5f});
    Picture(badge, "UI/icons/video_badge");
    Label(*video, "TxtSpin", "SPIN", 64, {40, 2}, {260, 100});
    wheel.TurnButton = button;
    wheel.freeSpin = free;
    wheel.adsSpin = video;
    return button;
}

}  // namespace

UICongratulation* BuildCongratulationPopup(host::GameObject& canvas) {
    host::GameObject* popup = PopupKit::PopupRoot(canvas, "PopupCongratulation");
    host::GameObject* panel = PopupKit::Panel(*popup, "You won!", kPrizePanel);
    auto* congratulation = popup->AddComponent<UICongratulation>();

    host::GameObject* layout = Child(*panel, "NoBoxReward");
    Place(layout, UiKit::kCentre, {0, 0}, kPrizePanel);
    host::GameObject* rays = Child(*layout, "Rays");
    Place(rays, UiKit::kCentre, {0, 60}, {470, 470});
    Picture(rays, "UI/wheel/rays");
    // The prize's own size, shown larger; it pulses gently.
    host::GameObject* holder = Child(*layout, "Prize");
    Place(holder, UiKit::kCentre, {0, 66}, {10, 10});
    holder->transform.localScale = {1.6f, 1.6f, 1};
    auto* pulse = holder->AddComponent<SacleEffect>();
    pulse->duration = 0.7f;
    pulse->endValue = {1.75f, 1.75f, 1};
    pulse->startValue = {1.6f, 1.6f, 1};
    host::GameObject* icon = Child(*holder, "IconReward");
    Place(icon, UiKit::kCentre, {0, 0}, {96, 96});
    congratulation->iconReward = Picture(icon, "");
    congratulation->txtReward = Label(*layout, "TxtReward", "", 88, {0, -140}, {600, 110});
    congratulation->txtReward->color = kGold;
    congratulation->noBoxReward = layout;

    host::Ref<UICongratulation> self(congratulation);
    congratulation->x2Reward =
        PopupKit::TextButton(*layout, "BtnX2Reward", "purple", "", {-190, -262}, [self] {
            if (self) self->X2RewardSpin();
        });
    {
        // The amount right of the prize's picture, both left of the video badge.
        host::GameObject& button = *congratulation->x2Reward->gameObject();
        if (host::GameObject* amount = button.transform.Find("TxtX2Reward")) {
            auto* rect = amount->GetComponent<host::RectTransform>();
            rect->anchoredPosition = {-4, 0};
            rect->sizeDelta = {140, 90};
            amount->GetComponent<host::Text>()->shrinkToFit = true;
        }
        host::GameObject* prizeIcon = Child(button, "Icon");
        Place(prizeIcon, UiKit::kCentre, {-100, 0}, {60, 60});
        auto* follow = button.AddComponent<PrizeIcon>();
        follow->prize = congratulation->iconReward;
        follow->picture = Picture(prizeIcon, "");
    }
    congratulation->noThanks =
        PopupKit::TextButton(*layout, "BtnNoThanks", "blue", "No thanks", {190, -262}, [self] {
            if (self) self->NoThanksSpin();
        });
    // The wheel has already unlocked the won item: claiming only closes.
    host::Ref<host::GameObject> popupRef(popup);
    congratulation->claimSkin =
        PopupKit::TextButton(*layout, "BtnClaim", "green", "CLAIM", {0, -262}, [popupRef] {
            if (popupRef) popupRef->SetActive(false);
        });

    // The second layout: a box-style prize, which no screen shows yet.
    host::GameObject* box = Child(*panel, "BoxReward");
    Place(box, UiKit::kCentre, {0, 0}, kPrizePanel);
    host::GameObject* boxIcon = Child(*box, "IconReward");
    Place(boxIcon, UiKit::kCentre, {0, 60}, {200, 200});
    congratulation->iconbReward = Picture(boxIcon, "");
    congratulation->txtbReward = Label(*box, "TxtReward", "", 80, {0, -150}, {600, 110});
    congratulation->boxRewaed = box;
    box->SetActive(false);

    // A prize landing buzzes in the player's hands (when vibration is on).
    PopupEffect* zoom = ZoomIn(*panel, *popup);
    auto* buzz = popup->AddComponent<Vibratable>();
    host::Ref<Vibratable> buzzRef(buzz);
    zoom->enableFeedBack.Add([buzzRef] {
        if (buzzRef) buzzRef->Vibrate();
    });
    return congratulation;
}

WheelUi BuildWheelUi(host::GameObject& canvas, const std::shared_ptr<GameAssets>& assets) {
    WheelUi out;
    out.popupSpinWhell = PopupKit::PopupRoot(canvas, "PopupSpinWheel");
    host::GameObject* panel = PopupKit::Panel(*out.popupSpinWhell, "Lucky Wheel", kWheelPanel);
    // Upright, its close button below the menu's settings button.
    UiKit::Upright(panel, {0, -90}, kUprightPanel);
    ZoomIn(*panel, *out.popupSpinWhell);

    host::GameObject* circle = Child(*panel, "Wheel");
    Place(circle, UiKit::kCentre, kWheelCentre, {kWheelSize, kWheelSize});
    UiKit::Upright(circle, kUprightWheel);
    Picture(circle, "UI/wheel/wheel");
    host::GameObject* hub = Child(*panel, "Hub");
    Place(hub, UiKit::kCentre, kWheelCentre, {130, 130});
    UiKit::Upright(hub, kUprightWheel);
    Picture(hub, "UI/wheel/hub");
    host::GameObject* pointer = Child(*panel, "Pointer");
    Place(pointer, UiKit::kCentre, {kWheelCentre.x, kWheelCentre.y + kWheelSize / 2 - 10},
          {110, 128});
    UiKit::Upright(pointer, {kUprightWheel.x, kUprightWheel.y + kWheelSize / 2 - 10});
    Picture(pointer, "UI/wheel/pointer");

    // The wheel works only while its popup is open.
    auto* wheel = out.popupSpinWhell->AddComponent<FortuneWheelManager>();
    wheel->spinWheelData = assets->design.wheel;
    wheel->costumes = assets->realTimeCostumeData;
    wheel->weaponData = assets->design.weapons;
    wheel->dataSaver = AddRecordsComponent<Harlune::Common::SaveLoadSystem::DataSaver>(
        *out.popupSpinWhell, *assets);
    wheel->dataLoader = AddRecordsComponent<Harlune::Common::SaveLoadSystem::DataLoader>(
        *out.popupSpinWhell, *assets);
    wheel->Circle = circle;
    wheel->sprCoin = host::Resources::Load<host::Sprite>("UI/icons/coin");
    wheel->sprHeart = host::Resources::Load<host::Sprite>("UI/icons/heart");
    for (int i = 0; i < 8; ++i) wheel->spinItems.emplace_back(BuildFace(*circle, i));
    auto* tick = out.popupSpinWhell->AddComponent<WheelTick>();
    tick->wheel = circle;
    tick->tick = host::AudioClip::Load("wheel_tick");

    auto* countdown = out.popupSpinWhell->AddComponent<FreeSpinCountdown>();
    countdown->wheel = wheel;
    countdown->label =
        Label(*panel, "TxtHint", "One free spin every day", 44, {kRightColumnX, 150}, {560, 60});
    UiKit::Upright(countdown->label->gameObject(), {0, -230});
    host::Text* prizes = Label(*panel, "TxtPrizes", "Coins, hearts, a skin, a weapon!", 36,
                               {kRightColumnX, 84}, {560, 56});
    prizes->color = kGold;
    UiKit::Upright(prizes->gameObject(), {0, -296});
    BuildSpinButton(*panel, *wheel);
    wheel->closePopup = PopupKit::CloseButton(*panel, [] {
        if (UIManager* manager = UIManager::Instance()) manager->PopupSpinWhell(false);
    });
    out.wheel = wheel;

    out.congratulation = BuildCongratulationPopup(canvas);
    out.popupCongratulation = out.congratulation->gameObject();
    out.popupCongratulation->AddComponent<HideWhileShown>()->target = panel;
    return out;
}

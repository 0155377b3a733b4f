#include "game/scenes/ui/chests_ui.h"

#include <functional>
#include <string>
#include <utility>

#include "game/game_assets.h"
#include "game/scenes/scenery.h"
#include "game/scenes/ui/reward_popup.h"
#include "game/scenes/ui/ui_kit.h"
#include "host/animation/animator.h"
#include "host/animation/animator_controller.h"
#include "host/audio/audio_clip.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/engine/tween.h"
#include "host/input/input_manager.h"
#include "host/platform/random.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "level/sound_manager.h"
#include "level_ui/ui_manager.h"
#include "menus/effect_placement.h"
#include "rewards/lotery_item.h"
#include "rewards/ui_lotery.h"
#include "services/vibratable.h"

namespace {

using host::AnimatedProperty;
using UiKit::Child;
using UiKit::kCentre;
using UiKit::Label;
using UiKit::Picture;
using UiKit::Place;
using UiKit::SlicedPicture;

const host::Color kGold{1, 0.84f, 0.25f, 1};
const host::Color kPink{1, 0.56f, 0.64f, 1};

constexpr int kChests = 3;
constexpr float kChestSpacing = 480;
// Upright the three chests stand closer, in a panel as wide as the screen allows.
constexpr float kUprightSpacing = 340;
constexpr host::Vector2 kUprightPanel{1030, 820};
constexpr host::Vector2 kPanelSize{1560, 820};
constexpr host::Vector2 kChestSize{300, 240};
constexpr host::Vector2 kWalletAt{kPanelSize.x / 2 - 220, kPanelSize.y / 2 - 80};
constexpr host::Vector2 kUprightWalletAt{kUprightPanel.x / 2 - 180, -kPanelSize.y / 2 + 80};
constexpr int kCoinsFlying = 8;
constexpr int kHeartsFlying = 3;

/// Closed: a wiggle every couple of seconds, so the chests ask to be opened. "open": a
/// shake, the lid pops (event "lid") and the box squashes and settles, open for good.
std::shared_ptr<const host::AnimatorController> ChestController() {
    static const std::shared_ptr<const host::AnimatorController> controller = [] {
        auto idle = std::make_shared<host::AnimationClip>("chest idle", true);
        idle->Curve("", AnimatedProperty::RotationZ,
                    {{0, 0}, {1.6f, 0}, {1.7f, 4}, {1.8f, -4}, {1.9f, 3}, {2.0f, -2}, {2.1f, 0}});
        idle->lengthOverride = 2.6f;
        auto open = std::make_shared<host::AnimationClip>("chest open");
        open->Curve("", AnimatedProperty::RotationZ,
                    {{0, 0},
                     {0.05f, 6},
                     {0.1f, -6},
                     {0.15f, 7},
                     {0.2f, -7},
                     {0.25f, 8},
                     {0.3f, -8},
                     {0.35f, 7},
                     {0.4f, -6},
                     {0.47f, 0}});
        open->Curve("", AnimatedProperty::ScaleX, {{0, 1}, {0.47f, 1.1f}, {0.6f, 0.9f}, {0.8f, 1}});
        open->Curve("", AnimatedProperty::ScaleY,
                    {{0, 1}, {0.47f, 0.88f}, {0.6f, 1.14f}, {0.8f, 1}});
        for (const char* part : {"Closed", "Open"}) {
            const bool shows = std::string(part) == "Open";
            const float before = shows ? 0 : 1;
            for (AnimatedProperty axis : {AnimatedProperty::ScaleX, AnimatedProperty::ScaleY})
                open->Curve(part, axis, {{0, before}, {0.5f, before}, {0.52f, 1 - before}});
        }
        open->Event(0.5f, "lid");
        auto c = std::make_shared<host::AnimatorController>("lottery chest");
        c->AddParameter("open", host::AnimatorControllerParameterType::Trigger);
        c->AddState("Idle", std::move(idle));
        c->AddState("Open", std::move(open));
        c->AddTransition("Idle", "Open").If("open");
        return c;
    }();
    return controller;
}

/// A wide button with a caption; the purple plate carries the video badge at its right end.
host::Button* AddButton(host::GameObject& parent, const std::string& name,
                        const std::string& colour, const std::string& caption,
                        host::Vector2 position, std::function<void()> onClick) {
    host::Button* button = RewardPopup::Button(parent, name, "UI/panels/button_" + colour, position,
                                               {320, 112}, std::move(onClick));
    const bool badge = colour == "purple";
    Label(*button->gameObject(), "Txt" + name.substr(3), caption, 46, {badge ? -34.0f : 0.0f, 0},
          {badge ? 220.0f : 290.0f, 90});
    return button;
}

/// An amount that rises out of the chest: its icon, then "+N", inside a holder at the
/// place it rises to (the reveal moves it to the holder's middle). It starts inside the
/// chest, near its lid.
host::Text* Amount(host::GameObject& chest, const std::string& name, const std::string& icon,
                   host::Vector2 at, host::Color colour) {
    host::GameObject* holder = Child(chest, name);
    Place(holder, kCentre, at, {280, 84});
    // Left-aligned after the icon, so that icon and number read as one, centred.
    host::Text* label =
        Label(*holder, "Txt" + name.substr(0, name.size() - 6), "", 64, {36, 20 - at.y}, {200, 84});
    label->color = colour;
    label->alignment = host::TextAlignment::Left;
    host::GameObject* picture = Child(*label->gameObject(), "Icon");
    Place(picture, {0, 0.5f}, {-8, 0}, {64, 64}, {1, 0.5f});
    Picture(picture, icon);
    return label;
}

/// A few icons fly from `from` (canvas units) to the counter; landed runs as the first
/// one arrives.
void Fly(host::GameObject& layer, const std::string& art, int count, host::Vector3 from,
         host::GameObject* counter, const std::function<void()>& landed) {
    if (!counter) return;
    const host::Vector3 to = EffectPlacement::WorldPosition(*counter);
    auto first = std::make_shared<bool>(true);
    for (int i = 0; i < count; ++i) {
        host::GameObject* icon = Child(layer, "Flying");
        Place(icon, kCentre, {0, 0}, {64, 64});
        Picture(icon, art);
        EffectPlacement::SetWorldPosition(*icon, {from.x + host::Random::Range(-90.0f, 90.0f),
                                                  from.y + host::Random::Range(-30.0f, 30.0f), 0});
        const float seconds = 0.45f + 0.06f * i;
        host::Ref<host::GameObject> self(icon);
        EffectPlacement::Move(*icon, to, seconds)
            .SetEase(host::Ease::InQuad)
            .OnComplete([self, first, landed] {
                if (self) host::Destroy(self.get());
                if (*first && landed) landed();
                *first = false;
            });
    }
}

host::GameObject* FindPath(host::GameObject& root, std::initializer_list<const char*> names) {
    host::GameObject* at = &root;
    for (const char* name : names) at = at ? at->transform.Find(name) : nullptr;
    return at;
}

/// While the lottery shows: keys and the d-pad move between its buttons (the level may have
/// turned them to the hero), and the hub counts coins on the popup's own counter of the
/// player's coins, to which the prizes fly: the top bar's label goes on showing the level's
/// coins.
class ChestsStage : public host::Behaviour {
public:
    host::Ref<host::Text> wallet;

    void OnEnable() override {
        host::InputManager::Main().uiNavigation = true;
        UIManager* hub = UIManager::Instance();
        if (!hub || !wallet) return;
        if (hub->txtCoin != wallet) levelCoins_ = hub->txtCoin;
        hub->txtCoin = wallet;
        if (hub->playerData) wallet->text = host::WithThousandsSeparators(hub->playerData->coin);
    }
    void OnDisable() override {
        UIManager* hub = UIManager::Instance();
        if (hub && wallet && hub->txtCoin == wallet) hub->txtCoin = levelCoins_;
    }

private:
    host::Ref<host::Text> levelCoins_;
};

/// The popup's counter of the player's coins ("Coins", its label "TxtCoin").
host::Text* Wallet(host::GameObject& panel) {
    host::GameObject* coins = Child(panel, "Coins");
    // Landscape right of the title plate; upright, where the plate leaves no room, right of
    // Continue.
    Place(coins, kCentre, kWalletAt, {300, 84});
    UiKit::Upright(coins, kUprightWalletAt);
    return UiKit::CoinCounter(*coins, kGold);
}

LoteryItem* BuildChest(host::GameObject& panel, host::GameObject& flights, host::GameObject& topBar,
                       host::GameObject& wallet, const std::shared_ptr<GameAssets>& assets,
                       int index) {
    const std::string number = std::to_string(index + 1);
    host::GameObject* slot = Child(panel, "Slot" + number);
    Place(slot, kCentre, {(index - (kChests - 1) / 2.0f) * kChestSpacing, -20}, {400, 560});
    UiKit::Upright(slot, {(index - (kChests - 1) / 2.0f) * kUprightSpacing, -20},
                   host::Vector2{kUprightSpacing - 20, 560});

    host::GameObject* chest = Child(*slot, "Chest" + number);
    Place(chest, kCentre, {0, 90}, kChestSize);
    host::GameObject* closed = Child(*chest, "Closed");
    closed->AddComponent<host::RectTransform>()->Stretch();
    Picture(closed, "UI/chests/chest_closed");
    host::GameObject* open = Child(*chest, "Open");
    open->AddComponent<host::RectTransform>()->Stretch();
    Picture(open, "UI/chests/chest_open");
    open->transform.localScale = {0, 0, 1};  // its rest look: the lid pops it in
    host::GameObject* mark = Child(*chest, "QuestionMark");
    Place(mark, kCentre, {0, 40}, {88, 88});
    Picture(mark, "UI/chests/question");

    auto* item = chest->AddComponent<LoteryItem>();
    item->loteryReward = assets->design.loteryReward;
    item->questionMark = mark;
    item->txtcoin = Amount(*chest, "CoinAmount", "UI/icons/coin", {0, 150}, kGold);
    item->txtheart = Amount(*chest, "HeartAmount", "UI/icons/heart", {0, 228}, kPink);
    auto* animator = chest->AddComponent<host::Animator>();
    animator->SetController(ChestController());
    item->animator = animator;
    animator->onEvent.Add([](const std::string& name) {
        if (name != "lid") return;
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlaySound(host::AudioClip::Load("chest_open"));
    });

    host::Ref<LoteryItem> self(item);
    item->btnOpen.emplace_back(AddButton(*slot, "BtnOpen", "purple", "Open", {0, -110}, [self] {
        if (self) self->OpenChest();
    }));

    host::Ref<host::GameObject> layer(&flights);
    host::GameObject* coinCounter = wallet.transform.Find("Icon");
    host::GameObject* heartCounter = FindPath(topBar, {"Heart", "Icon"});
    host::Ref<host::GameObject> coinTarget(coinCounter), heartTarget(heartCounter);
    auto* buzz = chest->AddComponent<Vibratable>();
    host::Ref<Vibratable> vibrate(buzz);
    item->rewardShown.Add([self, layer, coinTarget, heartTarget, vibrate](int coins, int hearts) {
        if (!self || !layer) return;
        auto landed = [vibrate] {
            if (vibrate) vibrate->Vibrate();
        };
        if (coins > 0 && self->txtcoin)
            Fly(*layer, "UI/icons/coin", kCoinsFlying,
                EffectPlacement::WorldPosition(*self->txtcoin->gameObject()->transform.parent()),
                coinTarget.get(), landed);
        if (hearts > 0 && self->txtheart)
            Fly(*layer, "UI/icons/heart", kHeartsFlying,
                EffectPlacement::WorldPosition(*self->txtheart->gameObject()->transform.parent()),
                heartTarget.get(), coins > 0 ? std::function<void()>() : landed);
    });
    return item;
}

}  // namespace

host::GameObject* BuildChestsPopup(host::GameObject& canvas, host::GameObject& topBar,
                                   const std::shared_ptr<GameAssets>& assets) {
    host::GameObject* popup = RewardPopup::Root(canvas, "PopupLotery");
    host::GameObject* panel = RewardPopup::Panel(*popup, "Lucky Chests", {0, -80}, kPanelSize);
    UiKit::Upright(panel, {0, -80}, kUprightPanel);

    // The prizes fly in a layer of their own, above the top bar they land on.
    host::GameObject* flights = Child(*popup, "Flights");
    flights->AddComponent<host::RectTransform>()->Stretch();
    auto* layer = flights->AddComponent<host::Canvas>();
    layer->sortingOrder = Scenery::kEffectsSortingOrder;
    layer->overrideSorting = true;

    host::Text* wallet = Wallet(*panel);
    auto* lottery = popup->AddComponent<UILotery>();
    for (int i = 0; i < kChests; ++i)
        lottery->loteryItems.emplace_back(BuildChest(
            *panel, *flights, topBar, *wallet->gameObject()->transform.parent(), assets, i));
    host::Ref<UILotery> self(lottery);
    AddButton(*panel, "BtnBack", "green", "Continue", {0, -kPanelSize.y / 2 + 80}, [self] {
        if (self) self->Back();
    });

    popup->AddComponent<ChestsStage>()->wallet = wallet;
    return popup;
}

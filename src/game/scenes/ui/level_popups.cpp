/*
 * Builds the popups, switches and heads-up widgets of a canvas and connects their buttons to the
 * components that act on them. The PopupKit helpers make the common frame (hidden root, titled
 * panel, buttons with a click sound), and the builders below fill it. A press reaches either a
 * component on the popup, through a checked Ref, or the UIManager hub, looked up at the moment of
 * the press. For a level, BuildLevelPopups returns its parts in LevelPopups, AddUIManager creates
 * the hub, and WireLevelPopups joins the two; the hub has no handle on those parts before that
 * last call.
 */
#include "game/scenes/ui/level_popups.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "common/events/typed_event_listeners.h"
#include "common/save_load/data_saver.h"
#include "game/game_assets.h"
#include "game/scenes/ui/chests_ui.h"
#include "game/scenes/ui/ui_kit.h"
#include "game/scenes/ui/wardrobe_ui.h"
#include "game_state/game_constant.h"
#include "host/audio/audio_clip.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/fit_inside.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "host/ui/toggle.h"
#include "level/button_sound.h"
#include "level_ui/ui_ads_unavailable.h"
#include "level_ui/ui_continue.h"
#include "level_ui/ui_manager.h"
#include "level_ui/ui_pause.h"
#include "level_ui/ui_setting.h"
#include "services/loading.h"
#include "services/ui_rating.h"

using Harlune::Common::SaveLoadSystem::DataSaver;

namespace {

// As an anchor this measures a child's position from the middle of its parent, so {0, -220} is 220
// units below the panel's centre.
constexpr host::Vector2 kCentre{0.5f, 0.5f};
const host::Color kTitle{0.30f, 0.16f, 0.02f, 1};  // dark on the yellow plate

using UiKit::Child;
using UiKit::Label;
using UiKit::Picture;
using UiKit::Place;
using UiKit::SlicedPicture;

}  // namespace

namespace PopupKit {

// The root covers the whole canvas and carries the backdrop; content goes on a Panel inside it.
// Because the root is inactive from the start, a builder can add a component to it and fill in its
// fields before that component wakes. Whoever opens the popup has to activate the root.
host::GameObject* PopupRoot(host::GameObject& canvas, const std::string& name) {
    host::GameObject* popup = Child(canvas, name);
    popup->SetActive(false);  // hidden before its components wake
    popup->AddComponent<host::RectTransform>()->Stretch();
    UiKit::Backdrop(*popup);
    return popup;
}

// The size is the landscape one; callers that need another shape on an upright screen call
// UiKit::Upright on the returned panel. Children are placed from the panel's centre, so a layout
// has to fit within half the size on either side.
host::GameObject* Panel(host::GameObject& popup, const std::string& title, host::Vector2 size) {
    host::GameObject* panel = Child(popup, "Panel");
    Place(panel, kCentre, {0, 0}, size);
    SlicedPicture(panel, "UI/panels/panel", true);
    panel->AddComponent<host::FitInside>();  // shown whole on a narrow or portrait screen
    UiKit::TitlePlate(*panel, title, kTitle);
    return panel;
}

// The position is taken from the parent's centre. Callers wanting another anchor change it on the
// returned button, as CloseButton does.
host::Button* AddButton(host::GameObject& parent, const std::string& name, const std::string& art,
                        host::Vector2 position, host::Vector2 size, std::function<void()> onClick) {
    host::GameObject* go = Child(parent, name);
    Place(go, kCentre, position, size);
    SlicedPicture(go, art, true);
    auto* click = go->AddComponent<ButtonSound>();
    click->soundfx = host::AudioClip::Load("click");
    auto* button = go->AddComponent<host::Button>();
    // The sound is registered ahead of the caller's action. The raw pointer is enough here because
    // the ButtonSound sits on the same object as the button that calls it.
    button->onClick.Add([click] { click->PlaySound(); });
    button->onClick.Add(std::move(onClick));
    return button;
}

// The colour is part of the art path, so "green" loads UI/panels/button_green and a new colour
// needs a picture of that name. The name must begin with a three-letter prefix, which is cut off
// to name the caption: "BtnHome" gives "TxtHome". A name shorter than three characters makes
// substr throw.
host::Button* TextButton(host::GameObject& parent, const std::string& name,
                         const std::string& colour, const std::string& caption,
                         host::Vector2 position, std::function<void()> onClick) {
    const host::Vector2 size{320, 112};
    host::Button* button =
        AddButton(parent, name, "UI/panels/button_" + colour, position, size, std::move(onClick));
    // Purple buttons keep their right side free: the caption moves 34 to the left and its box
    // narrows from 290 to 220 on the 320 wide button.
    const bool badge = colour == "purple";
    Label(*button->gameObject(), "Txt" + name.substr(3), caption, 46, {badge ? -34.0f : 0.0f, 0},
          {badge ? 220.0f : 290.0f, 90});
    return button;
}

host::Button* CloseButton(host::GameObject& panel, std::function<void()> onClick) {
    host::Button* close = AddButton(panel, "BtnClose", "UI/panels/button_round_red", {-24, -24},
                                    {104, 104}, std::move(onClick));
    auto* corner = close->gameObject()->GetComponent<host::RectTransform>();
    // AddButton has anchored the button to the panel's centre, so this has to come after it. The
    // {-24, -24} offset then counts from the top right corner and holds for each panel size,
    // upright ones included.
    corner->anchorMin = corner->anchorMax = {1, 1};
    host::GameObject* icon = Child(*close->gameObject(), "Icon");
    Place(icon, kCentre, {0, 0}, {64, 64});
    Picture(icon, "UI/icons/close");
    return close;
}

}  // namespace PopupKit

namespace {

using PopupKit::AddButton;
using PopupKit::CloseButton;
using PopupKit::Panel;
using PopupKit::PopupRoot;
using PopupKit::TextButton;

/// A round on/off switch showing icon or iconOff, captioned below.
host::Toggle* Switch(host::GameObject& parent, const std::string& name, const std::string& icon,
                     const std::string& caption, host::Vector2 position,
                     std::optional<host::Vector2> upright, std::function<void(bool)> onChange) {
    // The name follows the same prefix rule as TextButton: "TglMusic" gets a caption called
    // "TxtMusic". The icon name must have a partner ending in "_off", so "music" also needs
    // UI/icons/music_off.
    host::GameObject* go = Child(parent, name);
    Place(go, kCentre, position, {160, 160});
    Picture(go, "UI/panels/button_round_blue", true);
    auto* click = go->AddComponent<ButtonSound>();
    click->soundfx = host::AudioClip::Load("click");
    auto* toggle = go->AddComponent<host::Toggle>();
    host::GameObject* on = Child(*go, "On");
    Place(on, kCentre, {0, 0}, {104, 104});
    Picture(on, "UI/icons/" + icon);
    host::GameObject* off = Child(*go, "Off");
    Place(off, kCentre, {0, 0}, {104, 104});
    Picture(off, "UI/icons/" + icon + "_off");
    toggle->graphic = on;
    toggle->offGraphic = off;
    // Set silently and before the listeners are added, so building a switch neither clicks nor
    // reports a change to its owner.
    toggle->SetIsOnWithoutNotify(true);
    toggle->onValueChanged.Add([click](bool) { click->PlaySound(); });
    toggle->onValueChanged.Add(std::move(onChange));
    // Below the ring the switch wears when selected.
    constexpr float kCaptionBelow = 128;
    // The caption is a sibling of the switch, not its child, so it does not follow when the switch
    // moves. The switch reaches 80 below its centre and the 60 high caption starts at 128 - 30 =
    // 98, which leaves a gap of 18.
    host::Text* label = Label(parent, "Txt" + name.substr(3), caption, 38,
                              {position.x, position.y - kCaptionBelow}, {240, 60});
    // Both objects need their own upright position, or the caption would stay behind at its
    // landscape place.
    if (upright) {
        UiKit::Upright(go, *upright);
        UiKit::Upright(label->gameObject(), {upright->x, upright->y - kCaptionBelow});
    }
    return toggle;
}

// Each owner gets a DataSaver on its own object, all set up with the same settings and provider
// from the assets.
DataSaver* AddSaver(host::GameObject& go, const GameAssets& assets) {
    auto* saver = go.AddComponent<DataSaver>();
    saver->settings = assets.jsonSettings;
    saver->provider = assets.prefsProvider;
    return saver;
}

/// The three switches in a row, spacing apart, y = the row's centre in the panel (uprightY
/// while the screen is upright, when given).
void AddSwitches(host::GameObject& panel, SettingSwitches& owner,
                 const std::shared_ptr<GameAssets>& assets, float y,
                 std::optional<float> uprightY = std::nullopt, float spacing = 260) {
    // Without an uprightY this gives no upright position, and Switch then leaves its landscape
    // placement alone in both orientations.
    auto at = [&](float x) -> std::optional<host::Vector2> {
        if (!uprightY) return std::nullopt;
        return host::Vector2{x, *uprightY};
    };
    owner.settingData = assets->settingData;
    owner.dataSaver = AddSaver(*owner.gameObject(), *assets);
    // The callbacks hold a Ref and test it on each change, so they do nothing once the owner is
    // gone.
    host::Ref<SettingSwitches> self(&owner);
    owner.music =
        Switch(panel, "TglMusic", "music", "Music", {-spacing, y}, at(-spacing), [self](bool on) {
            if (self) self->ChangeValueMusic(on);
        });
    owner.sound = Switch(panel, "TglSound", "sound", "Sound", {0, y}, at(0), [self](bool on) {
        if (self) self->ChangeValueSound(on);
    });
    owner.vibration = Switch(panel, "TglVibration", "vibration", "Vibration", {spacing, y},
                             at(spacing), [self](bool on) {
                                 if (self) self->ChangeValueVibration(on);
                             });
}

// The hub is fetched on each call instead of being captured, so popups can be built before
// AddUIManager runs. With no hub the press does nothing. The call runs at once, so passing a
// temporary lambda is fine.
void WithHub(const std::function<void(UIManager&)>& call) {
    if (UIManager* hub = UIManager::Instance()) call(*hub);
}

// The pause button belongs to the canvas, while the hero's icon and the key belong to the top bar
// and move with it.
void BuildHud(host::GameObject& canvas, host::GameObject& topBar, LevelPopups& out) {
    host::GameObject* pause = Child(canvas, "BtnPause");
    Place(pause, {1, 1}, {-32, -16}, {112, 112}, {1, 1});
    // Upright the bar's counters reach the right edge: the pause button goes under them.
    UiKit::Upright(pause, {-32, -152});
    Picture(pause, "UI/panels/button_round_blue", true);
    auto* click = pause->AddComponent<ButtonSound>();
    click->soundfx = host::AudioClip::Load("click");
    out.btnPause = pause->AddComponent<host::Button>();
    // It shares the screen with the hero's keys: arrows must never land on it.
    out.btnPause->navigable = false;
    out.btnPause->onClick.Add([click] { click->PlaySound(); });
    out.btnPause->onClick.Add([] { WithHub([](UIManager& hub) { hub.PopupPause(true); }); });
    host::GameObject* icon = Child(*pause, "Icon");
    Place(icon, kCentre, {0, 0}, {72, 72});
    Picture(icon, "UI/icons/pause");

    // After the three counters (300 wide, 30 apart) of the bar; upright, where they fill the
    // bar, under its first counter.
    host::GameObject* head = Child(topBar, "IconPlayer");
    // Three counters take 3 * (300 + 30) = 990, and the left-hand pivot makes x the icon's left
    // edge.
    Place(head, {0, 0.5f}, {990, 0}, {96, 96}, {0, 0.5f});
    UiKit::Upright(head, {0, -124});
    Picture(head, "UI/panels/button_round_purple");
    host::GameObject* face = Child(*head, "Head");
    Place(face, kCentre, {0, 0}, {80, 80});
    out.iconPlayer = Picture(face, "");
    out.objKey = Child(topBar, "ObjKey");
    // The icon ends at 990 + 96 = 1086, so the key starts 24 after it. Upright the same gap comes
    // from 120 - 96.
    Place(out.objKey, {0, 0.5f}, {1110, 0}, {80, 80}, {0, 0.5f});
    UiKit::Upright(out.objKey, {120, -124});
    // Its own flat picture: the pickup's halo and sparkles are for finding it in the level.
    Picture(out.objKey, "UI/icons/key");
    out.objKey->SetActive(false);
}

void BuildPause(host::GameObject& canvas, const std::shared_ptr<GameAssets>& assets,
                LevelPopups& out) {
    const host::Vector2 size{1160, 720};
    out.objPause = PopupRoot(canvas, "PopupPause");
    host::GameObject* panel = Panel(*out.objPause, "Paused", size);
    // Upright the three buttons stand in a column under the switches.
    UiKit::Upright(panel, {0, 0}, host::Vector2{960, 980});
    // UIPause also serves as the owner of the three switches, so AddSwitches fills in its setting
    // data and saver.
    out.pause = out.objPause->AddComponent<UIPause>();
    out.pause->levelConfig = assets->design.levels;
    out.pause->playerData = assets->playerData;
    // The last two numbers are y and uprightY, not the spacing, which stays at its default of 260:
    // the row sits at 90 in landscape and at 200 upright.
    AddSwitches(*panel, *out.pause, assets, 90, 200);
    host::Ref<UIPause> pause(out.pause);
    // Three 320 wide buttons 370 apart leave gaps of 50, and the outer edges at 370 + 160 = 530
    // stay inside the panel's half width of 580.
    host::Button* home = TextButton(*panel, "BtnHome", "blue", "Menu", {-370, -220}, [pause] {
        if (pause) pause->BackToMainMenu();
    });
    host::Button* replay = TextButton(*panel, "BtnReplay", "green", "Replay", {0, -220}, [pause] {
        if (pause) pause->Replay();
    });
    host::Button* skip = TextButton(*panel, "BtnSkip", "purple", "Skip", {370, -220}, [pause] {
        if (pause) pause->SkipLevel();
    });
    // Upright the column reads in the row's order, top down.
    UiKit::Upright(home->gameObject(), {0, -80});
    // Steps of 140 between 112 high buttons leave 28 between them, and the lowest edge, 360 + 56 =
    // 416, stays within the upright panel's half height of 490.
    UiKit::Upright(replay->gameObject(), {0, -220});
    UiKit::Upright(skip->gameObject(), {0, -360});
    // Closes through the same hub method that the pause button opens with, so UIManager handles
    // both directions.
    CloseButton(*panel, [] { WithHub([](UIManager& hub) { hub.PopupPause(false); }); });
}

// This popup gets no close button: the player leaves it by Replay or Revive, both handled by
// UIContinue.
void BuildContinue(host::GameObject& canvas, LevelPopups& out) {
    out.objContinue = PopupRoot(canvas, "PopupContinue");
    host::GameObject* panel = Panel(*out.objContinue, "Game Over", {960, 600});
    Label(*panel, "TxtMessage", "Out of hearts!", 56, {0, 90}, {820, 80});
    Label(*panel, "TxtHint", "Watch a video to go on from the checkpoint", 36, {0, 10}, {860, 60});
    out.continuePopup = out.objContinue->AddComponent<UIContinue>();
    host::Ref<UIContinue> popup(out.continuePopup);
    TextButton(*panel, "BtnReplay", "blue", "Replay", {-200, -170}, [popup] {
        if (popup) popup->Replay();
    });
    TextButton(*panel, "BtnRevive", "purple", "Revive", {200, -170}, [popup] {
        if (popup) popup->Revive();
    });
}

}  // namespace

// Not built on PopupRoot: it is a small strip with no backdrop, so it does not cover the rest of
// the screen.
host::GameObject* BuildAdsUnavailableNotice(host::GameObject& canvas) {
    host::GameObject* notice = Child(canvas, "UIAdsUnavailable");
    notice->SetActive(false);
    // Low in the middle: below every popup's panel and between the touch controls.
    Place(notice, {0.5f, 0}, {0, 36}, {760, 128}, {0.5f, 0});
    SlicedPicture(notice, "UI/panels/panel");
    host::GameObject* badge = Child(*notice, "Video");
    Place(badge, {0, 0.5f}, {36, 0}, {72, 72}, {0, 0.5f});
    Picture(badge, "UI/icons/video_badge");
    Label(*notice, "TxtMessage", "No video available now", 44, {44, 0}, {600, 80});
    auto* component = notice->AddComponent<UIAdsUnavailable>();
    host::Ref<host::GameObject> self(notice);
    // UIAdsUnavailable reports through hideFeedback, and this callback is what deactivates the
    // notice.
    component->hideFeedback.Add([self] {
        if (self) self->SetActive(false);
    });
    return notice;
}

host::GameObject* BuildRatingPopup(host::GameObject& canvas) {
    host::GameObject* popup = PopupRoot(canvas, "PopupRating");
    const host::Vector2 size{960, 560};
    host::GameObject* panel = Panel(*popup, "Enjoying it?", size);
    Label(*panel, "TxtMessage", "Tell others with five stars in the store", 44, {0, 60}, {860, 80});
    auto* rating = popup->AddComponent<UIRating>();
    host::Ref<UIRating> answer(rating);
    // "Later" is answered by RateOneTofour and "5 Stars" by RateFiveStar, both on the popup's own
    // component; only the close button goes through the hub.
    TextButton(*panel, "BtnLater", "blue", "Later", {-200, -140}, [answer] {
        if (answer) answer->RateOneTofour();
    });
    TextButton(*panel, "BtnRate", "green", "5 Stars", {200, -140}, [answer] {
        if (answer) answer->RateFiveStar();
    });
    CloseButton(*panel, [] { WithHub([](UIManager& hub) { hub.UIRating(false); }); });
    return popup;
}

LevelPopups BuildLevelPopups(host::GameObject& canvas, host::GameObject& topBar,
                             const std::shared_ptr<GameAssets>& assets) {
    LevelPopups out;
    BuildHud(canvas, topBar, out);
    BuildPause(canvas, assets, out);
    BuildContinue(canvas, out);
    out.objSkinReward = BuildSkinRewardPopup(canvas, assets);
    out.objLotery = BuildChestsPopup(canvas, topBar, assets);
    out.adsUnavailable = BuildAdsUnavailableNotice(canvas);
    // Found even though the notice is inactive, since BuildAdsUnavailableNotice has just added it
    // to this very object.
    out.adsUnavailableNotice = out.adsUnavailable->GetComponent<UIAdsUnavailable>();
    return out;
}

host::GameObject* BuildSettingPopup(host::GameObject& canvas,
                                    const std::shared_ptr<GameAssets>& assets) {
    // Centred, and narrow enough that on a 16:9 screen its close button stops short of the
    // menu's right-hand column ("+2 hearts" starts 404 units right of the centre).
    const host::Vector2 size{720, 480};
    host::GameObject* popup = PopupRoot(canvas, "PopupSetting");
    host::GameObject* panel = Panel(*popup, "Settings", size);
    // Upright, between the hero's arrows and the buttons under him.
    UiKit::Upright(panel, {0, -80});
    auto* setting = popup->AddComponent<Setting>();
    // With no uprightY the row keeps its place in the panel. The spacing of 220 matters: the 240
    // wide outer captions end at 220 + 120 = 340, inside the half width of 360, where the default
    // 260 would reach 380.
    AddSwitches(*panel, *setting, assets, 10, std::nullopt, 220);
    // The button's right edge lies 360 - 24 + 52 = 388 from the centre, 16 short of the menu
    // column at 404. Widening the panel by more than 32 would use that up.
    CloseButton(*panel, [] { WithHub([](UIManager& hub) { hub.PopupSetting(false); }); });
    return popup;
}

UIManager* AddUIManager(host::GameObject& canvas, host::GameObject& topBar,
                        const std::shared_ptr<GameAssets>& assets,
                        std::shared_ptr<Harlune::Common::EventsSystem::IntegerEvent> coinChannel) {
    host::GameObject* go = Child(canvas, "UIManager");
    auto* hub = go->AddComponent<UIManager>();
    hub->playerData = assets->playerData;
    hub->dataSaver = AddSaver(*go, *assets);
    hub->costumes = assets->realTimeCostumeData;
    hub->loteryConfig = assets->design.loteryConfig;
    hub->realTimeNewSkin = assets->newSkin;
    hub->realTimeSelectSkin = assets->selectedSkin;
    // Looks up a counter by name and then the label inside it, such as Coin and then TxtCoin. If
    // either is absent the result is null and the hub's field is null too, so renaming a part of
    // the top bar silently disconnects it.
    auto text = [&topBar](const char* counter, const char* label) -> host::Text* {
        host::GameObject* panel = topBar.transform.Find(counter);
        host::GameObject* found = panel ? panel->transform.Find(label) : nullptr;
        return found ? found->GetComponent<host::Text>() : nullptr;
    };
    hub->txtCoin = text("Coin", "TxtCoin");
    hub->txtHealth = text("Heart", "TxtHeart");
    hub->txtLevel = text("Level", "TxtLevel");
    // Only a bar with a canvas of its own can be drawn above the popups.
    hub->topbarCanvas = topBar.GetComponent<host::Canvas>();
    // The channel is optional. Without one no listener is added, and coin changes do not reach the
    // hub by this route.
    if (coinChannel) {
        auto* listener = go->AddComponent<Harlune::Common::EventsSystem::IntegerEventListener>(
            std::move(coinChannel));
        host::Ref<UIManager> self(hub);
        listener->responseEvent.Add([self](int coins) {
            if (self) self->CoinUpdate(coins);
        });
    }
    return hub;
}

// Hands over the objects the hub shows, hides or updates. The pause, continuePopup and
// adsUnavailableNotice components are not passed on and remain available to the caller in
// LevelPopups.
void WireLevelPopups(UIManager& hub, const LevelPopups& popups) {
    hub.btnPause = popups.btnPause;
    hub.iconPlayer = popups.iconPlayer;
    hub.objKey = popups.objKey;
    hub.objPause = popups.objPause;
    hub.objContinue = popups.objContinue;
    // Despite sharing its name with the component type, this field takes the notice's object.
    hub.UIAdsUnavailable = popups.adsUnavailable;
    hub.objSkinReward = popups.objSkinReward;
    hub.objLotery = popups.objLotery;
}

#include "game/scenes/ui/gifts_ui.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "common/save_load/data_saver.h"
#include "game/game_assets.h"
#include "game/scenes/ui/reward_popup.h"
#include "game/scenes/ui/ui_kit.h"
#include "host/audio/audio_clip.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/scene.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/rect_transform.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "level/sound_manager.h"
#include "level_ui/ui_manager.h"
#include "menus/popup_effect.h"
#include "rewards/gift_item.h"
#include "rewards/ui_gifts.h"

namespace {

using UiKit::Child;
using UiKit::kCentre;
using UiKit::Label;
using UiKit::Picture;
using UiKit::Place;
using UiKit::SlicedPicture;

const host::Color kInk{0.17f, 0.18f, 0.26f, 1};
const host::Color kSoft{0.82f, 0.85f, 0.95f, 1};

// The board as a 16:9 screen shows it. Landscape it spans the safe area bar kEdgeMargin on
// either side, whatever the screen's width: every menu button it dims (the side column 56
// from the left edge, Play 96 from the right) then lies wholly under it.
constexpr host::Vector2 kPanelSize{1840, 780};
constexpr float kEdgeMargin = 40;
constexpr host::Vector2 kCardSize{300, 540};
constexpr float kCardSpacing = 340;
constexpr float kWidestCardSpacing = 420;  // a wider board spreads its cards up to this
constexpr int kUprightPerRow = 3;
constexpr float kCardRowStep = 580;
constexpr host::Vector2 kUprightPanel{1020, 1360};

using RewardPopup::Button;

/// Lays the cards out in a centred row, in their order, and says so when no gift is left.
class CardRow : public host::Behaviour {
public:
    host::Ref<host::GameObject> emptyNote;

    void LateUpdate() override {
        host::Transform& row = gameObject()->transform;
        int shown = 0;
        for (int i = 0; i < row.childCount(); ++i) shown += row.GetChild(i)->activeSelf();
        // Upright, rows of three (the last row centred), top down.
        const bool upright = host::UiLayout::IsPortrait();
        const int perRow = upright ? kUprightPerRow : std::max(shown, 1);
        const int rows = (shown + perRow - 1) / perRow;
        // One row across a wide board spreads over its width.
        float spacing = kCardSpacing;
        if (!upright && perRow > 1) {
            const float width = host::UiLayout::ResolveRect(*gameObject()).width;
            spacing = std::clamp((width - kCardSize.x) / static_cast<float>(perRow - 1),
                                 kCardSpacing, kWidestCardSpacing);
        }
        int at = 0;
        for (int i = 0; i < row.childCount(); ++i) {
            host::GameObject* card = row.GetChild(i);
            if (!card->activeSelf()) continue;
            const int r = at / perRow;
            const int inRow = std::min(perRow, shown - r * perRow);
            const float x = (static_cast<float>(at % perRow) - (inRow - 1) / 2.0f) * spacing;
            const float y = ((rows - 1) / 2.0f - static_cast<float>(r)) * kCardRowStep;
            if (auto* rect = card->GetComponent<host::RectTransform>())
                rect->anchoredPosition = {x, y};
            ++at;
        }
        if (emptyNote) emptyNote->SetActive(shown == 0);
    }
};

/// One card: the skin's picture and name, a premium ribbon, the progress bar with "n/need",
/// and the watch and take buttons in the same place (one shows at a time).
void BuildCard(host::GameObject& card, const std::shared_ptr<GameAssets>& assets) {
    Place(&card, kCentre, {0, 0}, kCardSize);
    SlicedPicture(&card, "UI/gifts/card");
    auto* item = card.AddComponent<GiftItem>();
    item->playerData = assets->playerData;

    host::GameObject* border = Child(card, "BoderYellow");
    border->AddComponent<host::RectTransform>()->Stretch();
    SlicedPicture(border, "UI/gifts/border_yellow");
    item->boderYellow = border;

    host::GameObject* preview = Child(card, "Preview");
    Place(preview, kCentre, {0, 120}, {220, 220});
    item->imgPreview = Picture(preview, "");
    item->txtName = Label(card, "TxtName", "", 38, {0, -14}, {280, 56});

    host::GameObject* ribbon = Child(card, "Premium");
    Place(ribbon, kCentre, {0, kCardSize.y / 2 - 8}, {240, 56});
    Picture(ribbon, "UI/gifts/ribbon_premium");
    Label(*ribbon, "TxtPremium", "PREMIUM", 28, {0, 2}, {140, 44});
    item->premiumBadge = ribbon;

    host::GameObject* bar = Child(card, "Progress");
    Place(bar, kCentre, {0, -74}, {240, 36});
    Picture(bar, "UI/panels/bar_back");
    host::GameObject* fill = Child(*bar, "Fill");
    fill->AddComponent<host::RectTransform>()->Stretch();
    host::Image* fillImage = Picture(fill, "UI/panels/bar_fill");
    fillImage->type = host::Image::Type::Filled;
    auto* slider = bar->AddComponent<host::Slider>();
    slider->interactable = false;
    slider->navigable = false;
    slider->fillImage = fillImage;
    item->slider = slider;
    // Clear of the watch button's focus ring.
    item->txtPrecenAds = Label(card, "TxtPrecenAds", "", 36, {0, -118}, {240, 50});
    item->txtPrecenAds->color = kSoft;

    host::Ref<GiftItem> self(item);
    host::Button* watch =
        Button(card, "BtnWatchAds", "UI/panels/button_purple", {0, -212}, {260, 104}, [self] {
            if (self) self->WatchAds();
        });
    Label(*watch->gameObject(), "TxtWatch", "Watch", 42, {-30, 0}, {180, 80});
    item->btnWatchAds = watch;
    host::Button* take =
        Button(card, "BtnUnLock", "UI/gifts/button_yellow", {0, -212}, {260, 104}, [self] {
            if (self) self->OnClickUnlock();
        });
    item->txtUnlock =
        Label(*take->gameObject(), "TxtUnlock", GiftItem::kTakeText, 42, {0, 2}, {230, 80});
    item->txtUnlock->color = kInk;
    item->btnUnLock = take;
    item->sprYellow = host::Resources::Load<host::Sprite>("UI/gifts/button_yellow");
    item->sprGray = host::Resources::Load<host::Sprite>("UI/gifts/button_gray");
}

}  // namespace

host::GameObject* BuildGiftsPopup(host::GameObject& canvas,
                                  const std::shared_ptr<GameAssets>& assets) {
    host::GameObject* popup = RewardPopup::Root(canvas, "PopupGift");
    host::GameObject* panel = RewardPopup::Panel(*popup, "Gifts", {0, -50}, kPanelSize);
    // Upright, its close button below the menu's settings button.
    UiKit::Upright(panel, {0, -150}, kUprightPanel);
    UiKit::SpanAcross(panel, kEdgeMargin);
    host::Text* hint = Label(*panel, "TxtHint", "Watch videos to fill a bar, then take that skin",
                             36, {0, 296}, {1400, 56});
    hint->color = kSoft;
    // Upright the hint spans the board: it keeps as much room above the first row's premium
    // ribbon as below the title plate, and the rows keep as much above the board's edge.
    UiKit::Upright(hint->gameObject(), {0, 558}, host::Vector2{960, 56});

    host::GameObject* cards = Child(*panel, "Cards");
    Place(cards, kCentre, {0, -30}, {kPanelSize.x - 80, kCardSize.y});
    UiKit::Upright(cards, {0, -80}, host::Vector2{kUprightPanel.x - 20, 2 * kCardRowStep});
    UiKit::SpanAcross(cards, 40);
    auto* row = cards->AddComponent<CardRow>();
    host::Text* empty =
        Label(*panel, "TxtAllTaken", "Every gift is yours!", 56, {0, -30}, {1200, 90});
    empty->gameObject()->SetActive(false);
    row->emptyNote = empty->gameObject();

    // The dim stays as it is: fading it in would end fully opaque and hide the menu.
    auto* zoom = panel->AddComponent<PopupEffect>();
    zoom->effectType = EffectType::Zoom;
    zoom->start = {0, 0, 0};
    zoom->end = {1, 1, 1};
    host::Ref<host::GameObject> self(popup);
    zoom->feedBack.Add([self] {
        if (UIManager* hub = UIManager::Instance())
            hub->PopupGift(false);
        else if (self)
            self->SetActive(false);
    });
    host::Ref<PopupEffect> closing(zoom);
    host::Button* close =
        Button(*panel, "BtnClose", "UI/panels/button_round_red", {-24, -24}, {104, 104}, [closing] {
            if (closing) closing->ClosePopup();
        });
    // On the panel's corner, whatever its shape.
    auto* corner = close->gameObject()->GetComponent<host::RectTransform>();
    corner->anchorMin = corner->anchorMax = {1, 1};
    host::GameObject* icon = Child(*close->gameObject(), "Icon");
    Place(icon, kCentre, {0, 0}, {64, 64});
    Picture(icon, "UI/icons/close");

    // Made last, on the popup: each opening (OnEnable) reads the saved set and shows it.
    auto* gifts = popup->AddComponent<UIGifts>();
    gifts->costumes = assets->realTimeCostumeData;
    auto* saver = popup->AddComponent<Harlune::Common::SaveLoadSystem::DataSaver>();
    saver->settings = assets->jsonSettings;
    saver->provider = assets->prefsProvider;
    auto* loader = popup->AddComponent<Harlune::Common::SaveLoadSystem::DataLoader>();
    loader->settings = assets->jsonSettings;
    loader->provider = assets->prefsProvider;
    gifts->dataSaver = saver;
    gifts->dataLoader = loader;
    gifts->parent = cards;
    gifts->giftItem = std::make_shared<host::Prefab>(
        "GiftItem", [assets](host::GameObject& card) { BuildCard(card, assets); });
    return popup;
}

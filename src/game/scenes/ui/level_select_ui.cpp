#include "game/scenes/ui/level_select_ui.h"

#include <functional>
#include <string>
#include <utility>

#include "game/game_assets.h"
#include "game/scenes/ui/ui_kit.h"
#include "host/audio/audio_clip.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/ui/button.h"
#include "host/ui/fit_inside.h"
#include "host/ui/image.h"
#include "host/ui/list_view.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "level/button_sound.h"
#include "level_ui/ui_manager.h"
#include "menus/level_item.h"
#include "menus/level_tab.h"
#include "menus/popup_effect.h"
#include "menus/select_level.h"

namespace {

using UiKit::Child;
using UiKit::kCentre;
using UiKit::Label;
using UiKit::Picture;
using UiKit::Place;
using UiKit::SlicedPicture;

// The panel fills most of a 16:9 screen below the top bar (its title plate clear of the
// bar); a page is five columns of two rows of 200-unit tiles, the list's viewport exactly
// one page wide.
constexpr host::Vector2 kPanelSize{1500, 780};
constexpr float kEdgeMargin = 40;  // landscape, between the panel and the screen's sides
constexpr host::Vector2 kViewportSize{1250, 520};
constexpr float kViewportY = 0;
constexpr int kColumns = 5;
constexpr int kRows = 2;
constexpr float kTile = 200;
// Upright a page is two columns of three rows: the twelve levels fill two pages, read left
// to right and down, and the pages lie side by side in the narrower viewport.
constexpr int kUprightColumns = 2;
constexpr int kUprightRows = 3;
constexpr host::Vector2 kUprightCell{280, 260};
constexpr host::Vector2 kUprightViewport{kUprightColumns * kUprightCell.x,
                                         kUprightRows* kUprightCell.y};
constexpr host::Vector2 kUprightPanel{1000, 1160};
constexpr float kUprightPanelY = -20;  // its top (the close button) below the settings button
const host::Color kTitle{0.30f, 0.16f, 0.02f, 1};  // dark on the yellow plate
const std::string kArt = "UI/level_select/";

host::Button* ClickButton(host::GameObject& go, std::function<void()> onClick) {
    auto* click = go.AddComponent<ButtonSound>();
    click->soundfx = host::AudioClip::Load("click");
    auto* button = go.AddComponent<host::Button>();
    button->onClick.Add([click] { click->PlaySound(); });
    button->onClick.Add(std::move(onClick));
    return button;
}

/// A round button with an icon, centred at position in parent.
host::Button* RoundButton(host::GameObject& parent, const std::string& name,
                          const std::string& colour, const std::string& icon,
                          host::Vector2 position, float size, std::function<void()> onClick) {
    host::GameObject* go = Child(parent, name);
    Place(go, kCentre, position, {size, size});
    Picture(go, "UI/panels/button_round_" + colour, true);
    host::GameObject* picture = Child(*go, "Icon");
    Place(picture, kCentre, {0, 0}, {size * 0.6f, size * 0.6f});
    Picture(picture, icon);
    return ClickButton(*go, std::move(onClick));
}

/// A layer of a level button, over its whole tile (or larger, for the glow).
host::GameObject* Layer(host::GameObject& button, const std::string& name, const std::string& art,
                        float size) {
    host::GameObject* go = Child(button, name);
    Place(go, kCentre, {0, 0}, {size, size});
    Picture(go, art.empty() ? "" : kArt + art);
    return go;
}

/// One level button: a slot that catches the taps, the glow of an unlocked level behind
/// the level's picture (or number), a lock over a locked one, a frame on the current one.
LevelItem* LevelButton(host::GameObject& page, int slot,
                       const std::shared_ptr<GameAssets>& assets) {
    const int column = slot % kColumns, row = slot / kColumns;
    const float cellWidth = kViewportSize.x / kColumns, cellHeight = kViewportSize.y / kRows;
    host::GameObject* go = Child(page, "BtnLevel");
    Place(go, {0, 1}, {cellWidth * (column + 0.5f), -cellHeight * (row + 0.5f)}, {kTile, kTile});
    // Upright the page's first six buttons stand in its own grid (the rest stay hidden).
    UiKit::Upright(go, {kUprightCell.x * (slot % kUprightColumns + 0.5f),
                        -kUprightCell.y * (slot / kUprightColumns + 0.5f)});
    host::Image* slotImage = Picture(go, kArt + "slot", true);
    auto* item = go->AddComponent<LevelItem>();
    item->playerData = assets->playerData;
    item->blurUnlock = Layer(*go, "Glow", "glow", kTile * 1.24f);
    host::GameObject* icon = Layer(*go, "Icon", "", kTile * 0.9f);
    item->icon = icon->GetComponent<host::Image>();
    item->textLevel = Label(*go, "TxtLevel", "", 84, {0, 0}, {kTile, kTile * 0.6f});
    item->lockedLook = Layer(*go, "Locked", "locked", kTile);
    item->currentLook = Layer(*go, "Current", "current", kTile * 1.12f);
    host::Ref<LevelItem> self(item);
    host::Button* button = ClickButton(*go, [self] {
        if (self) self->OnSelectLevel();
    });
    button->targetGraphic = slotImage;
    return item;
}

void OpenPopup(host::GameObject* popup, bool open) {
    if (UIManager* hub = UIManager::Instance())
        hub->PopupSelectLevel(open);
    else if (popup)
        popup->SetActive(open);
}

}  // namespace

host::GameObject* BuildLevelSelectUi(host::GameObject& canvas,
                                     const std::shared_ptr<GameAssets>& assets,
                                     host::Button* opener) {
    host::GameObject* popup = Child(canvas, "PopupSelectLevel");
    popup->SetActive(false);  // hidden before its components wake
    popup->AddComponent<host::RectTransform>()->Stretch();
    UiKit::Backdrop(*popup);
    auto* selectLevel = popup->AddComponent<SelectLevel>();
    selectLevel->levelConfig = assets->design.levels;
    selectLevel->playerData = assets->playerData;

    host::GameObject* panel = Child(*popup, "Panel");
    Place(panel, kCentre, {0, -40}, kPanelSize);
    UiKit::Upright(panel, {0, kUprightPanelY}, kUprightPanel);
    // Landscape as wide as the screen (its pages stay centred), so no menu button shows half
    // beside it.
    UiKit::SpanAcross(panel, kEdgeMargin);
    SlicedPicture(panel, "UI/panels/panel", true);
    panel->AddComponent<host::FitInside>();  // shown whole on a narrow or portrait screen
    UiKit::TitlePlate(*panel, "Levels", kTitle);

    // Progress, top left: the flag and "unlocked/count".
    host::GameObject* progress = Child(*panel, "Progress");
    Place(progress, {0, 1}, {60, -70}, {300, 80}, {0, 0.5f});
    // Upright the title plate spans most of the panel's top: the progress goes to its foot.
    UiKit::Upright(progress, {60, -kUprightPanel.y + 70});
    Place(Child(*progress, "Icon"), {0, 0.5f}, {0, 0}, {64, 64}, {0, 0.5f});
    Picture(progress->transform.Find("Icon"), "UI/icons/level_flag");
    selectLevel->txtLevel = Label(*progress, "TxtLevel", "", 52, {40, 0}, {220, 76});
    selectLevel->txtLevel->alignment = host::TextAlignment::Left;

    host::GameObject* viewport = Child(*panel, "ListLevels");
    Place(viewport, kCentre, {0, kViewportY}, kViewportSize);
    UiKit::Upright(viewport, {0, kViewportY}, kUprightViewport);
    // Clear, but it catches drags that start between the buttons.
    Picture(viewport, "", true)->color = {0, 0, 0, 0};
    auto* list = viewport->AddComponent<host::ListView>();
    list->settings.axis = host::ListAxis::Horizontal;
    list->settings.snapping = true;
    list->settings.itemSize = 0;  // a page as wide as the viewport, either way up
    selectLevel->listView = list;
    selectLevel->uprightLevelsPerPage = kUprightColumns * kUprightRows;
    selectLevel->levelTab =
        std::make_shared<host::Prefab>("LevelTab", [assets](host::GameObject& page) {
            page.AddComponent<host::RectTransform>();
            auto* tab = page.AddComponent<LevelTab>();
            for (int slot = 0; slot < kColumns * kRows; ++slot)
                tab->levelItems.push_back(LevelButton(page, slot, assets));
        });

    host::Ref<SelectLevel> pages(selectLevel);
    const float arrowX = kViewportSize.x / 2 + (kPanelSize.x - kViewportSize.x) / 4;
    selectLevel->btnPrevPage = RoundButton(*panel, "BtnPrevPage", "blue", "UI/icons/arrow_left",
                                           {-arrowX, kViewportY}, 112, [pages] {
                                               if (pages) pages->PreviousPage();
                                           });
    selectLevel->btnNextPage = RoundButton(*panel, "BtnNextPage", "blue", "UI/icons/arrow_right",
                                           {arrowX, kViewportY}, 112, [pages] {
                                               if (pages) pages->NextPage();
                                           });
    host::GameObject* dots = Child(*panel, "Dots");
    Place(dots, kCentre, {0, kViewportY - kViewportSize.y / 2 - 50}, {600, 40});
    const float uprightArrowX = kUprightViewport.x / 2 + 110;
    UiKit::Upright(selectLevel->btnPrevPage->gameObject(), {-uprightArrowX, kViewportY});
    UiKit::Upright(selectLevel->btnNextPage->gameObject(), {uprightArrowX, kViewportY});
    UiKit::Upright(dots, {0, kViewportY - kUprightViewport.y / 2 - 50});
    selectLevel->dots = dots;
    selectLevel->dotOn = host::Resources::Load<host::Sprite>(kArt + "dot_on");
    selectLevel->dotOff = host::Resources::Load<host::Sprite>(kArt + "dot_off");

    // The panel zooms in as it opens and out before it hides.
    auto* zoom = panel->AddComponent<PopupEffect>();
    zoom->effectType = EffectType::Zoom;
    zoom->start = {0, 0, 0};
    zoom->end = {1, 1, 1};
    zoom->duration = 0.3f;
    host::Ref<host::GameObject> self(popup);
    zoom->feedBack.Add([self] { OpenPopup(self.get(), false); });
    host::Ref<PopupEffect> closing(zoom);
    host::Button* close =
        RoundButton(*panel, "BtnClose", "red", "UI/icons/close",
                    {kPanelSize.x / 2 - 24, kPanelSize.y / 2 - 24}, 104, [closing] {
                        if (closing) closing->ClosePopup();
                    });
    UiKit::Upright(close->gameObject(), {kUprightPanel.x / 2 - 24, kUprightPanel.y / 2 - 24});
    // Landscape on the corner of the panel, which spans the screen.
    auto* corner = close->gameObject()->GetComponent<host::RectTransform>();
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->anchoredPosition = {-24, -24};

    if (opener)
        opener->onClick.Add([self] {
            if (self && !self->activeSelf()) OpenPopup(self.get(), true);
        });
    return popup;
}

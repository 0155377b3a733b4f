/*
 * Assembles interface objects from a few steps: Child creates one, Place gives it a rectangle, and
 * Picture or Label gives it something to draw. The larger pieces, such as the backdrop, title
 * plate and coin counter, are put together from these. Order matters: Upright and SpanAcross read
 * the rectangle Place adds, and TitlePlate looks for a FitInside already on the panel.
 */
#include "game/scenes/ui/ui_kit.h"

#include "common/ui/screen_cover.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/ui/fit_inside.h"
#include "host/ui/image.h"
#include "host/ui/portrait_placement.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace UiKit {

host::GameObject* Child(host::GameObject& parent, const std::string& name) {
    return parent.scene()->CreateGameObject(name, &parent);
}

host::RectTransform* Place(host::GameObject* go, host::Vector2 anchor, host::Vector2 position,
                           host::Vector2 size, host::Vector2 pivot) {
    auto* rect = go->AddComponent<host::RectTransform>();
    // With both anchors on one point, sizeDelta is the size itself rather than a difference from
    // the parent's.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

host::Image* Picture(host::GameObject* go, const std::string& path, bool catchesPointers) {
    auto* image = go->AddComponent<host::Image>();
    if (!path.empty()) image->sprite = host::Resources::Load<host::Sprite>(path);
    image->raycastTarget = catchesPointers;
    return image;
}

host::Image* SlicedPicture(host::GameObject* go, const std::string& path, bool catchesPointers) {
    host::Image* image = Picture(go, path, catchesPointers);
    image->type = host::Image::Type::Sliced;
    return image;
}

host::Image* Backdrop(host::GameObject& popup, host::Color tint) {
    // KeepMenuClearOfPanels recognises a popup by this name and the ScreenCover, so keep both.
    host::GameObject* dim = Child(popup, "Dim");
    dim->AddComponent<host::RectTransform>()->Stretch();
    dim->AddComponent<Harlune::Common::UI::ScreenCover>();
    host::Image* image = Picture(dim, "", true);
    image->color = tint;
    return image;
}

void Upright(host::GameObject* go, host::Vector2 position, std::optional<host::Vector2> size) {
    auto* upright = go->AddComponent<host::PortraitPlacement>();
    const auto* rect = go->GetComponent<host::RectTransform>();
    // Copied once: moving the object's anchors afterwards, as the wardrobe does with its coin
    // counter, leaves the upright placement as it was.
    upright->anchor = rect ? rect->anchorMin : kCentre;
    upright->position = position;
    upright->size = size;
}

void SpanAcross(host::GameObject* go, float margin) {
    auto* rect = go->GetComponent<host::RectTransform>();
    if (!rect) return;
    rect->anchorMin.x = 0;
    rect->anchorMax.x = 1;
    // Now relative to the parent's width: a margin of 40 gives -80, so 1840 units in a parent of
    // 1920.
    rect->sizeDelta.x = -2 * margin;
}

host::GameObject* TitlePlate(host::GameObject& panel, const std::string& title, host::Color ink,
                             float drop) {
    host::GameObject* header = Child(panel, "Header");
    // Hung by its centre from the panel's top edge: a drop of 24 puts the 128-high plate from 40
    // above the edge to 88 below it.
    Place(header, {0.5f, 1}, {0, -drop}, {640, 128});
    SlicedPicture(header, "UI/panels/panel_header");
    Label(*header, "TxtTitle", title, 64, {0, 0}, {600, 110})->color = ink;
    // Shrunk to fit, the panel keeps its plate clear of the top bar (24 down, 96 high).
    if (auto* fit = panel.GetComponent<host::FitInside>()) fit->topMargin = 24 + 96 + 16;
    return header;
}

host::Text* CoinCounter(host::GameObject& plate, host::Color ink) {
    SlicedPicture(&plate, "UI/wardrobe/price_tag");
    host::GameObject* icon = Child(plate, "Icon");
    Place(icon, {0, 0.5f}, {14, 0}, {64, 64}, {0, 0.5f});
    Picture(icon, "UI/icons/coin");
    // On a 300-wide plate the label spans 84 to 284, just right of the coin, which ends at 78.
    host::Text* label = Label(plate, "TxtCoin", "", 44, {34, 2}, {200, 70});
    label->color = ink;
    return label;
}

host::Text* Label(host::GameObject& parent, const std::string& name, const std::string& text,
                  float fontSize, host::Vector2 position, host::Vector2 size) {
    host::GameObject* go = Child(parent, name);
    Place(go, kCentre, position, size);
    auto* label = go->AddComponent<host::Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

}  // namespace UiKit

#include "game/ui_dump.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "common/ui/screen_cover.h"
#include "game/scenes/menu_stage.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/screen.h"
#include "host/ui/selectable.h"
#include "host/ui/text.h"

namespace {

nlohmann::ordered_json RectJson(host::Rect r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

std::string PathOf(const host::GameObject& object) {
    std::string path = object.name;
    for (const host::GameObject* o = object.transform.parent(); o; o = o->transform.parent()) {
        path.insert(0, 1, '/');
        path.insert(0, o->name);
    }
    return path;
}

/// Whether the object belongs to a popup: it or an object above it dims the whole screen
/// (a backdrop child kept over the screen, or a picture over all of it that takes touches).
bool InPopup(const host::GameObject* object) {
    const host::Rect screen = host::UiLayout::CanvasRect();
    auto dims = [&](const host::GameObject& o) {
        if (o.GetComponent<Harlune::Common::UI::ScreenCover>()) return true;
        const host::Image* image = o.GetComponent<host::Image>();
        if (!image || !image->enabled() || !image->raycastTarget) return false;
        const host::Rect r = host::UiLayout::TouchRect(o);
        return r.x <= screen.x && r.y <= screen.y && r.x + r.width >= screen.x + screen.width &&
               r.y + r.height >= screen.y + screen.height;
    };
    for (; object; object = object->transform.parent()) {
        if (dims(*object)) return true;
        for (int i = 0; i < object->transform.childCount(); ++i)
            if (const host::GameObject* child = object->transform.GetChild(i);
                child->activeSelf() && child->GetComponent<Harlune::Common::UI::ScreenCover>())
                return true;
    }
    return false;
}

/// Whether something of the interface that is no button, or anything of a popup, lies over
/// the rect's middle or near one of its corners: which the world may pass under.
bool Dimmed(host::Rect pixels) {
    const host::EventSystem& events = host::EventSystem::Main();
    for (const float fx : {0.1f, 0.5f, 0.9f})
        for (const float fy : {0.1f, 0.5f, 0.9f}) {
            const host::Vector2 at{pixels.x + pixels.width * fx, pixels.y + pixels.height * fy};
            const host::GameObject* top = events.Raycast(at);
            if (top && (!events.WidgetAt(at) || InPopup(top))) return true;
        }
    return false;
}

/// Where the focus ring would be drawn round the widget: its touch rectangle in the
/// selected look's scale, grown by the ring's reach (reference units).
host::Rect FocusRing(const host::Selectable& widget) {
    const host::Rect r = host::UiLayout::TouchRect(*widget.gameObject());
    const float half = widget.selectedScale / 2;
    const float reach = host::Selectable::kFocusReach;
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    return {cx - r.width * half - reach, cy - r.height * half - reach,
            r.width * widget.selectedScale + 2 * reach,
            r.height * widget.selectedScale + 2 * reach};
}

bool IsUnder(const host::GameObject* object, const host::GameObject* ancestor) {
    for (; object; object = object->transform.parent())
        if (object == ancestor) return true;
    return false;
}

/// About where a label's letters are (reference units): a font size high about the box's
/// middle, and as wide as its characters at 0.6 of the font size each, set by its alignment
/// (no run measures text headless; the face's letters average about half their size).
host::Rect Lettering(const host::Text& text) {
    const host::Rect box = host::UiLayout::TouchRect(*text.gameObject());
    const host::Rect layout = host::UiLayout::ResolveRect(*text.gameObject());
    const float shrink = layout.width > 0 ? box.width / layout.width : 1;  // a fitted popup
    const float height = std::min(box.height, text.fontSize * shrink);
    const float width =
        std::min(box.width, 0.6f * text.fontSize * shrink * static_cast<float>(text.text.size()));
    float x = box.x + (box.width - width) / 2;
    if (text.alignment == host::TextAlignment::Left) x = box.x;
    if (text.alignment == host::TextAlignment::Right) x = box.x + box.width - width;
    return {x, box.y + (box.height - height) / 2, width, height};
}

/// The labels the player can read now: drawn, not blank, and covered by nothing of another
/// popup or panel (what catches pointers at the label's middle, if anything, holds it or is
/// drawn beneath it, as a popup's dim is beneath the top bar drawn over it).
nlohmann::ordered_json Labels() {
    nlohmann::ordered_json labels = nlohmann::ordered_json::array();
    const host::EventSystem& events = host::EventSystem::Main();
    std::unordered_map<const host::GameObject*, size_t> drawn;  // the place in drawing order
    for (host::Canvas* canvas : host::UiLayout::CanvasesInDrawOrder())
        for (host::GameObject* object : host::UiLayout::ObjectsInDrawOrder(*canvas))
            drawn.emplace(object, drawn.size());
    for (host::Canvas* canvas : host::UiLayout::CanvasesInDrawOrder())
        for (host::GameObject* object : host::UiLayout::ObjectsInDrawOrder(*canvas)) {
            const host::Text* text = object->GetComponent<host::Text>();
            if (!text || !text->isActiveAndEnabled() || text->text.empty() || text->color.a <= 0)
                continue;
            const host::Rect pixels = host::UiLayout::ToScreenPixels(Lettering(*text));
            const host::GameObject* top =
                events.Raycast({pixels.x + pixels.width / 2, pixels.y + pixels.height / 2});
            const auto topAt = top ? drawn.find(top) : drawn.end();
            const bool beneath = topAt != drawn.end() && topAt->second < drawn.at(object);
            if (top && !IsUnder(object, top) && !beneath) continue;
            nlohmann::ordered_json entry{{"path", PathOf(*object)}};
            entry.update(RectJson(pixels));
            entry["text"] = text->text;
            labels.push_back(std::move(entry));
        }
    return labels;
}

/// What a pointer at the object's middle meets, if anything.
const host::GameObject* TopAtMiddle(const host::GameObject& object) {
    const host::Rect pixels = host::UiLayout::ToScreenPixels(host::UiLayout::TouchRect(object));
    return host::EventSystem::Main().Raycast(
        {pixels.x + pixels.width / 2, pixels.y + pixels.height / 2});
}

/// Whether what a pointer at the object's middle meets, if anything, holds the object: it is
/// in sight, under no other popup.
bool Shown(const host::GameObject& object) {
    const host::GameObject* top = TopAtMiddle(object);
    return !top || IsUnder(&object, top);
}

/// Whether a popup the object is not part of is what a pointer at its middle meets.
bool UnderBackdrop(const host::GameObject& object) {
    const host::GameObject* top = TopAtMiddle(object);
    return top && !IsUnder(top, &object) && InPopup(top) && !InPopup(&object);
}

/// Whether the object's picture, if it has one, is drawn: a menu button that a popup hides
/// is not one the popup dims.
bool Drawn(const host::GameObject& object) {
    const host::Image* image = object.GetComponent<host::Image>();
    return !image || (image->enabled() && image->color.a > 0);
}

/// Where a popup's dim is drawn (screen pixels), when the object is one: a plain tinted fill
/// that takes touches over at least the whole safe area.
std::optional<host::Rect> DimRect(const host::GameObject& object) {
    const host::Image* image = object.GetComponent<host::Image>();
    if (!image || !image->isActiveAndEnabled() || !image->raycastTarget || image->sprite ||
        image->color.a <= 0)
        return std::nullopt;
    const host::Rect r = host::UiLayout::ToScreenPixels(host::UiLayout::TouchRect(object));
    const host::Rect safe = host::Screen::safeArea;  // origin lower-left
    const float safeTop = static_cast<float>(host::Screen::height) - safe.y - safe.height;
    constexpr float kSlack = 0.5f;
    if (r.x > safe.x + kSlack || r.y > safeTop + kSlack ||
        r.x + r.width < safe.x + safe.width - kSlack ||
        r.y + r.height < safeTop + safe.height - kSlack)
        return std::nullopt;
    return r;
}

/// How much of the rect (screen pixels) shows through a popup's dim beside its panels, from
/// 0 (wholly hidden under them) to 1 (none of it under a panel).
double SeenBesidePanels(host::Rect pixels) {
    constexpr int kSamples = 9;  // a grid of points across and down it
    const host::EventSystem& events = host::EventSystem::Main();
    int seen = 0;
    for (int i = 0; i < kSamples; ++i)
        for (int j = 0; j < kSamples; ++j) {
            const float fx = (static_cast<float>(i) + 0.5f) / kSamples;
            const float fy = (static_cast<float>(j) + 0.5f) / kSamples;
            const host::GameObject* top =
                events.Raycast({pixels.x + pixels.width * fx, pixels.y + pixels.height * fy});
            seen += top && (top->GetComponent<Harlune::Common::UI::ScreenCover>() || DimRect(*top));
        }
    return static_cast<double>(seen) / (kSamples * kSamples);
}

}  // namespace

std::string InteractiveWidgetsJson() {
    const host::Rect safe = host::Screen::safeArea;  // origin lower-left
    nlohmann::ordered_json out;
    out["width"] = host::Screen::width;
    out["height"] = host::Screen::height;
    out["safeArea"] =
        RectJson({safe.x, static_cast<float>(host::Screen::height) - safe.y - safe.height,
                  safe.width, safe.height});
    nlohmann::ordered_json widgets = nlohmann::ordered_json::array();
    const host::EventSystem& events = host::EventSystem::Main();
    nlohmann::ordered_json covered = nlohmann::ordered_json::array();
    nlohmann::ordered_json titles = nlohmann::ordered_json::array();
    nlohmann::ordered_json dims = nlohmann::ordered_json::array();
    for (host::Canvas* canvas : host::UiLayout::CanvasesInDrawOrder())
        for (host::GameObject* object : host::UiLayout::ObjectsInDrawOrder(*canvas)) {
            if (object->name == "TopBar")
                out["topBar"] =
                    RectJson(host::UiLayout::ToScreenPixels(host::UiLayout::TouchRect(*object)));
            if (const std::optional<host::Rect> dim = DimRect(*object)) {
                nlohmann::ordered_json entry{{"path", PathOf(*object)}};
                entry.update(RectJson(*dim));
                dims.push_back(std::move(entry));
            }
            if (object->name == "Header" && !UnderBackdrop(*object) && Shown(*object))
                titles.push_back(
                    RectJson(host::UiLayout::ToScreenPixels(host::UiLayout::TouchRect(*object))));
            for (host::Selectable* widget : object->GetComponents<host::Selectable>()) {
                if (!widget->IsInteractable()) continue;
                if (!events.Reachable(widget)) {
                    if (!UnderBackdrop(*object) || !Drawn(*object)) break;
                    const host::Rect pixels =
                        host::UiLayout::ToScreenPixels(host::UiLayout::TouchRect(*object));
                    nlohmann::ordered_json entry{{"path", PathOf(*object)}};
                    entry.update(RectJson(pixels));
                    entry["seen"] = SeenBesidePanels(pixels);
                    covered.push_back(std::move(entry));
                    break;
                }
                nlohmann::ordered_json entry{{"path", PathOf(*object)}};
                entry.update(
                    RectJson(host::UiLayout::ToScreenPixels(host::UiLayout::TouchRect(*object))));
                if (widget->navigable)
                    entry["ring"] = RectJson(host::UiLayout::ToScreenPixels(FocusRing(*widget)));
                widgets.push_back(std::move(entry));
                break;
            }
        }
    out["widgets"] = std::move(widgets);
    out["covered"] = std::move(covered);
    out["titles"] = std::move(titles);
    out["dims"] = std::move(dims);
    // The main menu's hero, which nothing interactive may hide behind.
    nlohmann::ordered_json figures = nlohmann::ordered_json::array();
    if (host::GameObject* stage = host::FindObjectByPath("MenuStage"))
        if (const MenuStage* menu = stage->GetComponent<MenuStage>())
            if (const std::optional<host::Rect> hero = menu->HeroScreenRect();
                hero && !Dimmed(*hero)) {
                nlohmann::ordered_json entry{{"path", "Hero"}};
                entry.update(RectJson(*hero));
                figures.push_back(std::move(entry));
            }
    // In a level, the hero's head (and the key once he holds it) in the top bar.
    for (const char* path : {"GamePlayCanvas/TopBar/IconPlayer", "GamePlayCanvas/TopBar/ObjKey"})
        if (const host::GameObject* icon = host::FindObjectByPath(path);
            icon && icon->activeInHierarchy()) {
            nlohmann::ordered_json entry{{"path", path}};
            entry.update(
                RectJson(host::UiLayout::ToScreenPixels(host::UiLayout::TouchRect(*icon))));
            figures.push_back(std::move(entry));
        }
    out["figures"] = std::move(figures);
    out["labels"] = Labels();
    return out.dump(1);
}

bool WriteInteractiveWidgets(const std::filesystem::path& file) {
    std::ofstream stream(file);
    stream << InteractiveWidgetsJson() << "\n";
    return static_cast<bool>(stream.flush());
}

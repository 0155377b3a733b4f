#include "game/ui_dump.h"

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "game/scenes/menu_stage.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/layout.h"
#include "host/ui/screen.h"
#include "host/ui/selectable.h"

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

/// Whether something of the interface that is no button lies over the rect's middle or
/// near one of its corners: a popup's backdrop or panel, which the world may pass under.
bool Dimmed(host::Rect pixels) {
    const host::EventSystem& events = host::EventSystem::Main();
    for (const float fx : {0.1f, 0.5f, 0.9f})
        for (const float fy : {0.1f, 0.5f, 0.9f}) {
            const host::Vector2 at{pixels.x + pixels.width * fx, pixels.y + pixels.height * fy};
            if (events.Raycast(at) && !events.WidgetAt(at)) return true;
        }
    return false;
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
    for (host::Canvas* canvas : host::UiLayout::CanvasesInDrawOrder())
        for (host::GameObject* object : host::UiLayout::ObjectsInDrawOrder(*canvas))
            for (host::Selectable* widget : object->GetComponents<host::Selectable>()) {
                if (!widget->IsInteractable() || !events.Reachable(widget)) continue;
                nlohmann::ordered_json entry{{"path", PathOf(*object)}};
                entry.update(
                    RectJson(host::UiLayout::ToScreenPixels(host::UiLayout::TouchRect(*object))));
                widgets.push_back(std::move(entry));
                break;
            }
    out["widgets"] = std::move(widgets);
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
    out["figures"] = std::move(figures);
    return out.dump(1);
}

bool WriteInteractiveWidgets(const std::filesystem::path& file) {
    std::ofstream stream(file);
    stream << InteractiveWidgetsJson() << "\n";
    return static_cast<bool>(stream.flush());
}

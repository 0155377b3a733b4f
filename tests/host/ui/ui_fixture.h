#pragma once

#include <string>
#include <vector>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/rect_transform.h"
#include "host/ui/screen.h"
#include "support/engine_fixture.h"

/// Interface objects placed by their lower-left corner in reference units, and an event
/// system of the test's own.
class UiTest : public EngineTest {
protected:
    void TearDown() override {
        host::Screen::Set(1920, 1080);
        EngineTest::TearDown();
    }

    host::GameObject* MakeCanvas(const std::string& name, int order) {
        host::GameObject* o = host::CreateGameObject(name);
        o->AddComponent<host::Canvas>()->sortingOrder = order;
        o->AddComponent<host::RectTransform>()->Stretch();
        return o;
    }
    /// An object whose rectangle is (x, y, w, h) in its parent's space, from the lower left.
    host::GameObject* Place(const std::string& name, host::GameObject* parent, float x, float y,
                            float w, float h) {
        host::GameObject* o = host::CreateGameObject(name, parent);
        auto* rect = o->AddComponent<host::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {x, y};
        rect->sizeDelta = {w, h};
        return o;
    }
    /// A button with an image, counting its clicks into clicks[name].
    host::Button* MakeButton(const std::string& name, host::GameObject* parent, float x, float y,
                             float w = 100, float h = 100) {
        host::GameObject* o = Place(name, parent, x, y, w, h);
        o->AddComponent<host::Image>();
        auto* button = o->AddComponent<host::Button>();
        button->onClick.Add([this, name] { clicked.push_back(name); });
        return button;
    }
    /// The screen pixel (origin top-left) of a reference point (origin lower-left).
    static host::Vector2 Pixel(float x, float y) {
        const host::Rect r = host::UiLayout::ToScreenPixels({x, y, 0, 0});
        return {r.x, r.y};
    }
    void Tap(float x, float y, std::int64_t pointer = host::EventSystem::kMousePointer) {
        events.PointerDown(pointer, Pixel(x, y));
        events.PointerUp(pointer, Pixel(x, y));
    }

    host::EventSystem events;
    std::vector<std::string> clicked;
};

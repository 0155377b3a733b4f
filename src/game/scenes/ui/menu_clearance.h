#pragma once

#include <memory>
#include <vector>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Behaviour;
}

/// The main menu's own widgets (its button columns), which a popup's panel may cut: part of
/// a button under the panel, the rest showing beside it under the dim, reads as a broken
/// screen. The widgets hidden for the popups open now, counted per widget, so that two
/// popups open at once (the wheel and its prize) hide and show each widget once.
struct MenuClearance {
    std::vector<host::Ref<host::GameObject>> widgets;

    /// Hides widget i (its pictures and labels) for one more popup.
    void Hide(size_t i);
    /// Shows widget i again once no open popup hides it.
    void Show(size_t i);

private:
    struct Hidden {
        int popups = 0;
        std::vector<host::Ref<host::Behaviour>> drawn;  ///< what Hide turned off
    };
    std::vector<Hidden> hidden_;
};

/// On a popup's root: while it is up, the menu widgets its panel cuts are not drawn, with
/// the rest of their column, so that the popup stands framed on its own and no half button
/// shows beside it. A widget wholly under the panel or wholly beside it stays as it is.
/// The panel is taken where it rests (its fit to the screen, not its zoom), so nothing
/// flickers while it zooms in, and is measured again each frame for a resized window.
class ClearBesidePanel : public host::Behaviour {
public:
    std::shared_ptr<MenuClearance> menu;
    host::Ref<host::GameObject> panel;

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Apply(const std::vector<bool>& hide);
    std::vector<bool> hiding_;
};

/// Gives every popup on canvas (a child with a screen-covering dim and a "Panel") a
/// ClearBesidePanel over the widgets.
void KeepMenuClearOfPanels(host::GameObject& canvas, const std::vector<host::GameObject*>& widgets);

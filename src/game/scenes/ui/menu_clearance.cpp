/*
 * Keeps menu widgets from showing half cut beside an open popup's panel. KeepMenuClearOfPanels
 * gives the popups of a canvas one shared MenuClearance, and the ClearBesidePanel on each works
 * out per frame which widgets must go. The shared object counts hiders per widget, so every Hide
 * needs its matching Show, and Apply sees to that by passing on only changes. Both sides know a
 * widget by its index, so the list must keep its order while popups are in use.
 */
#include "game/scenes/ui/menu_clearance.h"

#include <cmath>

#include "common/ui/screen_cover.h"
#include "host/ui/fit_inside.h"
#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace {

/// Turns off the object's pictures and labels and those of everything under it that are
/// drawn, noting each.
void TurnOff(host::GameObject& object, std::vector<host::Ref<host::Behaviour>>& drawn) {
    for (const auto& component : object.components()) {
        auto* behaviour = dynamic_cast<host::Behaviour*>(component.get());
        const bool drawing = dynamic_cast<host::Image*>(behaviour) != nullptr ||
                             dynamic_cast<host::Text*>(behaviour) != nullptr;
        // What is off already is not noted, so Show cannot turn on a picture that something else
        // had disabled. The first test also stops components that are not behaviours, whose
        // pointer is null here.
        if (!drawing || !behaviour->enabled()) continue;
        behaviour->SetEnabled(false);
        drawn.emplace_back(behaviour);
    }
    for (int i = 0; i < object.transform.childCount(); ++i)
        TurnOff(*object.transform.GetChild(i), drawn);
}

/// Where the panel rests (reference units): fitted to the screen, not zoomed.
host::Rect RestingRect(const host::GameObject& panel) {
    host::Rect r = host::UiLayout::TouchRect(panel);
    const auto* fit = panel.GetComponent<host::FitInside>();
    const auto* rect = panel.GetComponent<host::RectTransform>();
    if (!fit || !rect) return r;
    // The fit scales about the pivot, which must stay put: x 100, width 1000, pivot 0.5 and fit
    // 0.8 keep px at 600 and give width 800 from x 200.
    const float px = r.x + rect->pivot.x * r.width;
    const float py = r.y + rect->pivot.y * r.height;
    r.width *= fit->fit();
    r.height *= fit->fit();
    r.x = px - rect->pivot.x * r.width;
    r.y = py - rect->pivot.y * r.height;
    return r;
}

bool Contains(host::Rect outer, host::Rect inner) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool Touches(host::Rect a, host::Rect b) {
    // Edges that merely meet, or overlap by half a unit or less on either axis, do not count as a
    // cut.
    constexpr float kSlack = 0.5f;
    const host::Rect common = host::Intersection(a, b);
    return common.width > kSlack && common.height > kSlack;
}

}  // namespace

void MenuClearance::Hide(size_t i) {
    if (hidden_.size() < widgets.size()) hidden_.resize(widgets.size());
    // The count rises even for a widget already hidden or gone, so the later Show still balances.
    // Only the popup that finds it at 0 goes on to turn things off.
    if (i >= widgets.size() || hidden_[i].popups++ > 0) return;
    if (host::GameObject* widget = widgets[i].get()) TurnOff(*widget, hidden_[i].drawn);
}

void MenuClearance::Show(size_t i) {
    // With two popups hiding the widget, the first Show leaves the count at 1 and returns; the
    // second brings it to 0 and restores the widget.
    if (i >= hidden_.size() || hidden_[i].popups == 0 || --hidden_[i].popups > 0) return;
    for (const host::Ref<host::Behaviour>& drawn : hidden_[i].drawn)
        if (drawn) drawn->SetEnabled(true);
    // Emptied so that the next Hide notes afresh what was drawn then.
    hidden_[i].drawn.clear();
}

// Measures at once, so the popup need not wait for its first LateUpdate to hide what it cuts.
void ClearBesidePanel::OnEnable() { LateUpdate(); }

void ClearBesidePanel::LateUpdate() {
    if (!menu || !panel) return;
    const host::Rect rest = RestingRect(*panel);
    const size_t count = menu->widgets.size();
    std::vector<host::Rect> rects(count);
    std::vector<bool> hide(count, false);
    for (size_t i = 0; i < count; ++i) {
        const host::GameObject* widget = menu->widgets[i].get();
        if (!widget) continue;
        rects[i] = host::UiLayout::TouchRect(*widget);
        // Hiding disables pictures and leaves the object active, so a hidden widget gives the same
        // answer next frame instead of flickering. Beside a panel from x 200 to 1700, a button
        // from 100 to 300 at mid-height is cut; one from 250 to 450 is covered and stays.
        hide[i] =
            widget->activeInHierarchy() && Touches(rects[i], rest) && !Contains(rest, rects[i]);
    }
    // A column left with a gap where a cut button was reads as broken too: the widgets
    // standing over or under a cut one go with it.
    constexpr float kSameColumn = 2;  // reference units between centres
    // Marks go into a copy while hide is read, so only cut widgets spread to their column, not
    // those added for them.
    std::vector<bool> column = hide;
    for (size_t i = 0; i < count; ++i) {
        if (!hide[i]) continue;
        const float x = rects[i].x + rects[i].width / 2;
        for (size_t j = 0; j < count; ++j)
            if (menu->widgets[j] && std::abs(rects[j].x + rects[j].width / 2 - x) <= kSameColumn)
                column[j] = true;
    }
    Apply(column);
}

// Gives back each hide this popup still holds; otherwise the counts would stay up and the widgets
// remain undrawn after it closes.
void ClearBesidePanel::OnDisable() { Apply(std::vector<bool>(hiding_.size(), false)); }

void ClearBesidePanel::Apply(const std::vector<bool>& hide) {
    if (!menu) return;
    hiding_.resize(hide.size(), false);
    for (size_t i = 0; i < hide.size(); ++i) {
        // Only a change reaches the shared counts. Calling Hide every frame would raise them each
        // time, and a single Show could not undo that.
        if (hide[i] == hiding_[i]) continue;
        if (hide[i])
            menu->Hide(i);
        else
            menu->Show(i);
        hiding_[i] = hide[i];
    }
}

void KeepMenuClearOfPanels(host::GameObject& canvas,
                           const std::vector<host::GameObject*>& widgets) {
    auto menu = std::make_shared<MenuClearance>();
    for (host::GameObject* widget : widgets) menu->widgets.emplace_back(widget);
    for (int i = 0; i < canvas.transform.childCount(); ++i) {
        host::GameObject& popup = *canvas.transform.GetChild(i);
        host::GameObject* dim = popup.transform.Find("Dim");
        host::GameObject* panel = popup.transform.Find("Panel");
        // Looks only at children present now, so the popups must be built before this call.
        if (!dim || !panel || !dim->GetComponent<Harlune::Common::UI::ScreenCover>()) continue;
        auto* clear = popup.AddComponent<ClearBesidePanel>();
        clear->menu = menu;
        clear->panel = panel;
    }
}

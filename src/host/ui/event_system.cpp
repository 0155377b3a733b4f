/*
 * Routes pointers, the wheel and navigation keys to widgets and scroll areas. PointerDown records
 * a press on a widget, an area or both; PointerMove may turn it into a drag of the area, which
 * ends the widget's press without a click; PointerUp or CancelPointers finishes it. The keys work
 * on selected_ instead, which a pointer press clears. Both sides share the hit test in Raycast, so
 * a widget covered at its centre is not offered to the keys either. ClickObject sends scripted
 * clicks down the same pointer path.
 */
#include "host/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/scroll_area.h"

namespace host {
namespace {

// An Image decides alone: with its raycastTarget off, pointers pass through the object even if it
// also has an enabled widget. The other components count only when there is no Image.
bool CatchesPointers(const GameObject& object) {
    if (const Image* image = object.GetComponent<Image>())
        return image->enabled() && image->raycastTarget;
    const Selectable* widget = object.GetComponent<Selectable>();
    if (widget && widget->enabled()) return true;
    const ScrollArea* area = object.GetComponent<ScrollArea>();
    return area && area->enabled();
}

/// The nearest active, enabled scroll area on the object or above it.
ScrollArea* AreaAbove(GameObject* object) {
    for (GameObject* o = object; o; o = o->transform.parent())
        for (ScrollArea* area : o->GetComponents<ScrollArea>())
            if (area->isActiveAndEnabled()) return area;
    return nullptr;
}

bool Contains(Rect r, Vector2 p) {
    // All four edges belong to the rectangle.
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

Vector2 Centre(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The layout converts rectangles, so the point travels as one of zero size.
Vector2 CanvasToScreen(Vector2 canvasPoint) {
    const Rect pixel = UiLayout::ToScreenPixels({canvasPoint.x, canvasPoint.y, 0, 0});
    return {pixel.x, pixel.y};
}

// Canvas y grows upwards, so Up is positive.
Vector2 DirectionVector(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Up:
            return {0, 1};
        case MoveDirection::Down:
            return {0, -1};
    }
    return {};
}

/// How far apart two ranges are on one axis (0 when they overlap).
float Gap(float aMin, float aMax, float bMin, float bMax) {
    // For 0..10 and 15..20 the differences are 5 and -20, giving 5; for 0..10 and 5..20 both are
    // negative, giving 0. Ranges that just touch also give 0.
    return std::max(0.0f, std::max(bMin - aMax, aMin - bMax));
}

// An object counts as under itself.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->transform.parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

EventSystem& EventSystem::Main() {
    static EventSystem main;
    return main;
}

GameObject* EventSystem::Raycast(Vector2 screenPixel) const {
    const Vector2 point = UiLayout::ScreenToCanvas(screenPixel);
    const std::vector<Canvas*> canvases = UiLayout::CanvasesInDrawOrder();
    // Walks canvases, and the objects in each, against the draw order, so the first match is the
    // one drawn on top.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<GameObject*> objects = UiLayout::ObjectsInDrawOrder(**canvas);
        for (auto object = objects.rbegin(); object != objects.rend(); ++object)
            if (CatchesPointers(**object) && Contains(UiLayout::TouchRect(**object), point)) {
                // An object scrolled or cut out of view at this point does not catch it; the
                // search goes on with what lies beneath.
                const std::optional<Rect> clip = UiLayout::ClipRect(**object);
                if (!clip || Contains(*clip, point)) return *object;
            }
    }
    return nullptr;
}

Selectable* EventSystem::WidgetAt(Vector2 screenPixel) const {
    // Climbs from the object hit, so a press on a label or icon inside a button finds the button.
    // Disabled widgets are skipped in favour of one further up.
    for (GameObject* o = Raycast(screenPixel); o; o = o->transform.parent())
        for (Selectable* widget : o->GetComponents<Selectable>())
            if (widget->enabled()) return widget;
    return nullptr;
}

// The iterator is good until presses_ changes, so callers must not use it after a callback that
// could start or end a press.
std::vector<EventSystem::Press>::iterator EventSystem::FindPress(std::int64_t pointerId) {
    return std::find_if(presses_.begin(), presses_.end(),
                        [&](const Press& p) { return p.pointerId == pointerId; });
}

void EventSystem::PointerDown(std::int64_t pointerId, Vector2 screenPixel) {
    // A touch ends the key selection even where it hits nothing.
    SetSelected(nullptr);
    // Keeps one press per pointer. The far-off position is meant to lie over no widget, so the old
    // press ends without a click.
    if (FindPress(pointerId) != presses_.end())
        PointerUp(pointerId, {-1e9f, -1e9f});  // a lost release
    GameObject* hit = Raycast(screenPixel);
    Selectable* widget = nullptr;
    for (GameObject* o = hit; o && !widget; o = o->transform.parent())
        for (Selectable* w : o->GetComponents<Selectable>())
            if (w->enabled()) {
                widget = w;
                break;
            }
    // Judged before the check for interactability, so a widget that keeps drags holds back the
    // scroll area even while it is not interactable.
    ScrollArea* area = widget && widget->KeepsDrags() ? nullptr : AreaAbove(hit);
    // The press is not handed to a widget further up; the scroll area, if there is one, can still
    // be dragged.
    if (widget && !widget->IsInteractable()) widget = nullptr;
    if (!widget && !area) return;
    // Recorded before the widget's callback runs, so a CancelPointers call from inside it finds
    // this press.
    presses_.push_back({pointerId, widget, area, screenPixel, false});
    if (!widget) return;
    const PointerEvent event{pointerId, UiLayout::ScreenToCanvas(screenPixel), true};
    Guarded("a pointer press on \"" + widget->gameObject()->name + "\"",
            [&] { widget->PointerDown(event); });
}

void EventSystem::PointerMove(std::int64_t pointerId, Vector2 screenPixel) {
    auto press = FindPress(pointerId);
    if (press == presses_.end()) return;
    const Vector2 canvas = UiLayout::ScreenToCanvas(screenPixel);
    ScrollArea* area = press->area.get();
    if (press->dragging) {
        // With its area gone the drag has nothing to move, and the press is forgotten.
        if (!area) {
            presses_.erase(press);
            return;
        }
        Guarded("a drag of \"" + area->gameObject()->name + "\"", [&] {
            area->OnDrag({pointerId, canvas, true});
        });
        return;
    }
    Selectable* widget = press->widget.get();
    if (area && area->isActiveAndEnabled()) {
        const Vector2 from = UiLayout::ScreenToCanvas(press->pressPixel);
        const float dx = canvas.x - from.x, dy = canvas.y - from.y;
        // Compares squares to spare the root. Were the threshold 10, a move of (6, 8) would give
        // 36 + 64 = 100 and start the drag. The distance is in canvas units, so it does not depend
        // on the screen's resolution.
        if (dx * dx + dy * dy >= ScrollArea::kDragThreshold * ScrollArea::kDragThreshold) {
            // The press is brought up to date before any callback: the later release then ends a
            // drag instead of clicking the widget. The iterator is not used again below, since a
            // callback may change presses_.
            press->dragging = true;
            press->widget.reset();
            // The widget's press ends without a click: the finger meant to scroll.
            if (widget)
                Guarded("a pointer cancel", [&] { widget->PointerUp({pointerId, canvas, false}); });
            Guarded("a drag of \"" + area->gameObject()->name + "\"", [&] {
                // The drag begins at the point of the press, and the OnDrag that follows at once
                // covers the distance moved before the threshold was reached.
                area->OnBeginDrag({pointerId, canvas, true}, from);
                area->OnDrag({pointerId, canvas, true});
            });
            return;
        }
    }
    if (!widget) {
        // A press with an area stays, as it may still become a drag.
        if (!area) presses_.erase(press);
        return;
    }
    // Over means the topmost widget here is still the pressed one; sliding off, or under something
    // else, makes it false while the press goes on.
    const PointerEvent event{pointerId, canvas, WidgetAt(screenPixel) == widget};
    Guarded("a pointer drag on \"" + widget->gameObject()->name + "\"",
            [&] { widget->PointerDrag(event); });
}

void EventSystem::PointerUp(std::int64_t pointerId, Vector2 screenPixel) {
    auto found = FindPress(pointerId);
    if (found == presses_.end()) return;
    // Copied and removed before the callbacks, so a click handler that cancels or starts presses
    // neither meets this one again nor invalidates what is read here.
    const Press press = *found;
    presses_.erase(found);
    const Vector2 canvas = UiLayout::ScreenToCanvas(screenPixel);
    if (press.dragging) {
        if (ScrollArea* area = press.area.get())
            Guarded("a drag's end on \"" + area->gameObject()->name + "\"", [&] {
                area->OnEndDrag({pointerId, canvas, true});
            });
        return;
    }
    Selectable* widget = press.widget.get();
    // A press on a scroll area alone that did not become a drag ends without telling anyone.
    if (!widget) return;
    const PointerEvent event{pointerId, canvas, WidgetAt(screenPixel) == widget};
    Guarded("a click on \"" + widget->gameObject()->name + "\"", [&] { widget->PointerUp(event); });
}

void EventSystem::CancelPointers() {
    // The list is taken out first, so callbacks can start or end presses without disturbing the
    // loop. The clear is there because a moved-from vector has no guaranteed content.
    const std::vector<Press> presses = std::move(presses_);
    presses_.clear();
    for (const Press& press : presses) {
        if (press.dragging) {
            if (ScrollArea* area = press.area.get())
                Guarded("a drag's end", [&] { area->OnEndDrag({press.pointerId, {}, false}); });
        } else if (Selectable* widget = press.widget.get()) {
            Guarded("a pointer cancel", [&] { widget->PointerUp({press.pointerId, {}, false}); });
        }
    }
}

void EventSystem::Scroll(Vector2 screenPixel, Vector2 notches) {
    ScrollArea* area = AreaAbove(Raycast(screenPixel));
    if (!area) return;
    Guarded("the wheel over \"" + area->gameObject()->name + "\"",
            [&] { area->OnScroll(notches); });
}

bool EventSystem::Reachable(Selectable* widget) const {
    const Vector2 centre = Centre(UiLayout::TouchRect(*widget->gameObject()));
    // Tests the centre of the touch rectangle alone: a partly covered widget counts as long as its
    // centre is free.
    return WidgetAt(CanvasToScreen(centre)) == widget;
}

// Called before the keys read any position, so reachability and distances are judged after the
// area around the selection has settled.
void EventSystem::SettleAroundSelection() {
    Selectable* current = selected_.get();
    if (!current) return;
    if (ScrollArea* area = AreaAbove(current->gameObject()))
        Guarded("settling \"" + area->gameObject()->name + "\"", [&] { area->OnSettle(); });
}

// Listed in draw order, which settles ties for the callers.
std::vector<Selectable*> EventSystem::NavigationCandidates() const {
    std::vector<Selectable*> candidates;
    for (Canvas* canvas : UiLayout::CanvasesInDrawOrder())
        for (GameObject* object : UiLayout::ObjectsInDrawOrder(*canvas))
            for (Selectable* widget : object->GetComponents<Selectable>())
                if (widget->navigable && widget->IsInteractable() && Reachable(widget))
                    candidates.push_back(widget);
    return candidates;
}

void EventSystem::Navigate(MoveDirection direction) {
    SettleAroundSelection();
    Selectable* current = selected_.get();
    // Hidden or disabled meanwhile, its selection ended (its look too).
    if (current && !(current->isSelected() && current->IsInteractable() && Reachable(current))) {
        SetSelected(nullptr);
        current = nullptr;
    }
    if (current) {
        // The selected widget gets the key first; if it uses it, the selection stays where it is.
        bool used = false;
        Guarded("a navigation key", [&] { used = current->OnNavigate(direction); });
        if (used) return;
    }

    const std::vector<Selectable*> candidates = NavigationCandidates();
    if (!current) {
        // The first key only shows where the selection starts.
        const Vector2 middle = Centre(UiLayout::CanvasRect());
        Selectable* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (Selectable* widget : candidates) {
            const Vector2 d = Centre(UiLayout::ResolveRect(*widget->gameObject())) - middle;
            // Squared distance is enough for comparing. On a tie the widget drawn first stays.
            if (const float distance = d.x * d.x + d.y * d.y; distance < best) {
                best = distance;
                nearest = widget;
            }
        }
        SetSelected(nearest);
        return;
    }

    // Directions are judged on the layout, so a popup zooming in or fitted to the screen
    // keeps its order. Widgets level with the current one (their rectangles overlap across
    // the direction) come first, nearest first; then those within 45° of the direction, by
    // distance with sideways steps weighing double. Every widget is thus reachable in some
    // direction.
    const Vector2 dir = DirectionVector(direction);
    const bool horizontal = dir.y == 0;
    const Rect from = UiLayout::ResolveRect(*current->gameObject());
    const Vector2 origin = Centre(from);
    Selectable* best = nullptr;
    bool bestLevel = false;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* widget : candidates) {
        if (widget == current) continue;
        const Rect to = UiLayout::ResolveRect(*widget->gameObject());
        const Vector2 d = Centre(to) - origin;
        // The distance ahead in the chosen direction: going left, an offset of (-30, 5) gives 30
        // ahead and 5 sideways. Zero or less means beside or behind.
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 0) continue;
        const float sideways = std::fabs(horizontal ? d.y : d.x);
        const bool level = horizontal
                               ? Gap(from.y, from.y + from.height, to.y, to.y + to.height) == 0
                               : Gap(from.x, from.x + from.width, to.x, to.x + to.width) == 0;
        if (!level && sideways > along) continue;  // more beside than ahead: another direction's
        // Going right, a level widget at (200, 10) scores 200.1 and one not level at (50, 40)
        // scores 50 + 80 = 130. The level one still wins, because the test below compares level
        // before score. One at (50, 60) that is not level was already skipped, as 60 exceeds 50.
        const float score = level ? along + sideways * 0.01f : along + 2 * sideways;
        if ((level && !bestLevel) || (level == bestLevel && score < bestScore)) {
            best = widget;
            bestLevel = level;
            bestScore = score;
        }
    }
    // The scroll area has the last word: it receives the choice, possibly null, and what it
    // returns replaces it. A null result leaves the selection alone.
    if (ScrollArea* area = AreaAbove(current->gameObject()))
        Guarded("a navigation inside \"" + area->gameObject()->name + "\"",
                [&] { best = area->OnNavigateFrom(current, direction, best); });
    if (best) SetSelected(best);
}

void EventSystem::NavigateInOrder(bool backwards) {
    SettleAroundSelection();
    std::vector<Selectable*> order = NavigationCandidates();
    if (order.empty()) return;
    // Judged on the layout, like the arrows. Rows: a widget whose centre is within half the
    // row's first widget's height of that centre joins its row.
    auto centre = [](const Selectable* w) {
        return Centre(UiLayout::ResolveRect(*w->gameObject()));
    };
    // Top to bottom first; the loop below then cuts this order into rows and sorts each from left
    // to right.
    std::stable_sort(order.begin(), order.end(), [&](const Selectable* a, const Selectable* b) {
        return centre(a).y > centre(b).y;
    });
    for (std::size_t start = 0; start < order.size();) {
        const float rowY = centre(order[start]).y;
        // With a first centre at 500 and a height of 80 the reach is 40: a centre at 470 joins the
        // row, one at 455 starts the next. Measuring from the first widget, not the previous one,
        // keeps a gentle staircase from merging into one row.
        const float reach = UiLayout::ResolveRect(*order[start]->gameObject()).height / 2;
        std::size_t end = start + 1;
        while (end < order.size() && rowY - centre(order[end]).y <= reach) ++end;
        std::stable_sort(
            order.begin() + static_cast<std::ptrdiff_t>(start),
            order.begin() + static_cast<std::ptrdiff_t>(end),
            [&](const Selectable* a, const Selectable* b) { return centre(a).x < centre(b).x; });
        start = end;
    }
    Selectable* current = selected_.get();
    const auto at = std::find(order.begin(), order.end(), current);
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(order.size());
    std::ptrdiff_t next = 0;
    // Without a selection in the list, Tab order starts at the first widget, or the last when
    // going backwards. Otherwise it wraps: a step back adds count - 1 instead of subtracting 1, so
    // with 5 widgets index 0 gives (0 + 4) % 5 = 4 and not a negative index.
    if (at == order.end())
        next = backwards ? count - 1 : 0;
    else
        next = ((at - order.begin()) + (backwards ? count - 1 : 1)) % count;
    SetSelected(order[static_cast<std::size_t>(next)]);
}

void EventSystem::Submit() {
    SettleAroundSelection();
    Selectable* current = selected_.get();
    // The same conditions as in Navigate, but a selection that fails them is kept and the key does
    // nothing.
    if (!current || !current->isSelected() || !current->IsInteractable() || !Reachable(current))
        return;
    Guarded("a submit on \"" + current->gameObject()->name + "\"", [&] { current->OnSubmit(); });
}

void EventSystem::SetSelected(Selectable* widget) {
    Selectable* old = selected_.get();
    // Selecting the same widget again does nothing unless it has lost its selected state
    // meanwhile; then the look is set anew.
    if (old == widget && (!widget || widget->isSelected())) return;
    if (old) old->SetSelectedLook(false);
    // Stored before the scroll area is told, so its callback already sees the new selection.
    selected_ = widget;
    if (!widget) return;
    widget->SetSelectedLook(true);
    if (ScrollArea* area = AreaAbove(widget->gameObject()))
        Guarded("a selection inside \"" + area->gameObject()->name + "\"",
                [&] { area->OnSelectedInside(widget); });
}

bool EventSystem::ClickObject(GameObject* object) {
    if (!object) {
        Log::Warning("a click on a missing object");
        return false;
    }
    if (!object->activeInHierarchy()) {
        Log::Warning("a click on \"" + object->name + "\", which is hidden");
        return false;
    }
    const Vector2 pixel = CanvasToScreen(Centre(UiLayout::TouchRect(*object)));
    // The hit counts when the object is the widget found or lies inside it: naming a button's
    // label works, naming the panel around the button does not.
    Selectable* reached = WidgetAt(pixel);
    // Judged before the click: a button may hide itself (or its popup) when pressed.
    const bool hits =
        reached && reached->IsInteractable() && IsUnder(object, reached->gameObject());
    const GameObject* top = hits ? nullptr : Raycast(pixel);
    const std::string topName = top ? "\"" + top->name + "\"" : std::string("nothing");
    const bool blocked = reached && !reached->IsInteractable();
    const std::string name = object->name;  // the click may destroy the object
    // Both events use one pixel, so no drag can start between them. They are sent even when
    // something else is in the way: that widget then gets the click, and the result is false with
    // a warning.
    PointerDown(kScriptedPointer, pixel);
    PointerUp(kScriptedPointer, pixel);
    if (hits) return true;
    Log::Warning("a click on \"" + name + "\" reached " + topName +
                 (blocked ? ", which is not interactable" : ""));
    return false;
}

bool EventSystem::Click(std::string_view path) {
    GameObject* object = FindObjectByPath(path);
    if (!object) {
        Log::Warning("a click on \"" + std::string(path) + "\": no such object");
        return false;
    }
    return ClickObject(object);
}

void EventSystem::Reset() {
    // Drops presses without telling their widgets or areas, unlike CancelPointers; the selected
    // widget does lose its look.
    presses_.clear();
    SetSelected(nullptr);
}

}  // namespace host

#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/ui/selectable.h"

namespace host {

class EventSystem;

/// Base of the containers that move what they hold (a scrolling list): the event system
/// hands them drags that start on them or on any widget inside them, the mouse wheel over
/// them, and a say in keyboard and gamepad navigation from a widget inside them. An
/// enabled scroll area catches pointers like a widget, so its gaps are dragged too.
/// A widget that keeps its own drags (a slider) is not dragged through.
class ScrollArea : public Behaviour {
public:
    /// How far (reference units) a pointer must travel from its press before the press
    /// becomes a drag of the area; the widget pressed then gets no click.
    static constexpr float kDragThreshold = 12;

protected:
    friend class EventSystem;
    /// A drag began: the pointer has travelled kDragThreshold since it pressed.
    /// event.canvasPosition is where it is now; pressCanvasPosition where it pressed.
    virtual void OnBeginDrag(const PointerEvent& /*event*/, Vector2 /*pressCanvasPosition*/) {}
    /// The dragging pointer moved (called for each pointer motion, between frames).
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    /// The dragging pointer was released or forgotten (a window losing focus).
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
    /// The mouse wheel turned over the area: notches, x to the right, y away from the user.
    virtual void OnScroll(Vector2 /*notches*/) {}
    /// Navigation from `current`, a widget inside the area. `proposed` is where the
    /// selection would go by screen rectangles (nullptr: nowhere); return where it goes.
    virtual Selectable* OnNavigateFrom(Selectable* /*current*/, MoveDirection /*direction*/,
                                       Selectable* proposed) {
        return proposed;
    }
    /// A widget inside the area became selected (by navigation or SetSelected).
    virtual void OnSelectedInside(Selectable* /*widget*/) {}
    /// A key is about to act on the selected widget inside the area (navigation, Enter):
    /// end any glide at once, so that the widgets stand where they are going (a quick
    /// second key press must not find its widget still outside the viewport).
    virtual void OnSettle() {}
};

}  // namespace host

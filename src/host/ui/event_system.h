#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/ref.h"
#include "host/ui/selectable.h"

namespace host {

class GameObject;
class ScrollArea;

/// Routes pointers, navigation keys and scripted clicks to the interface widgets.
///
/// A pointer goes to the top-most object that catches pointers under it: canvases are
/// walked from the last drawn to the first, and each layer's objects from the last drawn
/// to the first. An object catches pointers when it has an enabled Image with
/// raycastTarget, or an enabled widget and no Image at all. What catches a pointer
/// hands it to the nearest widget on itself or above it in the hierarchy; if there is
/// none (a popup's backdrop), or the widget is not interactable, nothing reacts and
/// nothing below gets it. A click fires when the pointer is released over the widget it
/// pressed. Objects under a RectMask catch pointers only inside it. A press on or inside
/// a ScrollArea that travels ScrollArea::kDragThreshold becomes a drag of the area and
/// clicks nothing. Screen positions are pixels, origin top-left (as SDL reports them).
/// Main thread only.
class EventSystem {
public:
    static constexpr std::int64_t kMousePointer = -1;
    /// The pointer that scripted clicks (ClickObject, Click) use.
    static constexpr std::int64_t kScriptedPointer = -2;

    /// The program's event system (the input manager feeds it).
    static EventSystem& Main();

    /// The top-most object that catches pointers at that pixel, or nullptr.
    GameObject* Raycast(Vector2 screenPixel) const;
    /// The widget a pointer at that pixel would reach (interactable or not), or nullptr.
    Selectable* WidgetAt(Vector2 screenPixel) const;

    void PointerDown(std::int64_t pointerId, Vector2 screenPixel);
    void PointerMove(std::int64_t pointerId, Vector2 screenPixel);
    void PointerUp(std::int64_t pointerId, Vector2 screenPixel);
    /// Forgets every pointer without clicking (the window lost focus).
    void CancelPointers();
    /// The mouse wheel turned by notches (x right, y away from the user) with the pointer
    /// at that pixel: the nearest ScrollArea under it moves.
    void Scroll(Vector2 screenPixel, Vector2 notches);

    /// Moves the selection to the nearest navigable, interactable widget in that direction
    /// that no other object covers (by screen rectangles). With nothing selected, selects
    /// the one nearest the screen centre instead. A selected slider uses left and right.
    void Navigate(MoveDirection direction);
    /// Moves the selection to the next navigable, interactable, uncovered widget in reading
    /// order (rows top down, each left to right), or the one before it when backwards; past
    /// either end it wraps round. With nothing selected, selects the first (or the last).
    /// Tab and Shift+Tab.
    void NavigateInOrder(bool backwards);
    /// Presses the selected widget (Enter, Space, gamepad A), if it is still reachable.
    void Submit();
    Selectable* selected() const { return selected_.get(); }
    /// Selects a widget (nullptr: none). A pointer press clears the selection. A widget
    /// inside a ScrollArea is scrolled into view.
    void SetSelected(Selectable* widget);

    /// Presses and releases at the centre of the object's rectangle, through the same
    /// routing as a finger. True when the click reached a widget on that object; false
    /// (with a warning) when the object is missing, hidden or covered.
    bool ClickObject(GameObject* object);
    /// ClickObject on the object at that path ("MainMenuCanvas/BtnPlayNow").
    bool Click(std::string_view path);

    /// Forgets pointers and the selection (tests).
    void Reset();
    /// Whether a pointer at the widget's centre would reach it (nothing covers it).
    bool Reachable(Selectable* widget) const;

private:
    struct Press {
        std::int64_t pointerId;
        Ref<Selectable> widget;  // unset once the press became a drag
        Ref<ScrollArea> area;    // what a drag of this press would move
        Vector2 pressPixel;
        bool dragging = false;
    };
    std::vector<Press>::iterator FindPress(std::int64_t pointerId);
    std::vector<Selectable*> NavigationCandidates() const;
    /// Lets the scroll area around the selection finish its glide before a key acts.
    void SettleAroundSelection();

    std::vector<Press> presses_;
    Ref<Selectable> selected_;
};

}  // namespace host

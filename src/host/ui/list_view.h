#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/prefab.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"
#include "host/ui/scroll_area.h"

namespace host {

class GameObject;

/// The direction a ListView's items follow: top to bottom, or left to right.
enum class ListAxis { Vertical, Horizontal };

/// How a ListView lays out and moves. Lengths are reference units (the canvas's), speeds
/// reference units per second. Copy the defaults and change what you need.
struct ListViewSettings {
    ListAxis axis = ListAxis::Vertical;
    /// Length of every row along the axis; 0 or less: the viewport's own length (pages
    /// that fill the view).
    float itemSize = 0;
    /// Gap between neighbouring rows.
    float spacing = 0;
    /// Room before the first row (above it or left of it) and after the last.
    float paddingStart = 0;
    float paddingEnd = 0;
    /// A released drag glides on, slowing down.
    bool inertia = true;
    /// The share of the glide's speed still left after one second (0..1).
    float decelerationRate = 0.135f;
    /// Distance of one wheel notch (a snapping list moves one item per notch instead).
    float wheelStep = 120;
    /// Settle on an item whenever the list comes to rest.
    bool snapping = false;
    /// Where items line up when they snap or are scrolled to: this fraction of the viewport
    /// along the axis (0: its top or left edge, 0.5: its middle) meets the same fraction of
    /// the item.
    float snapPoint = 0;
    /// A released or gliding list slower than this settles on the nearest item.
    float snapStartSpeed = 300;
    /// Speed of snapping and of animated scrolling when no speed is given.
    float snapSpeed = 3000;
};

/// A scrolling list whose items are rows made from one template, of which only those on
/// screen exist: a row that scrolls out of view is kept aside and reused for the next item
/// that comes in, and filled again for it. Put it on the viewport object (with a
/// RectTransform, and usually an Image as the background that catches drags in the gaps);
/// it clips what it shows to the viewport (it adds a RectMask) and places its rows under
/// its `content()` child.
///
/// Moved by dragging (mouse or finger, with a glide after release; pulled past either end
/// it gives a fifth of the view at half pace and springs back), by the mouse wheel,
/// and by keyboard or gamepad navigation: moving the selection past the last row on
/// screen brings in the next item and selects its nearest widget; a selected widget is
/// always scrolled into view. With snapping it settles on whole items; onEndDrag lets the
/// owner choose the item instead (SnapTo), from the release speed.
///
/// Each row's RectTransform belongs to the list: it spans the viewport across the axis and
/// is itemSize long along it. A row kept aside for reuse is hidden and gets the template's
/// name back, so a path by name never finds it in place of the row on screen (the fill may
/// name the rows it shows). Main thread only.
class ListView : public ScrollArea {
public:
    /// Fills `row` (a copy of the row template) to show item `index` (0-based). Called when
    /// the row comes into view for that item, on Refresh and when the item count changes.
    /// It may change anything inside the row (texts, pictures, hide children) but must not
    /// destroy, move or reparent the row, and must not call Init or SetItemCount.
    using FillRow = std::function<void(GameObject& row, int index)>;

    /// May change at any time; the rows are laid out again at the next frame.
    ListViewSettings settings;
    /// Called once when a drag is released, with the content's speed along the axis at that
    /// moment: positive when thrown rightwards (horizontal) or upwards (vertical). It runs
    /// before the glide starts; calling SnapTo in it picks the item the list settles on.
    Responses<float> onEndDrag;
    /// Called when a new row is made from the template (before it is first filled), for
    /// one-time wiring of the copy.
    Responses<GameObject&> onRowCreated;

    /// Sets the list up: itemCount items, rows copied from rowTemplate and filled by fill,
    /// laid out with these settings, scrolled to the start. Rows of an earlier Init are
    /// destroyed. The first rows are made and filled before it returns.
    void Init(int itemCount, const Prefab& rowTemplate, FillRow fill,
              ListViewSettings listSettings);
    /// The same with the current `settings`.
    void Init(int itemCount, const Prefab& rowTemplate, FillRow fill);

    int itemCount() const { return count_; }
    /// Changes the number of items and keeps the scroll position (held within the new
    /// end); every row on screen is filled again, rows past the end go.
    void SetItemCount(int itemCount);
    /// Fills every row on screen again (what they show has changed).
    void Refresh();

    /// How far the list is scrolled from its start, 0 … maxScrollOffset().
    float scrollOffset() const { return offset_; }
    float maxScrollOffset() const;
    /// Jumps there at once (held within 0 … maxScrollOffset) and stops any motion.
    void SetScrollOffset(float offset);
    /// Brings the item to the snap point (held within the ends): gliding at
    /// settings.snapSpeed when animated, else at once, with its row made before returning.
    void ScrollTo(int index, bool animated);
    /// Moves the least distance that shows the whole item (a snapping list: ScrollTo).
    void ScrollIntoView(int index, bool animated);
    /// Glides to the item (held within the items: -1 settles on the first) at speed, or at
    /// settings.snapSpeed when speed <= 0. Meant for onEndDrag; works at any time.
    void SnapTo(int index, float speed = -1);
    /// Forgets a SnapTo target that has not been reached: the list glides on and, when
    /// snapping, settles on the nearest item.
    void ClearSnapTarget();
    /// The item whose snap position is nearest to where the list is now; -1 when empty.
    int NearestItemIndex() const;
    /// The item nearest to where the list is heading: its glide's target, or where it is
    /// when not gliding to one (page buttons step from there, so quick presses add up).
    int HeadingItemIndex() const;

    /// Whether the item has a row on screen now (partly seen counts).
    bool IsItemShown(int index) const;
    /// The row showing the item, nullptr when it is not on screen.
    GameObject* RowForItem(int index) const;
    /// The item shown by the row the object is in (or is), -1 when it is in none.
    int ItemIndexOf(const GameObject* object) const;
    /// Where the item's leading edge (top or left) is in the viewport along the axis: 0 at
    /// the viewport's top or left edge, positive further down or right.
    float ItemPositionInViewport(int index) const;

    bool isDragging() const { return dragging_; }
    /// Gliding, snapping or scrolling to a target (not dragged).
    bool isMoving() const { return !dragging_ && (target_.has_value() || velocity_ != 0); }
    /// The content's speed along the axis now; same sign as onEndDrag's.
    float velocity() const;
    /// Rows made so far: those on screen and those kept for reuse.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    /// The object the rows are placed under (made on first use, spans the viewport).
    GameObject* content();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

protected:
    void OnBeginDrag(const PointerEvent& event, Vector2 pressCanvasPosition) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(Vector2 notches) override;
    Selectable* OnNavigateFrom(Selectable* current, MoveDirection direction,
                               Selectable* proposed) override;
    void OnSelectedInside(Selectable* widget) override;
    void OnSettle() override;

private:
    struct Row {
        Ref<GameObject> object;
        int index = -1;  // -1: kept aside for reuse
    };
    struct Target {
        float offset = 0;
        float speed = 0;
    };

    float Stride() const;
    float ItemLength() const;
    float ViewLength() const;
    float ContentLength() const;
    float ClampOffset(float offset) const;
    /// The scroll offset that puts the item at the snap point.
    float SnapOffset(int index) const;
    int NearestIndexAt(float offset) const;
    /// The offset that shows the whole item with the least move from `from`.
    float RevealOffset(int index, float from) const;
    void GlideTo(float offset, float speed);
    /// Places the rows for the current offset: rows that left the view are kept aside,
    /// items that came in get a row and are filled; refill: every shown row is filled.
    void Layout(bool refill = false);
    void Place(GameObject& row, int index) const;
    void Fill(GameObject& row, int index);
    GameObject* MakeRow();
    void ForgetMotion();

    Ref<GameObject> content_;
    std::optional<Prefab> template_;
    FillRow fill_;
    std::vector<Row> rows_;
    int count_ = 0;
    float offset_ = 0;
    float velocity_ = 0;  // of the offset, units per second
    std::optional<Target> target_;
    int pinned_ = -1;  // an item kept on screen while the list glides to it
    bool dragging_ = false;
    std::int64_t dragPointer_ = 0;
    Vector2 lastPointer_;
    float dragMoved_ = 0;  // offset change since the last frame, while dragging
    bool filling_ = false;
};

}  // namespace host

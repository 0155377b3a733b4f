/*
 * Shows a long list with about as many row objects as the view needs, handing rows that scroll out
 * to the items that scroll in. All movement comes down to offset_, the distance scrolled from the
 * start: drags, the wheel, keys and the snap calls change it or set target_, and Layout turns it
 * into placed and filled rows. Update advances the offset each frame by glide, inertia or
 * snapping, unless a finger holds it. Nothing is laid out until Init has supplied a template. The
 * fill callback runs inside Layout, so filling_ blocks calls that would rebuild the rows
 * meanwhile.
 */
#include "host/ui/list_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "host/engine/frame_schedule.h"
#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/ui/layout.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

/// Close enough to a target to stand on it, reference units.
constexpr float kArrived = 0.5f;
/// A glide slower than this has stopped.
constexpr float kStopped = 1;
/// How far past an end a drag may pull the content, as a share of the view.
constexpr float kOverscroll = 0.2f;

void CollectWidgets(GameObject* object, std::vector<Selectable*>& out) {
    if (!object->activeSelf()) return;
    for (Selectable* widget : object->GetComponents<Selectable>())
        if (widget->navigable && widget->IsInteractable()) out.push_back(widget);
    for (int i = 0; i < object->transform.childCount(); ++i)
        CollectWidgets(object->transform.GetChild(i), out);
}

Vector2 Centre(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

void ListView::Awake() {
    if (!gameObject()->GetComponent<RectMask>()) gameObject()->AddComponent<RectMask>();
    content();
}

GameObject* ListView::content() {
    if (GameObject* existing = content_.get()) return existing;
    GameObject* object = CreateGameObject("Content", gameObject());
    object->AddComponent<RectTransform>()->Stretch();
    content_ = object;
    return object;
}

void ListView::Init(int itemCount, const Prefab& rowTemplate, FillRow fill,
                    ListViewSettings listSettings) {
    settings = listSettings;
    Init(itemCount, rowTemplate, std::move(fill));
}

void ListView::Init(int itemCount, const Prefab& rowTemplate, FillRow fill) {
    // A fill runs while Layout is walking rows_, and this method would clear that vector and
    // replace the fill_ being executed.
    if (filling_) {
        Log::Warning("list \"" + gameObject()->name +
                     "\": Init from inside a row's fill is ignored");
        return;
    }
    for (Row& row : rows_) {
        if (GameObject* object = row.object.get()) {
            object->SetActive(false);
            Destroy(object);
        }
    }
    rows_.clear();
    template_ = rowTemplate;
    fill_ = std::move(fill);
    count_ = std::max(0, itemCount);
    offset_ = 0;
    dragging_ = false;
    ForgetMotion();
    Layout();
}

void ListView::SetItemCount(int itemCount) {
    if (filling_) {
        Log::Warning("list \"" + gameObject()->name +
                     "\": SetItemCount from inside a row's fill is ignored");
        return;
    }
    count_ = std::max(0, itemCount);
    offset_ = ClampOffset(offset_);
    if (target_) target_->offset = ClampOffset(target_->offset);
    if (pinned_ >= count_) pinned_ = -1;
    Layout(true);
}

void ListView::Refresh() {
    if (filling_) return;
    Layout(true);
}

float ListView::ItemLength() const {
    return settings.itemSize > 0 ? settings.itemSize : ViewLength();
}

float ListView::Stride() const { return ItemLength() + settings.spacing; }

float ListView::ViewLength() const {
    const Rect view = UiLayout::ResolveRect(*gameObject());
    return settings.axis == ListAxis::Vertical ? view.height : view.width;
}

float ListView::ContentLength() const {
    // Spacing lies only between items, so the last stride gives one back: ten items of 100 with
    // spacing 10 take 10 * 110 - 10 = 1090.
    const float items = count_ > 0 ? count_ * Stride() - settings.spacing : 0;
    return settings.paddingStart + items + settings.paddingEnd;
}

float ListView::maxScrollOffset() const { return std::max(0.0f, ContentLength() - ViewLength()); }

float ListView::ClampOffset(float offset) const {
    return std::clamp(offset, 0.0f, maxScrollOffset());
}

float ListView::SnapOffset(int index) const {
    const float point = std::clamp(settings.snapPoint, 0.0f, 1.0f);
    // Lines up the same relative point of item and view: 0 their starts, 0.5 their centres, 1
    // their ends. With items of 100, spacing 10, a view of 400, no padding and point 0.5, item 5
    // gives 550 + 50 - 200 = 400. The clamp holds items near either end at the scroll limit.
    return ClampOffset(settings.paddingStart + index * Stride() + point * ItemLength() -
                       point * ViewLength());
}

// Moves no further than needed to show the item whole: in a view of 400 scrolled to 0, an item
// from 550 to 650 needs offset 250, and one already in view changes nothing.
float ListView::RevealOffset(int index, float from) const {
    const float start = settings.paddingStart + index * Stride();
    const float end = start + ItemLength();
    if (start < from) return ClampOffset(start);
    if (end > from + ViewLength()) return ClampOffset(end - ViewLength());
    return ClampOffset(from);
}

int ListView::NearestIndexAt(float offset) const {
    if (count_ <= 0) return -1;
    const float stride = Stride();
    if (stride <= 0) return 0;
    const float point = std::clamp(settings.snapPoint, 0.0f, 1.0f);
    // SnapOffset solved for the index; with the numbers there, offset 430 gives (430 + 200 - 50) /
    // 110 = 5.27, hence item 5.
    const float at =
        (offset + point * ViewLength() - settings.paddingStart - point * ItemLength()) / stride;
    return std::clamp(static_cast<int>(std::lround(at)), 0, count_ - 1);
}

int ListView::NearestItemIndex() const { return NearestIndexAt(offset_); }

int ListView::HeadingItemIndex() const {
    return NearestIndexAt(target_ ? target_->offset : offset_);
}

void ListView::SetScrollOffset(float offset) {
    ForgetMotion();
    offset_ = ClampOffset(offset);
    Layout();
}

void ListView::ScrollTo(int index, bool animated) {
    if (count_ <= 0) return;
    index = std::clamp(index, 0, count_ - 1);
    if (!animated) {
        SetScrollOffset(SnapOffset(index));
        return;
    }
    GlideTo(SnapOffset(index), settings.snapSpeed);
    // Set after GlideTo, which clears it. The pin makes Layout keep this item's row even while it
    // is still out of view.
    pinned_ = index;
    Layout();
}

void ListView::ScrollIntoView(int index, bool animated) {
    if (count_ <= 0) return;
    if (settings.snapping) {
        ScrollTo(index, animated);
        return;
    }
    index = std::clamp(index, 0, count_ - 1);
    const float to = RevealOffset(index, target_ ? target_->offset : offset_);
    if (!animated) {
        SetScrollOffset(to);
        return;
    }
    GlideTo(to, settings.snapSpeed);
    pinned_ = index;
    Layout();
}

void ListView::SnapTo(int index, float speed) {
    if (count_ <= 0) return;
    index = std::clamp(index, 0, count_ - 1);
    GlideTo(SnapOffset(index), speed);
}

void ListView::ClearSnapTarget() {
    // velocity_ is left alone, so a glide cut short here coasts on at the speed Update last gave
    // it.
    target_.reset();
    pinned_ = -1;
}

void ListView::GlideTo(float offset, float speed) {
    target_ = Target{ClampOffset(offset), speed > 0 ? speed : settings.snapSpeed};
    velocity_ = 0;
    pinned_ = -1;
}

void ListView::ForgetMotion() {
    target_.reset();
    velocity_ = 0;
    dragMoved_ = 0;
    pinned_ = -1;
}

float ListView::velocity() const {
    // offset_ grows when the finger moves up or left, while y counts up and x to the right; the
    // sign is turned for horizontal lists to report the content's own direction.
    return settings.axis == ListAxis::Vertical ? velocity_ : -velocity_;
}

bool ListView::IsItemShown(int index) const { return RowForItem(index) != nullptr; }

GameObject* ListView::RowForItem(int index) const {
    if (index < 0) return nullptr;
    for (const Row& row : rows_)
        if (row.index == index) return row.object.get();
    return nullptr;
}

// Climbs from the object to the direct child of the content, which is the row; anything outside
// the list, or null, gives -1.
int ListView::ItemIndexOf(const GameObject* object) const {
    const GameObject* content = content_.get();
    if (!content) return -1;
    while (object && object->transform.parent() != content) object = object->transform.parent();
    if (!object) return -1;
    for (const Row& row : rows_)
        if (row.object.get() == object) return row.index;
    return -1;
}

float ListView::ItemPositionInViewport(int index) const {
    return settings.paddingStart + index * Stride() - offset_;
}

void ListView::Update() {
    const float dt = Time::unscaledDeltaTime;
    if (dragging_) {
        // The speed follows the finger, smoothed over a few frames.
        if (dt > 0) {
            // At 60 frames a second a third of the new speed is mixed in; from 0.05 s upwards it
            // replaces the old one. A finger held still feeds in zeros, so the speed dies away
            // before release.
            velocity_ = Lerp(velocity_, dragMoved_ / dt, std::min(1.0f, dt * 20));
            dragMoved_ = 0;
        }
    } else if (target_) {
        const float distance = target_->offset - offset_;
        if (std::fabs(distance) <= kArrived) {
            offset_ = target_->offset;
            ForgetMotion();
        } else {
            // Full speed, easing out over the last tenth of a second.
            const float speed = std::min(target_->speed, std::fabs(distance) * 10 + 60);
            // Never longer than the remaining distance, so the glide cannot overshoot and swing
            // back. With 100 units left the speed is capped at 1060, with 10 left at 160.
            const float step = std::min(std::fabs(distance), speed * dt);
            offset_ += std::copysign(step, distance);
            velocity_ = std::copysign(speed, distance);
        }
    } else if (offset_ != ClampOffset(offset_)) {
        GlideTo(ClampOffset(offset_), settings.snapSpeed);  // pulled past an end: back
    } else if (velocity_ != 0) {
        offset_ += velocity_ * dt;
        // decelerationRate is the share of speed left after one second, and the power makes that
        // independent of the frame rate: at 0.25, half a second leaves half.
        velocity_ *= std::pow(std::clamp(settings.decelerationRate, 0.0f, 1.0f), dt);
        if (offset_ <= 0 || offset_ >= maxScrollOffset() || std::fabs(velocity_) < kStopped)
            velocity_ = 0;
        if (settings.snapping && std::fabs(velocity_) < settings.snapStartSpeed)
            GlideTo(SnapOffset(NearestItemIndex()), settings.snapSpeed);
    } else if (settings.snapping && count_ > 0) {
        // At rest off an item (a slow release, a resize): settle on the nearest.
        const float snap = SnapOffset(NearestItemIndex());
        if (std::fabs(snap - offset_) > kArrived) GlideTo(snap, settings.snapSpeed);
    }
    // Only a drag or the glide back from one may stand past an end; an inertia step that ran over
    // is cut here.
    if (!dragging_ && !target_) offset_ = ClampOffset(offset_);
    if (target_ || velocity_ != 0) FrameSchedule::EveryFrame();  // gliding
    Layout();
}

void ListView::OnDisable() {
    // A glide that cannot be seen ends where it was going; a pulled end lets go.
    offset_ = ClampOffset(target_ ? target_->offset : offset_);
    dragging_ = false;
    ForgetMotion();
}

// Works out which items are in view, releases the rows of others, moves the rows that stay and
// then brings in the missing ones. Releasing first lets a row leaving at one end serve an item
// entering at the other in the same call.
void ListView::Layout(bool refill) {
    // A fill that scrolls the list is laid out by the layout that called it.
    if (!template_ || filling_) return;
    content();
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const Row& r) { return !r.object; }),
                rows_.end());

    const float view = ViewLength(), item = ItemLength(), stride = Stride();
    int first = 0, last = -1;
    if (view > 0 && item > 0 && stride > 0 && count_ > 0) {
        const float start = offset_ - settings.paddingStart;
        // Items that merely touch an edge are left out. With items of 100, spacing 10, a view of
        // 400 and start 250, first is floor(150 / 110) + 1 = 2 and last is ceil(650 / 110) - 1 =
        // 5.
        first = std::max(0, static_cast<int>(std::floor((start - item) / stride)) + 1);
        last = std::min(count_ - 1, static_cast<int>(std::ceil((start + view) / stride)) - 1);
    }
    auto wanted = [&](int index) {
        return index >= 0 && index < count_ &&
               ((index >= first && index <= last) || index == pinned_);
    };

    for (Row& row : rows_) {
        if (row.index < 0 || wanted(row.index)) continue;
        row.index = -1;
        row.object->SetActive(false);
        row.object->name = template_->name;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].index < 0) continue;
        GameObject* object = rows_[i].object.get();
        Place(*object, rows_[i].index);
        if (refill) Fill(*object, rows_[i].index);
    }

    auto bring = [&](int index) {
        if (!wanted(index) || RowForItem(index)) return;
        auto spare =
            std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.index < 0; });
        GameObject* object = nullptr;
        if (spare != rows_.end()) {
            spare->index = index;
            object = spare->object.get();
        } else {
            object = MakeRow();
            if (!object) return;
            rows_.push_back({object, index});
        }
        // Placed before it is activated, so a reused row is not active at its former item's
        // position; filled last, when its index is already recorded.
        Place(*object, index);
        object->SetActive(true);
        Fill(*object, index);
    };
    for (int index = first; index <= last; ++index) bring(index);
    bring(pinned_);
}

GameObject* ListView::MakeRow() {
    GameObject* object = Instantiate(*template_, content());
    if (!object) return nullptr;
    if (!object->GetComponent<RectTransform>()) object->AddComponent<RectTransform>();
    Guarded("a new row of \"" + gameObject()->name + "\"", [&] { onRowCreated.Invoke(*object); });
    return object;
}

void ListView::Place(GameObject& row, int index) const {
    RectTransform* rect = row.GetComponent<RectTransform>();
    if (!rect) return;
    const float at = ItemPositionInViewport(index);
    if (settings.axis == ListAxis::Vertical) {
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        // The position counts down from the view's top while y points up, hence the minus: item 3
        // with stride 110 and offset 250 lies 80 below the top.
        rect->anchoredPosition = {0, -at};
        rect->sizeDelta = {0, ItemLength()};
    } else {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0, 1};
        rect->pivot = {0, 0.5f};
        rect->anchoredPosition = {at, 0};
        rect->sizeDelta = {ItemLength(), 0};
    }
}

void ListView::Fill(GameObject& row, int index) {
    if (!fill_) return;
    // While this is set, Init, SetItemCount, Refresh and Layout return at once.
    filling_ = true;
    Guarded("filling row " + std::to_string(index) + " of \"" + gameObject()->name + "\"",
            [&] { fill_(row, index); });
    filling_ = false;
}

void ListView::OnBeginDrag(const PointerEvent& event, Vector2 pressCanvasPosition) {
    if (dragging_ || count_ <= 0) return;  // a second finger does not take over
    ForgetMotion();
    dragging_ = true;
    dragPointer_ = event.pointerId;
    // Starting from the press and not from the current position makes the first OnDrag include the
    // travel that led up to the drag.
    lastPointer_ = pressCanvasPosition;
}

void ListView::OnDrag(const PointerEvent& event) {
    if (!dragging_ || event.pointerId != dragPointer_) return;
    const Vector2 moved = event.canvasPosition - lastPointer_;
    lastPointer_ = event.canvasPosition;
    const float along = settings.axis == ListAxis::Vertical ? moved.y : -moved.x;
    const float before = offset_;
    // Past either end the content follows at half the finger's pace, at most a fifth of
    // the view, and springs back when let go: the end shows instead of stopping dead.
    const float reach = ViewLength() * kOverscroll, end = maxScrollOffset();
    float next = offset_ + along;
    // Only the part past the end is halved, and only while pulling outwards. From offset 20 a pull
    // of -60 would reach -40 and becomes -20. In a view of 400 the pull stops at 80.
    if (next < 0 && along < 0)
        next = std::min(offset_, 0.0f) + (next - std::min(offset_, 0.0f)) / 2;
    if (next > end && along > 0)
        next = std::max(offset_, end) + (next - std::max(offset_, end)) / 2;
    offset_ = std::clamp(next, -reach, end + reach);
    dragMoved_ += offset_ - before;
    Layout();
}

void ListView::OnEndDrag(const PointerEvent& event) {
    if (!dragging_ || event.pointerId != dragPointer_) return;
    dragging_ = false;
    dragMoved_ = 0;
    // Read before inertia is switched off, so listeners get the release speed either way; they are
    // called last and may start a glide of their own.
    const float release = velocity();
    if (!settings.inertia) velocity_ = 0;
    onEndDrag.Invoke(release);
}

void ListView::OnScroll(Vector2 notches) {
    if (dragging_ || count_ <= 0) return;
    const float steps = settings.axis == ListAxis::Vertical ? -notches.y : notches.x - notches.y;
    if (steps == 0) return;
    if (settings.snapping) {
        // From where the list is heading, so quick notches add up.
        SnapTo(HeadingItemIndex() + static_cast<int>(std::lround(steps)), settings.snapSpeed);
        return;
    }
    const float from = target_ ? target_->offset : offset_;
    GlideTo(from + steps * settings.wheelStep, settings.snapSpeed);
}

// Steps in when keys would leave the list although it has a further item in that direction: it
// scrolls there and returns a widget of that row. Moves across the axis, or past the first or last
// item, keep the proposed widget.
Selectable* ListView::OnNavigateFrom(Selectable* current, MoveDirection direction,
                                     Selectable* proposed) {
    const int index = ItemIndexOf(current->gameObject());
    if (index < 0) return proposed;
    if (proposed && ItemIndexOf(proposed->gameObject()) >= 0) return proposed;  // within the list
    const bool vertical = settings.axis == ListAxis::Vertical;
    int step = 0;
    if (vertical && direction == MoveDirection::Down) step = 1;
    if (vertical && direction == MoveDirection::Up) step = -1;
    if (!vertical && direction == MoveDirection::Right) step = 1;
    if (!vertical && direction == MoveDirection::Left) step = -1;
    const int next = index + step;
    if (step == 0 || next < 0 || next >= count_) return proposed;

    ScrollIntoView(next, true);
    pinned_ = next;
    Layout();
    GameObject* row = RowForItem(next);
    if (!row) return proposed;
    std::vector<Selectable*> widgets;
    CollectWidgets(row, widgets);
    // The widget nearest the edge the selection comes in by, and level with where it was.
    const Rect rowRect = UiLayout::ResolveRect(*row);
    const Vector2 from = Centre(UiLayout::ResolveRect(*current->gameObject()));
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* widget : widgets) {
        const Vector2 c = Centre(UiLayout::ResolveRect(*widget->gameObject()));
        float entry = 0, across = 0;
        if (vertical) {
            entry = step > 0 ? rowRect.y + rowRect.height - c.y : c.y - rowRect.y;
            across = std::fabs(c.x - from.x);
        } else {
            entry = step > 0 ? c.x - rowRect.x : rowRect.x + rowRect.width - c.x;
            across = std::fabs(c.y - from.y);
        }
        // Being out of line counts double: 20 from the edge and 30 aside scores 80 and loses to 50
        // from the edge in line.
        if (const float score = entry + 2 * across; score < bestScore) {
            bestScore = score;
            best = widget;
        }
    }
    return best ? best : proposed;
}

void ListView::OnSelectedInside(Selectable* widget) {
    const int index = ItemIndexOf(widget->gameObject());
    if (index < 0) return;
    // Gliding pins the row, so the selected widget is not recycled on the way.
    ScrollIntoView(index, true);
}

// Jumps to the end of the glide, so that rectangles read afterwards are the final ones. During a
// drag the finger keeps control.
void ListView::OnSettle() {
    if (!target_ || dragging_) return;
    offset_ = target_->offset;
    ForgetMotion();
    Layout();
}

}  // namespace host

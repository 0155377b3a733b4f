/*
 * Tracks which pointers hold a widget and whether it is selected, and turns that state into a tint
 * and a scale. A press enters both id lists; holding_ then decides whether later drags and
 * releases are accepted, while pressingOver_ decides whether the widget looks pressed. Hooks run
 * after the lists and the look are up to date. Selection is mirrored in a static list shared by
 * all widgets, so changes to it go through MarkSelected.
 */
#include "host/ui/selectable.h"

#include <algorithm>

#include "host/ui/image.h"

namespace host {
namespace {

void Remove(std::vector<std::int64_t>& list, std::int64_t id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

bool Has(const std::vector<std::int64_t>& list, std::int64_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// The shared list holds raw pointers, so a destroyed widget has to leave it here.
Selectable::~Selectable() { MarkSelected(false); }

void Selectable::MarkSelected(bool selected) {
    // Without this return, selecting twice would list the widget twice.
    if (selected == selected_) return;
    selected_ = selected;
    if (selected)
        allSelected_.push_back(this);
    else
        allSelected_.erase(std::remove(allSelected_.begin(), allSelected_.end(), this),
                           allSelected_.end());
}

void Selectable::OnDisable() {
    // Read before the lists are cleared, so that OnPointerCancel runs only when a pointer was
    // really held.
    const bool wasHeld = !holding_.empty();
    pressingOver_.clear();
    holding_.clear();
    MarkSelected(false);
    RefreshLook();
    if (wasHeld) OnPointerCancel();
}

void Selectable::PointerDown(const PointerEvent& event) {
    if (!Has(holding_, event.pointerId)) holding_.push_back(event.pointerId);
    if (!Has(pressingOver_, event.pointerId)) pressingOver_.push_back(event.pointerId);
    RefreshLook();
    OnPointerDown(event);
}

void Selectable::PointerDrag(const PointerEvent& event) {
    if (!Has(holding_, event.pointerId)) return;
    const bool wasOver = Has(pressingOver_, event.pointerId);
    if (event.over && !wasOver) pressingOver_.push_back(event.pointerId);
    if (!event.over && wasOver) Remove(pressingOver_, event.pointerId);
    if (event.over != wasOver) RefreshLook();
    OnPointerDrag(event);
}

void Selectable::PointerUp(const PointerEvent& event) {
    if (!Has(holding_, event.pointerId)) return;  // forgotten meanwhile (disabled)
    Remove(holding_, event.pointerId);
    Remove(pressingOver_, event.pointerId);
    // The look goes first, so a response that recolours the widget keeps its colour.
    RefreshLook();
    OnPointerUp(event);
}

void Selectable::SetSelectedLook(bool selected) {
    if (selected_ == selected) return;
    MarkSelected(selected);
    RefreshLook();
}

// Undoes the old look before applying the next, so scales never compound: a selected widget at
// 1.06 that is pressed returns to 1 and then goes to 0.95.
void Selectable::RefreshLook() {
    // Undo the look in place, but only what nobody has changed since.
    if (Image* image = lookedImage_.get(); image && image->color == appliedColor_)
        image->color = baseColor_;
    if (GameObject* object = lookedObject_.get();
        object && object->transform.localScale == appliedScale_)
        object->transform.localScale = baseScale_;
    // Dropped even when the undo was skipped, so a colour or scale set by others becomes the base
    // of the next look.
    lookedImage_.reset();
    lookedObject_.reset();

    const bool pressed = isPressed() && IsInteractable();
    const bool selected = selected_ && IsInteractable();
    if (!pressed && !selected) return;

    Image* image = targetGraphic ? targetGraphic.get() : gameObject()->GetComponent<Image>();
    GameObject* object = image ? image->gameObject() : gameObject();
    const float scale = pressed ? pressedScale : selectedScale;
    baseScale_ = object->transform.localScale;
    appliedScale_ = {baseScale_.x * scale, baseScale_.y * scale, baseScale_.z};
    object->transform.localScale = appliedScale_;
    lookedObject_ = object;
    if (image && pressed) {
        baseColor_ = image->color;
        appliedColor_ = {baseColor_.r * pressedTint.r, baseColor_.g * pressedTint.g,
                         baseColor_.b * pressedTint.b, baseColor_.a * pressedTint.a};
        image->color = appliedColor_;
        lookedImage_ = image;
    }
}

}  // namespace host

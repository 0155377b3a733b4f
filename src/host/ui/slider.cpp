/*
 * Clamps a number to a range and shows it as a fill amount and a handle position. Pointer and key
 * input, like the public setters, ends in Set, which stores, redraws and only then notifies, so
 * listeners see the widget already updated.
 */
#include "host/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "host/ui/image.h"
#include "host/ui/layout.h"
#include "host/ui/rect_transform.h"

namespace host {

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return (value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::Start() { ShowValue(); }

void Slider::OnPointerDown(const PointerEvent& event) {
    if (IsInteractable()) SetFromPointer(event.canvasPosition);
}

void Slider::OnPointerDrag(const PointerEvent& event) {
    if (IsInteractable()) SetFromPointer(event.canvasPosition);
}

bool Slider::OnNavigate(MoveDirection direction) {
    if (direction != MoveDirection::Left && direction != MoveDirection::Right) return false;
    // A range of 0 to 50 moves by 5 per key press, or by 1 with wholeNumbers.
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) / 10;
    SetValue(value() + (direction == MoveDirection::Right ? step : -step));
    return true;
}

float Slider::Clamp(float value) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    const float old = this->value();
    value_ = Clamp(value);
    ShowValue();
    // Compared after clamping, so pushing against an end already reached notifies nobody.
    if (notify && value_ != old) onValueChanged.Invoke(value_);
}

void Slider::SetFromPointer(Vector2 canvasPosition) {
    const Rect rect = UiLayout::TouchRect(*gameObject());  // as drawn in a fitted popup
    if (rect.width <= 0) return;
    // With x = 100 and width = 200, a pointer at 150 gives 0.25; one beyond the edges is held to 0
    // or 1 by the callee.
    SetNormalizedValue((canvasPosition.x - rect.x) / rect.width);
}

void Slider::ShowValue() {
    const float t = normalizedValue();
    if (Image* fill = fillImage.get()) fill->fillAmount = t;
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

}  // namespace host

#pragma once

#include "host/engine/ref.h"
#include "host/engine/responses.h"
#include "host/ui/selectable.h"

namespace host {

class Image;
class RectTransform;

/// A value between minValue and maxValue, set by dragging along the slider's rectangle
/// (left = minValue, right = maxValue) or by left/right while it is selected. Also serves
/// as a progress bar when not interactable.
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    /// Rounds the value to whole numbers.
    bool wholeNumbers = false;
    /// Called with the new value after every change made by a drag, a key or SetValue.
    Responses<float> onValueChanged;
    /// A Filled image whose fillAmount follows the value; optional.
    Ref<Image> fillImage;
    /// A handle whose horizontal anchors follow the value; optional.
    Ref<RectTransform> handleRect;

    Slider() { pressedScale = 1; }

    /// The value, clamped to the range (and rounded when wholeNumbers).
    float value() const { return Clamp(value_); }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    void Start() override;

protected:
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    bool OnNavigate(MoveDirection direction) override;
    bool KeepsDrags() const override { return true; }

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(Vector2 canvasPosition);
    void ShowValue();

    float value_ = 0;
};

}  // namespace host

#pragma once

#include <cstdint>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class EventSystem;
class Image;

/// A direction of keyboard or gamepad navigation.
enum class MoveDirection { Left, Right, Up, Down };

/// One pointer (mouse or finger) as a widget sees it.
struct PointerEvent {
    std::int64_t pointerId = 0;
    Vector2 canvasPosition;  ///< reference units, origin lower-left
    bool over = false;       ///< the pointer is over this widget (top-most there)
};

/// Base of the interface widgets that pointers, keys and gamepads can reach. The event
/// system calls the On… hooks; widgets never read input themselves. While pressed, the
/// target image is tinted by pressedTint and its object scaled by pressedScale; while
/// selected by navigation, scaled by selectedScale. The look is undone when it ends, unless
/// someone else changed the colour or scale meanwhile.
class Selectable : public Behaviour {
public:
    /// A widget that is not interactable still catches pointers (nothing below it gets
    /// them) but never reacts.
    bool interactable = true;
    /// Whether arrow keys and the d-pad may select it. Buttons that share the screen with
    /// gameplay (a HUD pause button, the on-screen controls) turn it off, so gameplay keys
    /// never land on them.
    bool navigable = true;
    /// The picture that shows the pressed look; unset: this object's Image.
    Ref<Image> targetGraphic;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    float pressedScale = 0.95f;
    float selectedScale = 1.06f;
    /// The ring drawn round the selected look: its gap from the widget and its two bands,
    /// reference units, and how far beyond the selected look it reaches in all.
    static constexpr float kFocusGap = 6;
    static constexpr float kFocusAccentWidth = 8;
    static constexpr float kFocusEdgeWidth = 3;
    static constexpr float kFocusReach = kFocusGap + kFocusAccentWidth + kFocusEdgeWidth;

    /// Interactable, and active and enabled in the scene.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return !pressingOver_.empty(); }
    bool isSelected() const { return selected_; }
    /// Every widget selected now (one at most per event system): the drawing asks it
    /// rather than every object for its widgets.
    static const std::vector<const Selectable*>& AllSelected() { return allSelected_; }

    ~Selectable() override;
    void OnDisable() override;

protected:
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    /// The pointer moved while it holds this widget (over says whether it still is on it).
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    /// The pointer that pressed this widget was released (over: on this widget).
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    /// Enter, Space or gamepad A while selected.
    virtual void OnSubmit() {}
    /// A navigation key while selected; true when the widget used it (a slider's left and
    /// right), false to let the selection move.
    virtual bool OnNavigate(MoveDirection /*direction*/) { return false; }
    /// The pointers holding it were forgotten (hidden, disabled); default: nothing.
    virtual void OnPointerCancel() {}
    /// Whether a drag that starts on it stays with it (a slider) instead of moving the
    /// scroll area around it.
    virtual bool KeepsDrags() const { return false; }

private:
    friend class EventSystem;
    void PointerDown(const PointerEvent& event);
    void PointerDrag(const PointerEvent& event);
    void PointerUp(const PointerEvent& event);
    void SetSelectedLook(bool selected);
    /// Sets selected_ and keeps allSelected_ with it.
    void MarkSelected(bool selected);
    void RefreshLook();

    static inline std::vector<const Selectable*> allSelected_;

    std::vector<std::int64_t> pressingOver_;  // pointers pressed on it and still over it
    std::vector<std::int64_t> holding_;       // pointers pressed on it, over or not
    bool selected_ = false;
    // The look in place and what it replaced, to undo exactly what was done.
    Ref<Image> lookedImage_;
    Ref<GameObject> lookedObject_;
    Color baseColor_;
    Vector3 baseScale_;
    Color appliedColor_;
    Vector3 appliedScale_;
};

}  // namespace host

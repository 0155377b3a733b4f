/*
 * Runs onClick for a release over the button or a submit, while interactable.
 */
#include "host/ui/button.h"

namespace host {

void Button::OnPointerUp(const PointerEvent& event) {
    if (event.over && IsInteractable()) onClick.Invoke();
}

void Button::OnSubmit() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace host

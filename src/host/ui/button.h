#pragma once

#include "host/engine/responses.h"
#include "host/ui/selectable.h"

namespace host {

/// A clickable widget. A click is a press and a release over the same button (or Enter,
/// Space, gamepad A while it is selected); it runs onClick when the button is interactable.
class Button : public Selectable {
public:
    Responses<> onClick;

protected:
    void OnPointerUp(const PointerEvent& event) override;
    void OnSubmit() override;
};

}  // namespace host

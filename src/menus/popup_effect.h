#pragma once

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"
#include "menus/effect_placement.h"

namespace host {
class Image;
}  // namespace host

/// How a popup comes in: sliding between two local positions, or zooming between two scales.
enum class EffectType { Move = 0, Zoom = 1 };

/// Opens its popup with an animation each time the popup is shown (its backdrop fading in)
/// and closes it the reverse way on ClosePopup, then runs feedBack (typically: hide it).
class PopupEffect : public host::Behaviour {
public:
    EffectType effectType = EffectType::Zoom;
    host::Ref<host::Image> imgBg;  ///< optional backdrop, faded in and out
    /// Local positions (Move) or scales (Zoom): opening goes start → end.
    host::Vector3 start;
    host::Vector3 end;
    float duration = 0.5f;             ///< seconds, for each of opening and closing
    host::Responses<> feedBack;        ///< runs when closing has finished
    host::Responses<> enableFeedBack;  ///< runs as opening begins

    /// Copies of start and end taken when the last opening finished; zero before that, so
    /// closing a popup that never finished opening shrinks or slides it to zero.
    host::Vector3 currentStart;
    host::Vector3 currentEnd;

    /// The opening animation.
    void OnEnable() override;
    /// Stops this popup's running animations, so a reopened popup is not fought over.
    void OnDisable() override;
    /// The closing animation, then feedBack. Does nothing for an unknown effect type.
    void ClosePopup();

private:
    TweenLease tweens_;
};

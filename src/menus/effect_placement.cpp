/*
 * Reads, writes and tweens positions so that callers need not know whether an object is placed by
 * a RectTransform or a plain transform. The public tweens each read a start value when called and
 * pass it, with a matching setter, to VectorTween, which drives a single float from 0 to 1.
 * TweenLease provides a throwaway object to bind tweens to, so replacing that object ends them.
 */
#include "menus/effect_placement.h"

#include <functional>

#include "host/engine/object.h"
#include "host/engine/tween.h"
#include "host/ui/layout.h"
#include "host/ui/rect_transform.h"

namespace EffectPlacement {

host::Vector3 WorldPosition(const host::GameObject& object) {
    const auto* rect = object.GetComponent<host::RectTransform>();
    if (!rect) return object.transform.position();
    const host::Rect r = host::UiLayout::ResolveRect(object);
    // The pivot is a fraction of the resolved rectangle: x 100, width 40 and pivot.x 0.5 give 120.
    return {r.x + r.width * rect->pivot.x, r.y + r.height * rect->pivot.y, 0};
}

void SetWorldPosition(host::GameObject& object, host::Vector3 position) {
    auto* rect = object.GetComponent<host::RectTransform>();
    if (!rect) {
        object.transform.SetPosition(position);
        return;
    }
    // The anchored position shifts the pivot one for one in canvas units.
    const host::Vector3 now = WorldPosition(object);
    // Only the difference is added, so the anchors need not be known: an element at 120 that is
    // wanted at 150 has its anchored x raised by 30, whatever it was. The requested z is ignored.
    rect->anchoredPosition.x += position.x - now.x;
    rect->anchoredPosition.y += position.y - now.y;
}

host::Vector3 LocalPosition(const host::GameObject& object) {
    if (const auto* rect = object.GetComponent<host::RectTransform>())
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
    return object.transform.localPosition;
}

void SetLocalPosition(host::GameObject& object, host::Vector3 position) {
    if (auto* rect = object.GetComponent<host::RectTransform>()) {
        rect->anchoredPosition = {position.x, position.y};
        return;
    }
    object.transform.localPosition = position;
}

namespace {

host::Tween& VectorTween(host::GameObject& object, host::Vector3 from, host::Vector3 to,
                         float seconds, host::Object* lifeTarget,
                         void (*set)(host::GameObject&, host::Vector3)) {
    // The callback runs long after this call and lifeTarget may outlive the object, so the object
    // is held by Ref and looked up again at each step.
    host::Ref<host::GameObject> ref(&object);
    host::Object* target = lifeTarget ? lifeTarget : &object;
    return host::Tween::Float(host::Ref<host::Object>(target), 0, 1, seconds,
                              [ref, from, to, set](float f) {
                                  if (host::GameObject* o = ref.get())
                                      set(*o, host::Lerp(from, to, f));
                              });
}

}  // namespace

host::Tween& Move(host::GameObject& object, host::Vector3 to, float durationSeconds,
                  host::Object* lifeTarget) {
    // The destination is a fixed point: if whatever stands there moves during the flight, the
    // tween does not follow it.
    return VectorTween(object, WorldPosition(object), to, durationSeconds, lifeTarget,
                       &SetWorldPosition);
}

host::Tween& LocalMove(host::GameObject& object, host::Vector3 to, float durationSeconds,
                       host::Object* lifeTarget) {
    return VectorTween(object, LocalPosition(object), to, durationSeconds, lifeTarget,
                       &SetLocalPosition);
}

host::Tween& Scale(host::GameObject& object, host::Vector3 to, float durationSeconds,
                   host::Object* lifeTarget) {
    return VectorTween(object, object.transform.localScale, to, durationSeconds, lifeTarget,
                       [](host::GameObject& o, host::Vector3 v) { o.transform.localScale = v; });
}

}  // namespace EffectPlacement

TweenLease::TweenLease() : life_(std::make_unique<host::Object>()) {}
// Defined here because the header only forward-declares host::Object, and unique_ptr needs the
// complete type to delete it.
TweenLease::~TweenLease() = default;

// The new object exists before the old one is destroyed, so target() stays non-null, but a raw
// pointer taken from target() earlier dangles afterwards.
void TweenLease::Renew() { life_ = std::make_unique<host::Object>(); }

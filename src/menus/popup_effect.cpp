/*
 * Animates a popup in on activation and out on ClosePopup, by scale or local position, with a fade
 * of the backdrop alongside. The tweens are all bound to the current target of tweens_, so
 * OnDisable ends them together by renewing it. When opening completes it copies start and end, and
 * closing later heads for that copy of start.
 */
#include "menus/popup_effect.h"

#include "host/engine/tween.h"
#include "host/ui/image.h"

namespace {

void FadeBg(host::Image* image, float toAlpha, float seconds, host::Object* lifeTarget) {
    host::Ref<host::Image> ref(image);
    // Read at the call, so a fade sets out from the alpha the backdrop has at that moment.
    const float from = image->color.a;
    host::Tween::Float(host::Ref<host::Object>(lifeTarget), from, toAlpha, seconds, [ref](float a) {
        if (host::Image* i = ref.get()) i->color.a = a;
    });
}

}  // namespace

void PopupEffect::OnEnable() {
    host::GameObject& popup = *gameObject();
    host::Object* life = tweens_.target();
    if (host::Image* bg = imgBg.get()) {
        // Clear at once, then fade in over the opening.
        host::Ref<host::Image> ref(bg);
        // The lease may be renewed before the callback runs; the Ref shows whether this target
        // still exists, which a raw pointer could not.
        host::Ref<host::Object> lifeRef(life);
        const float seconds = duration;
        host::Tween::Float(host::Ref<host::Object>(life), bg->color.a, 0, 0, [ref](float a) {
            if (host::Image* i = ref.get()) i->color.a = a;
        }).OnComplete([ref, lifeRef, seconds] {
            if (ref && lifeRef) FadeBg(ref.get(), 1, seconds, lifeRef.get());
        });
    }
    host::Ref<PopupEffect> self(this);
    auto captured = [self] {
        if (!self) return;
        self->currentStart = self->start;
        self->currentEnd = self->end;
    };
    if (effectType == EffectType::Zoom) {
        // Set before the tween is made, because Scale takes its starting value from the current
        // scale.
        popup.transform.localScale = start;
        EffectPlacement::Scale(popup, end, duration, life).OnComplete(captured);
    } else if (effectType == EffectType::Move) {
        EffectPlacement::SetLocalPosition(popup, start);
        EffectPlacement::LocalMove(popup, end, duration, life).OnComplete(captured);
    }
    enableFeedBack.Invoke();
}

void PopupEffect::OnDisable() { tweens_.Renew(); }

void PopupEffect::ClosePopup() {
    // Returning here skips the backdrop fade and feedBack as well.
    if (effectType != EffectType::Zoom && effectType != EffectType::Move) return;
    host::GameObject& popup = *gameObject();
    host::Object* life = tweens_.target();
    if (host::Image* bg = imgBg.get()) FadeBg(bg, 0, duration, life);
    host::Ref<PopupEffect> self(this);
    auto closed = [self] {
        if (self) self->feedBack.Invoke();
    };
    // The way back ends at the copy, so changing start while the popup is open does not alter this
    // closing.
    if (effectType == EffectType::Zoom)
        EffectPlacement::Scale(popup, currentStart, duration, life).OnComplete(closed);
    else
        EffectPlacement::LocalMove(popup, currentStart, duration, life).OnComplete(closed);
}

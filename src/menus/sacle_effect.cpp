/*
 * Scales the object to endValue on activation, then starts an endless pulse from that tween's
 * completion; both are bound to the lease.
 */
#include "menus/sacle_effect.h"

#include "host/engine/tween.h"

void SacleEffect::OnEnable() {
    host::Ref<SacleEffect> self(this);
    EffectPlacement::Scale(*gameObject(), endValue, duration, tweens_.target())
        .SetEase(host::Ease::Linear)
        .OnComplete([self] {
            if (!self) return;
            // Begins at endValue, where the pop ended; with duration 1 a full pulse takes 2 s.
            EffectPlacement::Scale(*self->gameObject(), self->startValue, self->duration,
                                   self->tweens_.target())
                .SetEase(host::Ease::Linear)
                .SetLoops(-1, host::LoopType::Yoyo);
        });
}

void SacleEffect::OnDisable() { tweens_.Renew(); }

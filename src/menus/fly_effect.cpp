#include "menus/fly_effect.h"

#include <string>
#include <utility>

#include "host/engine/tween.h"
#include "host/ui/text.h"
#include "menus/effect_placement.h"

void FlyEffect::OnEnable() {
    currentPosition = EffectPlacement::WorldPosition(*gameObject());
    host::GameObject* icon = iconReaward.get();
    if (!icon) return;
    icon->SetActive(true);
    icon->transform.localScale = {kIconStartScale, kIconStartScale, kIconStartScale};
    EffectPlacement::Scale(*icon, host::Vector3::one(), kIconPopSeconds);
}

void FlyEffect::PlayEffect(int reward, std::function<void(bool)> flydone) {
    if (txtReward) txtReward->text = std::to_string(reward);
    StartSequence(FlySequence(std::move(flydone)));
}

host::Sequence FlyEffect::FlySequence(std::function<void(bool)> flydone) {
    co_await host::Wait(delayTime);
    host::GameObject* icon = iconReaward.get();
    if (!icon) {
        // Nothing to fly: the reward still arrives, after the same wait.
        Landed(flydone);
        co_return;
    }
    const host::Vector3 to =
        target ? EffectPlacement::WorldPosition(*target) : EffectPlacement::WorldPosition(*icon);
    host::Ref<FlyEffect> self(this);
    EffectPlacement::Move(*icon, to, kFlightSeconds)
        .SetEase(host::Ease::InExpo)
        .OnComplete([self, flydone = std::move(flydone)] {
            if (self) self->Landed(flydone);
        });
}

void FlyEffect::Landed(const std::function<void(bool)>& flydone) {
    if (host::GameObject* icon = iconReaward.get()) {
        icon->SetActive(false);
        EffectPlacement::SetWorldPosition(*icon, currentPosition);
    }
    gameObject()->SetActive(false);
    if (flydone) flydone(true);
}

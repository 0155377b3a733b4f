/*
 * Flies one icon for a queue of rewards, one flight at a time. PlayEffect appends a flight and
 * starts FlySequence only when none is running; the sequence shows the front amount, waits, moves
 * the icon, then removes the flight and reports it. Activation has to come first, because OnEnable
 * records the home position the icon returns to.
 */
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

void FlyEffect::OnDisable() {
    // The waiting callbacks are dropped here without being called.
    flights_.clear();
    flying_ = false;
}

void FlyEffect::PlayEffect(int reward, std::function<void(bool)> flydone) {
    flights_.push_back(Flight{reward, std::move(flydone)});
    // The running sequence takes the new flight from the queue in a later round of its loop; a
    // second sequence would move the same icon.
    if (flying_) return;
    flying_ = true;
    StartSequence(FlySequence());
}

host::Sequence FlyEffect::FlySequence() {
    while (!flights_.empty()) {
        if (txtReward) txtReward->text = std::to_string(flights_.front().reward);
        co_await host::Wait(delayTime);
        // Without an icon nothing flies: the reward still arrives, after the same wait.
        if (host::GameObject* icon = iconReaward.get()) {
            const host::Vector3 to = target ? EffectPlacement::WorldPosition(*target)
                                            : EffectPlacement::WorldPosition(*icon);
            // Reset before the tween starts: the previous flight left it true, which would end the
            // wait below at once.
            landed_ = false;
            host::Ref<FlyEffect> self(this);
            EffectPlacement::Move(*icon, to, kFlightSeconds)
                .SetEase(host::Ease::InExpo)
                .OnComplete([self] {
                    if (self) self->landed_ = true;
                });
            // The tween dies with the icon and then never completes, so a destroyed icon has to
            // end the wait too.
            co_await host::WaitUntil([this] { return landed_ || !iconReaward; });
        }
        if (flights_.empty()) co_return;  // switched off meanwhile
        // Moved out before the pop, because flydone is called last, when the queue entry is gone.
        const Flight flight = std::move(flights_.front());
        flights_.pop_front();
        if (host::GameObject* icon = iconReaward.get()) {
            EffectPlacement::SetWorldPosition(*icon, currentPosition);
            // The next flight starts from home, popping in again.
            if (flights_.empty()) {
                icon->SetActive(false);
            } else {
                icon->transform.localScale = {kIconStartScale, kIconStartScale, kIconStartScale};
                // The pop takes 0.5 s and the next flight first waits delayTime, so at the default
                // 0.6 s the icon is full size before it leaves.
                EffectPlacement::Scale(*icon, host::Vector3::one(), kIconPopSeconds);
            }
        }
        if (flights_.empty()) {
            flying_ = false;
            gameObject()->SetActive(false);
        }
        if (flight.flydone) flight.flydone(true);
    }
}

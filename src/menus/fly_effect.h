#pragma once

#include <functional>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/sequence.h"

namespace host {
class GameObject;
class Text;
}  // namespace host

/// One reward icon (the hearts) flying to its counter. Inactive between payouts: the UI hub
/// activates it and calls PlayEffect; it switches itself off when the icon lands.
class FlyEffect : public host::Behaviour {
public:
    // Designer wiring.
    host::Ref<host::GameObject> iconReaward;  ///< the flying icon; pops in on activation
    host::Ref<host::Text> txtReward;          ///< shows the amount
    host::Ref<host::GameObject> target;       ///< where the icon flies (the heart counter)
    float delayTime = 0.6f;                   ///< seconds before the flight

    // Run time.
    host::Vector3 currentPosition;  ///< this effect's world position at activation: the icon's home

    /// Shows the icon, remembers its home and pops it in, at every activation.
    void OnEnable() override;
    /// Shows reward, waits delayTime, flies the icon to target in 1 s (InExpo); on landing
    /// hides the icon, puts it home, switches the effect off and calls flydone(true), once.
    /// Call it while the effect is active.
    void PlayEffect(int reward, std::function<void(bool)> flydone);

    static constexpr float kIconPopSeconds = 0.5f;
    static constexpr float kIconStartScale = 0.1f;
    static constexpr float kFlightSeconds = 1.0f;

private:
    host::Sequence FlySequence(std::function<void(bool)> flydone);
    void Landed(const std::function<void(bool)>& flydone);
};

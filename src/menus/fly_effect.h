#pragma once

#include <deque>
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
    /// Forgets flights still to come (the effect was switched off from outside).
    void OnDisable() override;
    /// Shows reward, waits delayTime, flies the icon to target in 1 s (InExpo); on landing
    /// hides the icon, puts it home, switches the effect off and calls flydone(true), once.
    /// A play that comes while the icon is still on its way flies after it lands, so every
    /// play reports exactly once. Call it while the effect is active.
    void PlayEffect(int reward, std::function<void(bool)> flydone);

    static constexpr float kIconPopSeconds = 0.5f;
    static constexpr float kIconStartScale = 0.1f;
    static constexpr float kFlightSeconds = 1.0f;

private:
    struct Flight {
        int reward = 0;
        std::function<void(bool)> flydone;
    };
    host::Sequence FlySequence();

    std::deque<Flight> flights_;  // the one flying first, then those waiting for the icon
    bool flying_ = false;         // FlySequence is running
    bool landed_ = false;         // the current flight's tween has completed
};

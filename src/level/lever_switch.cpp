#include "level/lever_switch.h"

#include <cmath>

#include "host/engine/tween.h"
#include "host/physics/collider2d.h"

void LeverSwitch::Start() { isOn = false; }

void LeverSwitch::OnTriggerEnter2D(host::Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return;
    // The handle swings to fixed angles: off → on lands on −35°, on → off on +35°, whatever
    // angle an earlier, unfinished turn had reached.
    const float goal = isOn ? kOnToOffAngle : kOffToOnAngle;
    host::Ref<LeverSwitch> self(this);
    auto flip = [self] {
        LeverSwitch* lever = self.get();
        if (!lever) return;
        const bool wasOn = lever->isOn;
        lever->isOn = !wasOn;
        if (wasOn)
            lever->switchOff.Invoke();
        else
            lever->switchOn.Invoke();
    };
    host::GameObject* handle = _switch.get();
    if (!handle) {
        flip();
        return;
    }
    const float from = handle->transform.localRotationZ;
    // Shortest way round: the difference folded into −180..180.
    float delta = std::fmod(goal - from, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    host::Ref<host::GameObject> ref(handle);
    host::Tween::Float(host::Ref<host::Object>(handle), from, from + delta, kTurnSeconds,
                       [ref](float angle) {
                           if (host::GameObject* h = ref.get()) h->transform.localRotationZ = angle;
                       })
        .OnComplete(flip);
}

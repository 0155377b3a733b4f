/*
 * Moves an object along a straight segment by tracking the distance covered. Start records the
 * anchor; Update spends the frame's step on that distance, folding it at the ends, then writes x
 * and y from the anchor, so outside changes to them are lost while z is kept.
 */
#include "host/platformer/ai_fly.h"

#include <algorithm>
#include <cmath>

#include "host/engine/time.h"
#include "host/platformer/character.h"

namespace host {

void AIFly::Start() {
    const Vector3 p = transform().position();
    start_ = {p.x, p.y};
    travelled_ = 0;
    outward_ = true;
}

void AIFly::Update() {
    const float length = std::hypot(Offset.x, Offset.y);
    if (length <= 0 || Speed <= 0) return;
    if (auto* character = gameObject()->GetComponent<Character>();
        character && character->ConditionState() == Character::ConditionStates::Dead)
        return;
    // With length 3, travelled_ 2.5 outward and a step of 1, 0.5 reaches the end and 0.5 goes
    // back, giving 2.5 again.
    float step = Speed * Time::deltaTime;
    // Bounce at the ends within the same frame, so the path length per frame stays exact.
    while (step > 0) {
        const float room = outward_ ? length - travelled_ : travelled_;
        // Turning uses up no step; since length is above zero, the other direction has room and
        // the loop ends.
        if (room <= 0) {
            outward_ = !outward_;
            continue;
        }
        const float used = std::min(step, room);
        travelled_ += outward_ ? used : -used;
        step -= used;
        if (used == room) outward_ = !outward_;
    }
    const float t = travelled_ / length;
    const Vector3 p = transform().position();
    transform().SetPosition({start_.x + Offset.x * t, start_.y + Offset.y * t, p.z});
    if (auto* character = gameObject()->GetComponent<Character>(); character && Offset.x != 0)
        character->Face((Offset.x > 0) == outward_);
}

}  // namespace host

/*
 * Fires a repeating action while a living player is near. Update stops early for a dead owner,
 * then advances its timer, and only then weighs PlayerInRange and Interval.
 */
#include "host/platformer/ai_act.h"

#include <cmath>

#include "host/engine/time.h"
#include "host/platformer/character.h"

namespace host {

bool AIAct::PlayerInRange() const {
    const Vector3 me = transform().position();
    for (Character* c : Character::All()) {
        if (c->CharacterType != Character::CharacterTypes::Player) continue;
        if (c->gameObject()->tag != "Player" || !c->gameObject()->activeInHierarchy()) continue;
        if (c->ConditionState() == Character::ConditionStates::Dead) continue;
        const Vector3 p = c->transform().position();
        // Both limits are inclusive and per axis: with Range {5, 3}, a player 5 across and 3 up
        // still counts.
        if (std::fabs(p.x - me.x) <= Range.x && std::fabs(p.y - me.y) <= Range.y) return true;
    }
    return false;
}

void AIAct::Update() {
    // A defeated enemy acts no more while its defeat shows.
    if (const auto* self = gameObject()->GetComponent<Character>();
        self && self->ConditionState() == Character::ConditionStates::Dead)
        return;
    // The timer also runs while nobody is near, so a player returning after Interval triggers an
    // act at once.
    if (sinceAct_ < 1e8f) sinceAct_ += Time::deltaTime;
    if (!PlayerInRange() || sinceAct_ < Interval) return;
    sinceAct_ = 0;
    act.Invoke();
}

}  // namespace host

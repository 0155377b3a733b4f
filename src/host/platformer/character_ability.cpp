/*
 * Looks up an ability's sibling components on first use and keeps each in a Ref; while that Ref is
 * empty, every call searches again.
 */
#include "host/platformer/character_ability.h"

#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"

namespace host {

Character* CharacterAbility::character() {
    if (!character_) character_ = gameObject()->GetComponent<Character>();
    return character_.get();
}

CharacterController* CharacterAbility::controller() {
    if (!controller_) controller_ = gameObject()->GetComponent<CharacterController>();
    return controller_.get();
}

}  // namespace host

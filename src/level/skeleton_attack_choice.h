#pragma once

#include <memory>
#include <string>

#include "host/engine/object.h"
#include "host/engine/ref.h"

class Vonk_SeleketonAttack;

namespace host {
class Character;
class Sprite;
class SpriteRenderer;
}  // namespace host

/// How a skeleton picks its weapon at each attack: the sword when the hero is close, the bow
/// when further off. It turns to face the hero, shows the weapon held and strikes. Bound by
/// the level builder to the skeleton's attack rhythm (its AI act).
class SkeletonAttackChoice : public host::Behaviour {
public:
    /// The skeleton's weapon switcher; nothing happens without it.
    host::Ref<Vonk_SeleketonAttack> attack;
    /// The skeleton's own character (turned to face the hero, its animator triggered).
    host::Ref<host::Character> character;
    /// The picture that shows the weapon held, and its two looks.
    host::Ref<host::SpriteRenderer> picture;
    std::shared_ptr<host::Sprite> swordLook;
    std::shared_ptr<host::Sprite> bowLook;
    /// The hero closer than this on x (world units, either side) meets the sword.
    float swordDistance = 2;
    /// The animator trigger of a strike.
    std::string attackTrigger = "Attack";

    /// One attack: choose the weapon by the hero's distance, face the hero, strike.
    void Act();
};

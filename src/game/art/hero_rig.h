#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "game_state/weapon.h"
#include "host/engine/math.h"
#include "host/engine/prefab.h"

namespace host {
class AnimatorController;
class GameObject;
class SpriteLibraryAsset;
}  // namespace host

/// The hero animator's parameters, as gameplay sets them.
namespace HeroParameter {
inline constexpr std::string_view isRun = "isRun";              ///< bool: moving on the ground
inline constexpr std::string_view isGrounded = "isGrounded";    ///< bool: standing on something
inline constexpr std::string_view isFalling = "isFalling";      ///< bool: in the air and going down
inline constexpr std::string_view Jump = "Jump";                ///< trigger: at take-off
inline constexpr std::string_view Attack = "Attack";            ///< trigger: a swing
inline constexpr std::string_view AttackSmash = "AttackSmash";  ///< trigger: a heavy downward blow
inline constexpr std::string_view Hurt = "Hurt";                ///< trigger: took damage
inline constexpr std::string_view Victory = "Victory";          ///< trigger: reached the end
inline constexpr std::string_view Die = "Die";                  ///< trigger: lost a life
inline constexpr std::string_view review = "review";            ///< trigger: show off a new look
}  // namespace HeroParameter

/// The hero animator's states.
namespace HeroState {
inline constexpr std::string_view Idle = "Idle";
inline constexpr std::string_view Run = "Run";
inline constexpr std::string_view Jump = "Jump";
inline constexpr std::string_view Fall = "Fall";
inline constexpr std::string_view Land = "Land";
inline constexpr std::string_view Attack = "Attack";
inline constexpr std::string_view AttackSmash = "AttackSmash";
inline constexpr std::string_view Hurt = "Hurt";
inline constexpr std::string_view Victory = "Victory";
inline constexpr std::string_view Death = "Death";
inline constexpr std::string_view Review = "Review";
}  // namespace HeroState

/// Where a part of the hero turns: its joint in a skin document, in reference pixels from
/// the document's centre, y down. tools/make_art.py draws every skin on these joints.
struct HeroJoint {
    std::string_view part;
    host::Vector2 position;
};

/// Every joint, "weapon" (the socket in the front hand) included.
std::span<const HeroJoint> HeroJoints();
/// The parts a skin must hold (all but the optional "cape"), in drawing order with it.
std::span<const std::string_view> HeroPartNames();
/// The hero's feet in a skin document, reference pixels from its centre (y down).
inline constexpr host::Vector2 kHeroFeet{0, 56};

/// How the hero looks when built.
struct HeroLook {
    std::shared_ptr<host::SpriteLibraryAsset> skin;
    SpriteWeapon weapon;
    int sortingLayer = 0;
    int sortingOrder = 0;  ///< the rig uses this and the next eleven orders
};

/// Builds the hero under root: a SpriteLibrary and an Animator (HeroAnimatorController) on
/// root, and below it "body" (at the feet: squash and stretch) holding the legs and
/// "torso", which holds "cape", "arm_back", "head" (with "face" and "hat") and "arm_front"
/// (with the "weapon" socket and "raised", its picture drawn behind the head at the top of a
/// swing); each part's art is drawn by its "art" child through a
/// SpriteResolver. "body/slash" holds the four slash effects, hidden until an attack. The
/// skin document's centre is root's origin; the feet are kHeroFeet below it.
void BuildHeroRig(host::GameObject& root, const HeroLook& look);
/// A prefab whose copies are heroes built with that look.
host::Prefab HeroRigPrefab(HeroLook look);
/// Dresses a built hero in another skin (all parts at once).
void DressHeroSkin(host::GameObject& root, std::shared_ptr<host::SpriteLibraryAsset> skin);
/// Puts another weapon in a built hero's hand, with its slash effects.
void DressHeroWeapon(host::GameObject& root, const SpriteWeapon& weapon);

/// The hero's states and transitions: idle (breathing), run (legs and arms swing, a lean),
/// jump (stretch), fall, land (squash), attack and attack smash (a swing showing the slash
/// effects; event "Hit" when the blade lands), hurt (red flash, knock-back), victory
/// (arms up, hopping), death and review (a twirl of the weapon and a hop, to show off a
/// new skin or weapon in the menus). Shared by every hero.
std::shared_ptr<const host::AnimatorController> HeroAnimatorController();

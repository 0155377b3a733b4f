#pragma once

#include <memory>
#include <string_view>

namespace host {
class AnimatorController;
class GameObject;
class Sprite;
}  // namespace host

/// Where the world art (assets/world) is found by resource path: "World/gate/gate_open".
inline constexpr std::string_view kWorldArtPath = "World/";

/// The world sprite at "World/" + name, or nullptr (also when no root serves "World/").
std::shared_ptr<host::Sprite> WorldSprite(std::string_view name);

/// These animators own the scale and rotation of their object (and swap its sprite where
/// a clip says so): turn an enemy round with its SpriteRenderer's flipX, not its scale.

/// Names the world animators use.
namespace WorldParameter {
inline constexpr std::string_view OpenGate = "OpenGate";  ///< trigger: the finish gate opens
inline constexpr std::string_view CloseGate =
    "CloseGate";  ///< trigger: the gate shuts behind the hero
inline constexpr std::string_view openCage = "openCage";  ///< trigger: the cage opens
inline constexpr std::string_view Die = "Die";            ///< trigger: an enemy is defeated
inline constexpr std::string_view Attack = "Attack";      ///< trigger: a skeleton strikes
}  // namespace WorldParameter

/// The finish gate: "Closed" until OpenGate, then "Opening" (a shake and a bounce; the
/// sprite turns to open halfway, event "Opened") and "Open"; CloseGate swings it shut
/// ("Closing", event "Closed") back to "Closed". The animator belongs on the
/// object whose SpriteRenderer shows the gate.
std::shared_ptr<const host::AnimatorController> GateAnimatorController(
    std::shared_ptr<host::Sprite> closed, std::shared_ptr<host::Sprite> open);
/// The cage: "Closed" until openCage, then "Opening" (rattles, springs open, event
/// "Opened") and "Open".
std::shared_ptr<const host::AnimatorController> CageAnimatorController(
    std::shared_ptr<host::Sprite> closed, std::shared_ptr<host::Sprite> open);
/// A crumbling platform of `tiles` tiles drawn by children "Tile0", "Tile1", … resting at
/// local height restY: "Solid" until "falling", then "Crumbling" (the tiles tremble for
/// `seconds`, then drop away and fade as the surface goes), "Gone" until "revive", then
/// "Reviving" (they fade back in place) and "Solid" again.
std::shared_ptr<const host::AnimatorController> CrumblingAnimatorController(int tiles, float restY,
                                                                            float seconds);
/// The walker: "Walk" (two steps and a bob) until Die, then "Die" (squashed flat, fading).
std::shared_ptr<const host::AnimatorController> WalkerAnimatorController(
    std::shared_ptr<host::Sprite> stepA, std::shared_ptr<host::Sprite> stepB);
/// How long a struck bat's defeat shows before it is gone (seconds).
inline constexpr float kBatDefeatSeconds = 0.75f;
/// The bat: "Fly" (two wing frames and a hover) until Die, then "Die" (a squash at the blow,
/// then it tumbles over and over, fading in its last quarter second; kBatDefeatSeconds).
std::shared_ptr<const host::AnimatorController> BatAnimatorController(
    std::shared_ptr<host::Sprite> wingsUp, std::shared_ptr<host::Sprite> wingsDown);
/// The skeleton: "Walk" (a rattling sway), "Attack" on its trigger (a lunge, event "Hit"),
/// "Die" (collapses, fading). Its sprite (which weapon it holds) is the gameplay's to set.
std::shared_ptr<const host::AnimatorController> SkeletonAnimatorController();

/// Gives object a SpriteRenderer showing sprite (unless it has one) and an Animator
/// running controller; returns the object.
host::GameObject& AnimateSprite(host::GameObject& object, std::shared_ptr<host::Sprite> sprite,
                                std::shared_ptr<const host::AnimatorController> controller);

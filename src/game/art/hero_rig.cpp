/*
 * Builds the jointed hero out of child objects and makes the animator controller that poses it,
 * both working from one table of joints. The build function hangs each part under its parent at an
 * offset worked out from that table, then puts on the weapon and adds the animator last. The clip
 * functions reach the same parts by slash-separated paths, so object names, the parent rule and
 * the clip paths have to agree. Skin and weapon can be changed later on a built hero without
 * rebuilding it. The controller is made once and shared, so nothing belonging to a single hero may
 * be stored in it.
 */
#include "game/art/hero_rig.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "host/animation/animation_clip.h"
#include "host/animation/animator.h"
#include "host/animation/animator_controller.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/render/sprite_renderer.h"
#include "host/render/sprite_skin.h"

namespace {

using host::AnimatedProperty;
using host::AnimationClip;
using host::Keyframe;

// Drawing order back to front, the same as the skin documents.
constexpr std::array<HeroJoint, 10> kJoints{{
    {"cape", {-4, 12}},
    {"arm_back", {-8, 13}},
    {"leg_back", {-4, 34}},
    {"leg_front", {5, 34}},
    {"torso", {0, 34}},
    // The blade shows in front of the body but behind the big head and the hand that holds
    // it: a swing from behind the head passes behind the face instead of over it.
    {"weapon", {7, 32}},
    {"head", {0, 8}},
    {"face", {0, 8}},
    {"hat", {0, 8}},
    {"arm_front", {7, 13}},
}};

// Nine of the ten names in kJoints, with the cape left out. The list is kept by hand: a joint
// added to the table does not become a required part until it is named here too.
constexpr std::array<std::string_view, 9> kRequiredParts{
    "arm_back", "leg_back", "leg_front", "torso", "head", "face", "hat", "arm_front", "weapon"};

/// Each part hangs from the part it moves with.
constexpr std::string_view ParentOf(std::string_view part) {
    // Whatever is not named falls to the torso, a misspelt part included. Even "body" would get
    // the torso as its parent, so PathOf and RestOf deal with the body before they ask.
    if (part == "leg_back" || part == "leg_front" || part == "torso") return "body";
    if (part == "face" || part == "hat") return "head";
    if (part == "weapon") return "arm_front";
    return "torso";
}

// Joints and Shift offsets are given in pixels and multiplied by this: the feet at 56 come out
// 0.875 units below the centre.
constexpr float kPx = 1.0f / 64;           // world units per reference pixel
// The weapon is the one part whose rest rotation is not zero. Clips that swing it from rest repeat
// this value as their first key; Idle, Run and Land leave it alone and rely on the rotation set at
// build.
constexpr float kWeaponRestDegrees = -50;  // blade tipped forward in the hanging hand
// One above the front arm, which OrderOf puts at 10, so the effects lie over the whole hero.
// Another joint in the table shifts those numbers, and this one has to follow along with the range
// of orders HeroLook promises.
constexpr int kSlashOrder = 11;
// These are the child names under "slash" and the ends of the paths that Slash writes.
// DressHeroWeapon pairs them with its sprites by index, so the order counts.
constexpr std::array<std::string_view, 4> kSlashes{"fx", "fx_end", "fx_smash", "fx_smash_end"};

// The body has no entry in the table because it carries no picture; its pivot is the feet. An
// unknown part quietly gets the zero vector, which is the document's centre.
host::Vector2 JointOf(std::string_view part) {
    if (part == "body") return kHeroFeet;
    for (const HeroJoint& joint : kJoints)
        if (joint.part == part) return joint.position;
    return {};
}

// Climbs from parent to parent until it meets the body and adds the names on the way back, so
// "weapon" becomes body/torso/arm_front/weapon. Root is not in the path because the animator sits
// on it.
std::string PathOf(std::string_view part) {
    if (part == "body") return "body";
    return PathOf(ParentOf(part)) + "/" + std::string(part);
}

/// A part's place under its parent, world units (y up).
host::Vector3 RestOf(std::string_view part) {
    // A place is the distance between two joints, with y negated because documents count
    // downwards. The head at (0, 8) under the torso at (0, 34) rests at y = 26 / 64 = 0.40625. The
    // body hangs from root itself, so it is measured from the document's centre instead.
    if (part == "body") return {0, -kHeroFeet.y * kPx, 0};
    const host::Vector2 here = JointOf(part), parent = JointOf(ParentOf(part));
    return {(here.x - parent.x) * kPx, -(here.y - parent.y) * kPx, 0};
}

// The effects hang from the body, not from the arm, so they stay put while arm and torso turn.
// They are centred on the shoulder: (7, 13) against the feet at (0, 56) gives (7/64, 43/64).
host::Vector3 SlashRest() {
    const host::Vector2 shoulder = JointOf("arm_front");
    return {(shoulder.x - kHeroFeet.x) * kPx, -(shoulder.y - kHeroFeet.y) * kPx, 0};
}

/// Each part's drawing order in the rig: its place in kJoints, with one slot kept just in
/// front of the weapon for the raised arm.
int OrderOf(std::string_view part) {
    // The cape gets 0, the weapon 5, the head 7 and the front arm 10; number 6 is the one kept
    // free. A name outside the table gets 0, the same as the cape.
    int order = 0;
    for (const HeroJoint& joint : kJoints) {
        if (joint.part == part) return order;
        order += joint.part == "weapon" ? 2 : 1;
    }
    return 0;
}

// While the hand passes over the top of a swing the front arm is drawn behind the head (over
// the blade, under the head): the hand goes by behind the face instead of across the mouth.
// "raised" is a second picture of the arm in that slot, shown in place of "art" meanwhile.
constexpr std::string_view kRaisedArm = "raised";
// Works out to 6, between the blade at 5 and the head at 7.
int RaisedArmOrder() { return OrderOf("weapon") + 1; }

host::GameObject* Child(host::GameObject& parent, const std::string& name) {
    return parent.scene()->CreateGameObject(name, &parent);
}

// ----- clips -------------------------------------------------------------------------------

/// Keys of offsets from a rest value: {time, offset}.
std::vector<Keyframe> From(float rest, std::vector<Keyframe> offsets) {
    for (Keyframe& key : offsets) key.value += rest;
    return offsets;
}

// Rotation keys are the part's actual angle under its parent, not offsets from rest as in Shift.
// That makes no difference for parts resting at 0, but weapon keys have to include its rest angle.
void Turn(AnimationClip& clip, std::string_view part, std::vector<Keyframe> degrees) {
    clip.Curve(PathOf(part), AnimatedProperty::RotationZ, std::move(degrees));
}

/// Moves a part by offsets in reference pixels (x forward, y up) from its rest place.
void Shift(AnimationClip& clip, std::string_view part, AnimatedProperty axis,
           std::vector<Keyframe> pixels) {
    // Position curves replace the place a part was built at, so the rest value has to be added
    // after converting to units. For the torso, -1.2 pixels is -0.01875, and with its rest of
    // 0.34375 the key becomes 0.325. Any axis other than PositionX is given the rest y, so pass
    // only the two position axes.
    for (Keyframe& key : pixels) key.value *= kPx;
    const host::Vector3 rest = RestOf(part);
    clip.Curve(PathOf(part), axis,
               From(axis == AnimatedProperty::PositionX ? rest.x : rest.y, std::move(pixels)));
}

// The body's origin is at the feet, so the whole figure squashes or stretches from the ground up
// and the soles do not slide. Clips pair the axes against each other, as Land does with 1.28 wide
// and 0.72 tall.
void Scale(AnimationClip& clip, std::vector<Keyframe> x, std::vector<Keyframe> y) {
    clip.Curve("body", AnimatedProperty::ScaleX, std::move(x));
    clip.Curve("body", AnimatedProperty::ScaleY, std::move(y));
}

void Slash(AnimationClip& clip, std::string_view which, std::vector<Keyframe> alpha,
           std::vector<Keyframe> scale) {
    // One list of scale keys drives both axes, so the picture grows evenly. ScaleX must take a
    // copy and only ScaleY may move the list; the other way round the second curve could be left
    // without keys.
    const std::string path = "body/slash/" + std::string(which);
    clip.Curve(path, AnimatedProperty::ColorA, std::move(alpha));
    clip.Curve(path, AnimatedProperty::ScaleX, scale);
    clip.Curve(path, AnimatedProperty::ScaleY, std::move(scale));
}

/// Shows the front arm behind the head from `from` to `to` seconds into the clip.
void ArmBehindHead(AnimationClip& clip, float from, float to) {
    const std::string arm = PathOf("arm_front");
    // Two keys at one time make a sudden step instead of a fade. Both curves step at the same
    // moments, so exactly one picture of the arm shows, and the clip hands back the state
    // BuildHeroRig set up: "art" visible, "raised" hidden.
    clip.Curve(arm + "/art", AnimatedProperty::ColorA, {{from, 1}, {from, 0}, {to, 0}, {to, 1}});
    clip.Curve(arm + "/" + std::string(kRaisedArm), AnimatedProperty::ColorA,
               {{from, 0}, {from, 1}, {to, 1}, {to, 0}});
}

// Each curve ends on the value it started with, so the loop of 1.6 seconds closes without a jerk.
// The head reaches its lowest point at 0.9, just after the torso at 0.8, which makes the breath
// travel upwards.
std::shared_ptr<AnimationClip> Idle() {
    auto clip = std::make_shared<AnimationClip>("hero idle", true);
    Shift(*clip, "torso", AnimatedProperty::PositionY, {{0, 0}, {0.8f, -1.2f}, {1.6f, 0}});
    Shift(*clip, "head", AnimatedProperty::PositionY, {{0, 0}, {0.9f, -0.8f}, {1.6f, 0}});
    Scale(*clip, {{0, 1}, {0.8f, 1.015f}, {1.6f, 1}}, {{0, 1}, {0.8f, 0.985f}, {1.6f, 1}});
    Turn(*clip, "arm_front", {{0, 2}, {0.8f, 6}, {1.6f, 2}});
    Turn(*clip, "arm_back", {{0, -2}, {0.8f, -6}, {1.6f, -2}});
    Turn(*clip, "cape", {{0, 0}, {0.8f, -3}, {1.6f, 0}});
    return clip;
}

// A cycle of 0.5 seconds holds two steps: the legs swap once and return, while the body rises 3
// pixels twice, as the legs pass each other. Each arm swings against the leg on its own side. The
// head's constant 3 degrees take back part of the torso's lean.
std::shared_ptr<AnimationClip> Run() {
    auto clip = std::make_shared<AnimationClip>("hero run", true);
    Turn(*clip, "leg_front", {{0, 35}, {0.25f, -35}, {0.5f, 35}});
    Turn(*clip, "leg_back", {{0, -35}, {0.25f, 35}, {0.5f, -35}});
    Turn(*clip, "arm_front", {{0, -45}, {0.25f, 40}, {0.5f, -45}});
    Turn(*clip, "arm_back", {{0, 45}, {0.25f, -40}, {0.5f, 45}});
    Turn(*clip, "torso", {{0, -8}, {0.125f, -10}, {0.25f, -8}, {0.375f, -10}, {0.5f, -8}});
    Turn(*clip, "head", {{0, 3}, {0.5f, 3}});
    Turn(*clip, "cape", {{0, -28}, {0.125f, -20}, {0.25f, -28}, {0.375f, -20}, {0.5f, -28}});
    Shift(*clip, "body", AnimatedProperty::PositionY,
          {{0, 0}, {0.125f, 3}, {0.25f, 0}, {0.375f, 3}, {0.5f, 0}});
    return clip;
}

// Begins at full stretch, since the take-off has already happened when the trigger comes, and
// eases to normal size by 0.3.
std::shared_ptr<AnimationClip> Jump() {
    auto clip = std::make_shared<AnimationClip>("hero jump");
    Scale(*clip, {{0, 0.82f}, {0.12f, 0.92f}, {0.3f, 1}}, {{0, 1.22f}, {0.12f, 1.1f}, {0.3f, 1}});
    Turn(*clip, "leg_front", {{0, 10}, {0.15f, 40}});
    Turn(*clip, "leg_back", {{0, 0}, {0.15f, -15}});
    // The blade is carried forward and up, out in front of the face.
    Turn(*clip, "arm_front", {{0, 40}, {0.15f, 100}});
    // The weapon turns with the arm, so their angles add up: 40 - 90 = -50 and later 100 - 145 =
    // -45. Its keys run against the arm's to keep the blade pointing nearly the same way as the
    // arm goes up.
    Turn(*clip, "weapon", {{0, -90}, {0.15f, -145}});
    Turn(*clip, "arm_back", {{0, 40}, {0.15f, 130}});
    Turn(*clip, "cape", {{0, -10}, {0.2f, -30}});
    return clip;
}

std::shared_ptr<AnimationClip> Fall() {
    auto clip = std::make_shared<AnimationClip>("hero fall", true);
    Turn(*clip, "arm_front", {{0, 100}, {0.3f, 88}, {0.6f, 100}});
    // Set against the arm's keys as in the jump: 100 - 150 = -50 and 88 - 140 = -52, so the blade
    // hardly wavers while the arm flaps.
    Turn(*clip, "weapon", {{0, -150}, {0.3f, -140}, {0.6f, -150}});
    Turn(*clip, "arm_back", {{0, 95}, {0.3f, 110}, {0.6f, 95}});
    Turn(*clip, "leg_front", {{0, 15}, {0.3f, 5}, {0.6f, 15}});
    Turn(*clip, "leg_back", {{0, -20}, {0.3f, -10}, {0.6f, -20}});
    Turn(*clip, "cape", {{0, -55}, {0.3f, -45}, {0.6f, -55}});
    return clip;
}

// The arms end at 2 and -2, the angles Idle begins with, so standing still after a landing needs
// no jump in pose.
std::shared_ptr<AnimationClip> Land() {
    auto clip = std::make_shared<AnimationClip>("hero land");
    Scale(*clip, {{0, 1.28f}, {0.08f, 1.1f}, {0.18f, 1}}, {{0, 0.72f}, {0.08f, 0.9f}, {0.18f, 1}});
    Turn(*clip, "arm_front", {{0, 30}, {0.18f, 2}});
    Turn(*clip, "arm_back", {{0, -30}, {0.18f, -2}});
    return clip;
}

// A swing winds up backwards: the hand goes back behind the neck, clear of the face, with
// the blade turned up and back behind the head. The swing then comes over the top, so at the
// turn the angles step by a full circle (the same pose) to sweep the other way round.
std::shared_ptr<AnimationClip> Attack() {
    // At 0.09 the arm goes from -92 to 268 and the weapon from 122 to -238, each exactly 360
    // apart. From 268 down to 20 the arm sweeps 248 degrees over the top; from -92 it would take
    // the short way of 112 degrees past the hip. When changing one side of the step, change the
    // other by the same amount.
    auto clip = std::make_shared<AnimationClip>("hero attack");
    Turn(*clip, "arm_front",
         {{0, 0}, {0.07f, -95}, {0.09f, -92}, {0.09f, 268}, {0.17f, 20}, {0.32f, 8}});
    Turn(*clip, "weapon",
         {{0, kWeaponRestDegrees},
          {0.07f, 125},
          {0.09f, 122},
          {0.09f, -238},
          {0.17f, -90},
          {0.32f, -60}});
    // Begins just after the turn at 0.09 and ends before the arm comes down at 0.17, so the swap
    // covers only the pass over the top.
    ArmBehindHead(*clip, 0.095f, 0.145f);
    Turn(*clip, "arm_back", {{0, 0}, {0.07f, -30}, {0.17f, 20}, {0.32f, 0}});
    Turn(*clip, "torso", {{0, 0}, {0.07f, 6}, {0.17f, -10}, {0.32f, 0}});
    Slash(*clip, "fx", {{0.08f, 0}, {0.1f, 1}, {0.16f, 1}, {0.2f, 0}},
          {{0.08f, 0.8f}, {0.16f, 1.05f}});
    Slash(*clip, "fx_end", {{0.15f, 0}, {0.18f, 0.9f}, {0.3f, 0}}, {{0.15f, 1}, {0.3f, 1.12f}});
    // Falls while the first effect is still at full alpha and at the moment the second begins to
    // show. Retiming the swing means moving this event and both effects with it.
    clip->Event(0.15f, "Hit");
    return clip;
}

// Works like Attack with a longer wind-up: the full-circle step lies at 0.12, from -97 to 263 for
// the arm and from 117 to -243 for the weapon.
std::shared_ptr<AnimationClip> AttackSmash() {
    auto clip = std::make_shared<AnimationClip>("hero attack smash");
    Turn(*clip, "arm_front",
         {{0, 0}, {0.1f, -100}, {0.12f, -97}, {0.12f, 263}, {0.22f, -10}, {0.4f, 5}});
    Turn(*clip, "weapon",
         {{0, kWeaponRestDegrees},
          {0.1f, 120},
          {0.12f, 117},
          {0.12f, -243},
          {0.22f, -110},
          {0.4f, -60}});
    ArmBehindHead(*clip, 0.125f, 0.18f);
    Turn(*clip, "torso", {{0, 0}, {0.1f, 8}, {0.22f, -14}, {0.4f, 0}});
    Scale(*clip, {{0, 1}, {0.1f, 0.92f}, {0.22f, 1.14f}, {0.4f, 1}},
          {{0, 1}, {0.1f, 1.1f}, {0.22f, 0.86f}, {0.4f, 1}});
    Slash(*clip, "fx_smash", {{0.12f, 0}, {0.15f, 1}, {0.22f, 1}, {0.26f, 0}},
          {{0.12f, 0.85f}, {0.22f, 1.05f}});
    Slash(*clip, "fx_smash_end", {{0.22f, 0}, {0.25f, 1}, {0.4f, 0}},
          {{0.22f, 0.8f}, {0.4f, 1.25f}});
    // The blow lands as arm, torso and squash reach their extremes, all keyed at 0.22, which is
    // also where the closing effect starts.
    clip->Event(0.22f, "Hit");
    return clip;
}

/// A red flash, twice: green and blue of every part's tint dip.
void RedFlash(AnimationClip& clip) {
    // Only green and blue are keyed, so at 0.3 of each the red that stays at full strength takes
    // over. Alpha is left out, which keeps this apart from the curves of ArmBehindHead.
    const std::vector<Keyframe> dip{{0, 1}, {0.05f, 0.3f}, {0.13f, 1}, {0.2f, 0.3f}, {0.3f, 1}};
    for (const HeroJoint& joint : kJoints) {
        // The weapon draws on its own socket and has no "art" child, so there is nothing at that
        // path to tint.
        if (joint.part == "weapon") continue;
        clip.Curve(PathOf(joint.part) + "/art", AnimatedProperty::ColorG, dip);
        clip.Curve(PathOf(joint.part) + "/art", AnimatedProperty::ColorB, dip);
    }
}

std::shared_ptr<AnimationClip> Hurt() {
    auto clip = std::make_shared<AnimationClip>("hero hurt");
    RedFlash(*clip);
    // Moves only the body below root, 7 pixels or about 0.11 units back and home again. The hero's
    // own position is not changed by the clip.
    Shift(*clip, "body", AnimatedProperty::PositionX, {{0, 0}, {0.08f, -7}, {0.4f, 0}});
    Turn(*clip, "body", {{0, 0}, {0.08f, 12}, {0.4f, 0}});
    Turn(*clip, "arm_front", {{0, 0}, {0.08f, 50}, {0.4f, 2}});
    Turn(*clip, "weapon", {{0, kWeaponRestDegrees}, {0.08f, -115}, {0.4f, kWeaponRestDegrees}});
    Turn(*clip, "arm_back", {{0, 0}, {0.08f, 60}, {0.4f, -2}});
    Turn(*clip, "head", {{0, 0}, {0.08f, 8}, {0.4f, 0}});
    return clip;
}

std::shared_ptr<AnimationClip> Victory() {
    auto clip = std::make_shared<AnimationClip>("hero victory", true);
    // The blade raised forward, out in front of the face.
    Turn(*clip, "arm_front", {{0, 110}, {0.2f, 116}, {0.4f, 110}, {0.8f, 110}});
    // Mirrors the arm key by key: 110 - 148 and 116 - 154 both give -38, so the blade keeps its
    // angle while the arm pumps.
    Turn(*clip, "weapon", {{0, -148}, {0.2f, -154}, {0.4f, -148}, {0.8f, -148}});
    Turn(*clip, "arm_back", {{0, 150}, {0.2f, 165}, {0.4f, 150}, {0.8f, 150}});
    Shift(*clip, "body", AnimatedProperty::PositionY, {{0, 0}, {0.2f, 10}, {0.4f, 0}, {0.8f, 0}});
    Scale(*clip, {{0, 1}, {0.4f, 1}, {0.46f, 1.15f}, {0.6f, 1}, {0.8f, 1}},
          {{0, 1}, {0.4f, 1}, {0.46f, 0.85f}, {0.6f, 1}, {0.8f, 1}});
    Turn(*clip, "leg_front", {{0, 0}, {0.2f, 20}, {0.4f, 0}, {0.8f, 0}});
    Turn(*clip, "head", {{0, 0}, {0.2f, 6}, {0.4f, 0}, {0.8f, 0}});
    return clip;
}

// The body leans 8 degrees forward, falls to 90 on its back and bounces once through 80. "Dead" is
// sent with the last key, when the hero has come to rest.
std::shared_ptr<AnimationClip> Death() {
    auto clip = std::make_shared<AnimationClip>("hero death");
    RedFlash(*clip);  // the touch that cost the heart shows
    Turn(*clip, "body", {{0, 0}, {0.1f, -8}, {0.4f, 90}, {0.48f, 80}, {0.56f, 90}});
    Shift(*clip, "body", AnimatedProperty::PositionY, {{0, 0}, {0.1f, 8}, {0.4f, 0}});
    Turn(*clip, "arm_front", {{0, 0}, {0.3f, 104}, {0.56f, 95}});
    Turn(*clip, "weapon", {{0, kWeaponRestDegrees}, {0.1f, -110}, {0.3f, -184}, {0.56f, -175}});
    Turn(*clip, "arm_back", {{0, 0}, {0.3f, 140}, {0.56f, 120}});
    Turn(*clip, "head", {{0, 0}, {0.4f, -10}});
    clip->Event(0.56f, "Dead");
    return clip;
}

std::shared_ptr<AnimationClip> Review() {
    auto clip = std::make_shared<AnimationClip>("hero review");
    // A hop with the blade raised, a swing that shows its slash, and a bow back to rest.
    Shift(*clip, "body", AnimatedProperty::PositionY,
          {{0, 0}, {0.12f, 0}, {0.3f, 14}, {0.46f, 0}, {0.9f, 0}});
    Scale(*clip, {{0, 1}, {0.1f, 1.12f}, {0.2f, 0.94f}, {0.46f, 1.1f}, {0.56f, 1}, {0.9f, 1}},
          {{0, 1}, {0.1f, 0.88f}, {0.2f, 1.08f}, {0.46f, 0.9f}, {0.56f, 1}, {0.9f, 1}});
    Turn(*clip, "arm_front", {{0, 0}, {0.2f, 108}, {0.42f, 112}, {0.56f, 10}, {0.9f, 2}});
    Turn(*clip, "weapon",
         {{0, kWeaponRestDegrees},
          {0.2f, -148},
          {0.42f, -152},
          {0.56f, -95},
          {0.9f, kWeaponRestDegrees}});
    Turn(*clip, "arm_back", {{0, 0}, {0.2f, 60}, {0.46f, 40}, {0.9f, -2}});
    Turn(*clip, "head", {{0, 0}, {0.3f, 8}, {0.6f, -4}, {0.9f, 0}});
    Turn(*clip, "cape", {{0, 0}, {0.3f, -30}, {0.6f, -8}, {0.9f, 0}});
    // The effect is borrowed from the attack, but no "Hit" event goes with it, so this swing is
    // only for show. Alpha returns to 0 before the clip ends, leaving the effect hidden.
    Slash(*clip, "fx", {{0.46f, 0}, {0.5f, 1}, {0.58f, 1}, {0.64f, 0}},
          {{0.46f, 0.8f}, {0.58f, 1.05f}});
    return clip;
}

}  // namespace

// A view of a constant table that lives as long as the program, so callers may keep it.
std::span<const HeroJoint> HeroJoints() { return kJoints; }

std::span<const std::string_view> HeroPartNames() { return kRequiredParts; }

void BuildHeroRig(host::GameObject& root, const HeroLook& look) {
    root.AddComponent<host::SpriteLibrary>()->SetLibrary(look.skin);
    std::vector<std::pair<std::string_view, host::GameObject*>> made;
    auto find = [&](std::string_view part) -> host::GameObject* {
        for (auto& [name, object] : made)
            if (name == part) return object;
        return nullptr;
    };
    host::GameObject* body = Child(root, "body");
    body->transform.localPosition = RestOf("body");
    made.emplace_back("body", body);

    auto art = [&](host::GameObject& joint, int order) {
        host::GameObject* holder = Child(joint, "art");
        auto* renderer = holder->AddComponent<host::SpriteRenderer>();
        renderer->sortingLayer = look.sortingLayer;
        renderer->sortingOrder = look.sortingOrder + order;
        return holder;
    };
    // Parents come before children in this order: body, then torso, head, arm_front.
    for (std::string_view part : {"torso", "leg_back", "leg_front", "cape", "arm_back", "head",
                                  "face", "hat", "arm_front", "weapon"}) {
        // Find returns null for a part not made yet and the result is used unchecked, so a part
        // listed before its parent would crash here.
        host::GameObject* joint = Child(*find(ParentOf(part)), std::string(part));
        joint->transform.localPosition = RestOf(part);
        made.emplace_back(part, joint);
        // The blade's picture comes from the weapon and not from the skin, so it is drawn by the
        // socket itself, without a resolver, and DressHeroWeapon fills in the sprite.
        if (part == "weapon") {
            joint->transform.localRotationZ = kWeaponRestDegrees;
            auto* renderer = joint->AddComponent<host::SpriteRenderer>();
            renderer->sortingLayer = look.sortingLayer;
            renderer->sortingOrder = look.sortingOrder + OrderOf(part);
            continue;
        }
        host::GameObject* holder = art(*joint, OrderOf(part));
        auto* resolver = holder->AddComponent<host::SpriteResolver>();
        resolver->keepDocumentPlacement = true;
        resolver->SetCategoryAndLabel(std::string(part));
        if (part == "arm_front") {
            host::GameObject* raised = art(*joint, RaisedArmOrder());
            // Until this line the arm has two children called "art". The clips fade the two
            // pictures separately by path, so the second needs its own name. It resolves the same
            // skin part as the first, so a new skin changes both.
            raised->name = std::string(kRaisedArm);
            raised->GetComponent<host::SpriteRenderer>()->color.a = 0;  // only in a swing
            auto* same = raised->AddComponent<host::SpriteResolver>();
            same->keepDocumentPlacement = true;
            same->SetCategoryAndLabel(std::string(part));
        }
    }
    host::GameObject* slash = Child(*body, "slash");
    slash->transform.localPosition = SlashRest();
    for (std::string_view which : kSlashes) {
        host::GameObject* effect = Child(*slash, std::string(which));
        auto* renderer = effect->AddComponent<host::SpriteRenderer>();
        renderer->sortingLayer = look.sortingLayer;
        renderer->sortingOrder = look.sortingOrder + kSlashOrder;
        renderer->color.a = 0;  // shown only by the attack clips
    }
    // Finds the socket and the effects by name, so it has to wait until they exist. The animator
    // follows when every path in its clips is in place.
    DressHeroWeapon(root, look.weapon);
    root.AddComponent<host::Animator>()->SetController(HeroAnimatorController());
}

host::Prefab HeroRigPrefab(HeroLook look) {
    // The look is kept inside the function, so the prefab does not depend on the caller's copy,
    // and all its heroes share the same skin and sprites.
    return host::Prefab(
        "Hero", [look = std::move(look)](host::GameObject& root) { BuildHeroRig(root, look); });
}

void DressHeroSkin(host::GameObject& root, std::shared_ptr<host::SpriteLibraryAsset> skin) {
    // The resolvers below root draw from this one library, so the parts need no visit. An object
    // without a library is left as it is.
    if (auto* library = root.GetComponent<host::SpriteLibrary>())
        library->SetLibrary(std::move(skin));
}

void DressHeroWeapon(host::GameObject& root, const SpriteWeapon& weapon) {
    host::GameObject* body = root.transform.Find("body");
    // Copes with an incomplete rig: without a body nothing happens, and without an arm the blade
    // is skipped but the effects are still changed.
    if (!body) return;
    host::GameObject* arm = body->transform.Find("torso")
                                ? body->transform.Find("torso")->transform.Find("arm_front")
                                : nullptr;
    if (host::GameObject* socket = arm ? arm->transform.Find("weapon") : nullptr)
        if (auto* renderer = socket->GetComponent<host::SpriteRenderer>())
            renderer->sprite = weapon.weapon;
    host::GameObject* slash = body->transform.Find("slash");
    if (!slash) return;
    // Has to list the sprites in the order of kSlashes. Alpha is not touched, so changing weapon
    // never makes a hidden effect appear.
    const std::array<std::shared_ptr<host::Sprite>, 4> sprites{
        weapon.fx, weapon.fx_end, weapon.fx_smash, weapon.fx_smash_end};
    for (size_t i = 0; i < kSlashes.size(); ++i)
        if (host::GameObject* effect = slash->transform.Find(kSlashes[i]))
            if (auto* renderer = effect->GetComponent<host::SpriteRenderer>())
                renderer->sprite = sprites[i];
}

std::shared_ptr<const host::AnimatorController> HeroAnimatorController() {
    // Built on the first call and handed out afterwards; it is const because every hero plays from
    // the same object.
    static const std::shared_ptr<const host::AnimatorController> shared = [] {
        using host::AnimatorControllerParameterType;
        namespace P = HeroParameter;
        namespace S = HeroState;
        auto c = std::make_shared<host::AnimatorController>("hero");
        c->AddParameter(std::string(P::isRun), AnimatorControllerParameterType::Bool);
        // A hero starts on the ground.
        c->AddParameter(std::string(P::isGrounded), AnimatorControllerParameterType::Bool)
            .defaultBool = true;
        c->AddParameter(std::string(P::isFalling), AnimatorControllerParameterType::Bool);
        for (std::string_view t :
             {P::Jump, P::Attack, P::AttackSmash, P::Hurt, P::Victory, P::Die, P::review})
            c->AddParameter(std::string(t), AnimatorControllerParameterType::Trigger);

        c->AddState(std::string(S::Idle), Idle());
        c->AddState(std::string(S::Run), Run());
        c->AddState(std::string(S::Jump), Jump());
        c->AddState(std::string(S::Fall), Fall());
        c->AddState(std::string(S::Land), Land());
        c->AddState(std::string(S::Attack), Attack());
        c->AddState(std::string(S::AttackSmash), AttackSmash());
        c->AddState(std::string(S::Hurt), Hurt());
        c->AddState(std::string(S::Victory), Victory());
        c->AddState(std::string(S::Death), Death());
        c->AddState(std::string(S::Review), Review());

        const std::string run(P::isRun), grounded(P::isGrounded), falling(P::isFalling);
        // Death ends everything; it is the only way out of any state.
        c->AddAnyStateTransition(std::string(S::Death)).If(std::string(P::Die));
        // Hurt is missing from this list, so another hit during the flinch does not restart it,
        // and neither Victory nor Review can be broken by one.
        const std::array<std::string_view, 7> alive{S::Idle, S::Run,    S::Jump,       S::Fall,
                                                    S::Land, S::Attack, S::AttackSmash};
        for (std::string_view from : alive) {
            c->AddTransition(from, std::string(S::Hurt)).If(std::string(P::Hurt));
            c->AddTransition(from, std::string(S::Victory)).If(std::string(P::Victory));
        }
        // The two attack states are left out, so a swing once begun is not cut short by the next.
        for (std::string_view from : {S::Idle, S::Run, S::Jump, S::Fall, S::Land}) {
            c->AddTransition(from, std::string(S::Attack)).If(std::string(P::Attack));
            c->AddTransition(from, std::string(S::AttackSmash)).If(std::string(P::AttackSmash));
        }
        // Jump leads to itself as well, which replays the stretch when another take-off comes in
        // mid-air.
        for (std::string_view from : {S::Idle, S::Run, S::Land, S::Jump})
            c->AddTransition(from, std::string(S::Jump)).If(std::string(P::Jump));

        c->AddTransition(S::Idle, std::string(S::Run)).If(run).If(grounded).Duration(0.08f);
        c->AddTransition(S::Run, std::string(S::Idle)).IfNot(run).Duration(0.08f);
        for (std::string_view from : {S::Idle, S::Run})
            c->AddTransition(from, std::string(S::Fall)).IfNot(grounded).If(falling).Duration(0.1f);
        c->AddTransition(S::Jump, std::string(S::Fall)).If(falling).Duration(0.15f);
        // The ground flag may still be set when a jump begins. The exit time holds the landing
        // back for a while, so the jump is not ended on its first frame.
        c->AddTransition(S::Jump, std::string(S::Land)).If(grounded).IfNot(falling).ExitTime(0.6f);
        c->AddTransition(S::Fall, std::string(S::Land)).If(grounded);
        c->AddTransition(S::Land, std::string(S::Run)).If(run).ExitTime(1).Duration(0.05f);
        // Has no condition besides the exit time: the fallback for a hero who is not running when
        // the squash is over.
        c->AddTransition(S::Land, std::string(S::Idle)).ExitTime(1).Duration(0.05f);
        // The menus' show-off starts again at each new look and ends at rest.
        for (std::string_view from : {S::Idle, S::Land, S::Victory, S::Review})
            c->AddTransition(from, std::string(S::Review)).If(std::string(P::review));
        c->AddTransition(S::Review, std::string(S::Idle)).ExitTime(1).Duration(0.08f);
        // Swings and hits end where the body is by then.
        for (std::string_view from : {S::Attack, S::AttackSmash, S::Hurt}) {
            c->AddTransition(from, std::string(S::Fall))
                .IfNot(grounded)
                .ExitTime(1)
                .Duration(0.08f);
            c->AddTransition(from, std::string(S::Run)).If(run).ExitTime(1).Duration(0.08f);
            c->AddTransition(from, std::string(S::Idle)).ExitTime(1).Duration(0.08f);
        }
        return std::shared_ptr<const host::AnimatorController>(std::move(c));
    }();
    return shared;
}

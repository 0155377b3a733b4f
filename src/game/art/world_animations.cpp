/*
 * Builds the animator controllers for gates, cages, crumbling platforms and enemies, and attaches
 * them to objects. Each builder writes its clips by hand, strings them together as states, and
 * leaves gameplay to set triggers and listen for events such as "Opened", "Hit" or "Defeated".
 * Most clips use the empty path, meaning the animated object itself; the platform's clips address
 * its tiles as children. No builder names a start state, but each adds its resting one first.
 * Controllers that depend on sprites or sizes are made anew at each call, while the skeleton's is
 * shared.
 */
#include "game/art/world_animations.h"

#include <string>
#include <utility>

#include "host/animation/animation_clip.h"
#include "host/animation/animator.h"
#include "host/animation/animator_controller.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/render/sprite_renderer.h"

namespace {

using host::AnimatedProperty;
using host::AnimationClip;
using host::AnimatorControllerParameterType;
using Clip = std::shared_ptr<AnimationClip>;

// One key at time 0 is enough to pin the picture for as long as the state lasts, so Closed and
// Open show the right sprite whichever way they were entered.
Clip Still(std::string name, std::shared_ptr<host::Sprite> sprite) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    clip->Sprites("", {{0, {}, std::move(sprite)}});
    return clip;
}

/// A closed → opening → open machine on one trigger.
std::shared_ptr<host::AnimatorController> Opener(std::string name, std::string_view trigger,
                                                 Clip closed, Clip opening, Clip open) {
    // Comes back non-const so that the caller can build on it: the gate adds its way of closing,
    // the cage returns it as it is. On its own the machine has no way back from Open.
    auto c = std::make_shared<host::AnimatorController>(std::move(name));
    c->AddParameter(std::string(trigger), AnimatorControllerParameterType::Trigger);
    c->AddState("Closed", std::move(closed));
    c->AddState("Opening", std::move(opening));
    c->AddState("Open", std::move(open));
    c->AddTransition("Closed", "Opening").If(std::string(trigger));
    c->AddTransition("Opening", "Open").ExitTime(1);
    return c;
}

/// An enemy's defeat: squashed or spun, fading out; event "Defeated" at the end.
Clip Defeat(std::string name, bool spin) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    if (spin) {
        clip->Curve("", AnimatedProperty::RotationZ, {{0, 0}, {0.45f, 200}});
        clip->Curve("", AnimatedProperty::ScaleX, {{0, 1}, {0.45f, 0.6f}});
        clip->Curve("", AnimatedProperty::ScaleY, {{0, 1}, {0.45f, 0.6f}});
    } else {
        // Flattened within 0.08 seconds to 1.45 wide and 0.35 tall, then sinks a little more while
        // it fades.
        clip->Curve("", AnimatedProperty::ScaleX, {{0, 1}, {0.08f, 1.45f}, {0.45f, 1.3f}});
        clip->Curve("", AnimatedProperty::ScaleY, {{0, 1}, {0.08f, 0.35f}, {0.45f, 0.3f}});
    }
    clip->Curve("", AnimatedProperty::ColorA, {{0, 1}, {0.2f, 1}, {0.45f, 0}});
    // Sent at the moment alpha reaches 0, so a listener that removes the enemy takes away nothing
    // that can still be seen.
    clip->Event(0.45f, "Defeated");
    return clip;
}

// The controller needs a state called "Die" of its own; the callers add theirs before coming here.
// The trigger is added here, so they do not declare it themselves.
void DieFromAnywhere(host::AnimatorController& c) {
    c.AddParameter(std::string(WorldParameter::Die), AnimatorControllerParameterType::Trigger);
    c.AddAnyStateTransition("Die").If(std::string(WorldParameter::Die));
}

}  // namespace

std::shared_ptr<host::Sprite> WorldSprite(std::string_view name) {
    // The two strings are joined without a separator, so kWorldArtPath has to end with its own
    // slash.
    return host::Resources::Load<host::Sprite>(std::string(kWorldArtPath) + std::string(name));
}

std::shared_ptr<const host::AnimatorController> GateAnimatorController(
    std::shared_ptr<host::Sprite> closed, std::shared_ptr<host::Sprite> open) {
    auto opening = std::make_shared<AnimationClip>("gate opening");
    // The picture changes at 0.3, once the rattling has died down, and "Opened" is sent at that
    // same time. The swell to 1.1 that follows is only a flourish, so the way is open well before
    // the clip ends at 0.6.
    opening->Sprites("", {{0, {}, closed}, {0.3f, {}, open}});
    opening->Curve("", AnimatedProperty::RotationZ,
                   {{0, 0}, {0.05f, 2}, {0.1f, -2}, {0.15f, 2}, {0.2f, -1}, {0.3f, 0}});
    opening->Curve("", AnimatedProperty::ScaleX, {{0, 1}, {0.3f, 1}, {0.38f, 1.1f}, {0.6f, 1}});
    opening->Curve("", AnimatedProperty::ScaleY, {{0, 1}, {0.3f, 1}, {0.38f, 1.1f}, {0.6f, 1}});
    opening->Event(0.3f, "Opened");
    // Once the hero is through, the gate swings shut behind them.
    auto closing = std::make_shared<AnimationClip>("gate closing");
    closing->Sprites("", {{0, {}, open}, {0.2f, {}, closed}});
    closing->Curve("", AnimatedProperty::RotationZ,
                   {{0, 0}, {0.2f, 0}, {0.25f, -2}, {0.3f, 1}, {0.35f, 0}});
    // Matches the change to the closed picture at 0.2; the small shudder after it plays with the
    // gate already shut.
    closing->Event(0.2f, "Closed");
    auto gate = Opener("gate", WorldParameter::OpenGate, Still("gate closed", closed),
                       std::move(opening), Still("gate open", open));
    gate->AddParameter(std::string(WorldParameter::CloseGate),
                       AnimatorControllerParameterType::Trigger);
    gate->AddState("Closing", std::move(closing));
    gate->AddTransition("Open", "Closing").If(std::string(WorldParameter::CloseGate));
    // "Opened" comes halfway through the opening clip, so the hero can be through before the state
    // reaches Open. This lets the gate start closing from there too.
    gate->AddTransition("Opening", "Closing").If(std::string(WorldParameter::CloseGate));
    // Leads back to the first state, so the gate can be opened again.
    gate->AddTransition("Closing", "Closed").ExitTime(1);
    return gate;
}

std::shared_ptr<const host::AnimatorController> CageAnimatorController(
    std::shared_ptr<host::Sprite> closed, std::shared_ptr<host::Sprite> open) {
    auto opening = std::make_shared<AnimationClip>("cage opening");
    // Rattles longer and harder than the gate, 4 degrees against 2, and the door gives way at 0.4.
    // Picture and "Opened" share that time and have to move together.
    opening->Sprites("", {{0, {}, closed}, {0.4f, {}, open}});
    opening->Curve("", AnimatedProperty::RotationZ,
                   {{0, 0},
                    {0.05f, 4},
                    {0.1f, -4},
                    {0.15f, 4},
                    {0.2f, -4},
                    {0.25f, 3},
                    {0.3f, -3},
                    {0.4f, 0}});
    // Unlike the gate's even swell, the cage bulges to 1.12 wide while it drops to 0.9 tall.
    opening->Curve("", AnimatedProperty::ScaleX, {{0, 1}, {0.4f, 1}, {0.46f, 1.12f}, {0.7f, 1}});
    opening->Curve("", AnimatedProperty::ScaleY, {{0, 1}, {0.4f, 1}, {0.46f, 0.9f}, {0.7f, 1}});
    opening->Event(0.4f, "Opened");
    return Opener("cage", WorldParameter::openCage, Still("cage closed", closed),
                  std::move(opening), Still("cage open", open));
}

std::shared_ptr<const host::AnimatorController> CrumblingAnimatorController(int tiles, float restY,
                                                                            float seconds) {
    auto crumbling = std::make_shared<AnimationClip>("platform crumbling");
    auto gone = std::make_shared<AnimationClip>("platform gone");
    auto reviving = std::make_shared<AnimationClip>("platform reviving");
    // Subtracted from the total time below, so seconds has to be longer than this for the keys to
    // stay in order.
    constexpr float kDrop = 0.15f;  // the last moment: the tiles fall and fade as the surface goes
    for (int i = 0; i < tiles; ++i) {
        // The platform's children must be called Tile0, Tile1 and so on, as these names are the
        // curves' paths.
        const std::string tile = "Tile" + std::to_string(i);
        // Neighbours tremble out of step, harder as the moment comes.
        std::vector<host::Keyframe> shake{{0, 0}};
        const float side = i % 2 ? 1.0f : -1.0f;
        for (float t = 0.1f; t < seconds - kDrop; t += 0.1f) {
            // Grows from about 1 degree towards 4. With seconds = 1, an odd tile gets +1.3 at 0.1
            // and -1.6 at 0.2, and its even neighbour the opposite.
            const float strength = 1 + 3 * t / seconds;
            shake.push_back({t, side * strength * (static_cast<int>(t * 10) % 2 ? 1.0f : -1.0f)});
        }
        // Brings the tile back to level at the very end, whatever side the last tremble left it
        // on.
        shake.push_back({seconds, 0});
        crumbling->Curve(tile, AnimatedProperty::RotationZ, shake);
        crumbling->Curve(tile, AnimatedProperty::PositionY,
                         {{0, restY}, {seconds - kDrop, restY}, {seconds, restY - 0.6f}});
        crumbling->Curve(tile, AnimatedProperty::ColorA,
                         {{0, 1}, {seconds - kDrop, 1}, {seconds, 0}});
        // Holds the values the crumbling ended with, alpha 0 and 0.6 below rest, for as long as
        // the platform waits for "revive".
        gone->Curve(tile, AnimatedProperty::ColorA, {{0, 0}});
        gone->Curve(tile, AnimatedProperty::PositionY, {{0, restY - 0.6f}});
        reviving->Curve(tile, AnimatedProperty::ColorA, {{0, 0}, {0.3f, 1}});
        // The tile fades in from 0.3 above its place and settles down into it, instead of climbing
        // back from where it fell.
        reviving->Curve(tile, AnimatedProperty::PositionY, {{0, restY + 0.3f}, {0.3f, restY}});
        reviving->Curve(tile, AnimatedProperty::RotationZ, {{0, 0}});
    }
    auto c = std::make_shared<host::AnimatorController>("crumbling platform");
    c->AddParameter("falling", AnimatorControllerParameterType::Trigger);
    c->AddParameter("revive", AnimatorControllerParameterType::Trigger);
    // An empty clip that moves nothing, so the last keys of Reviving have to be the rest pose:
    // full alpha, restY and no rotation.
    c->AddState("Solid", std::make_shared<AnimationClip>("platform solid"));
    c->AddState("Crumbling", std::move(crumbling));
    c->AddState("Gone", std::move(gone));
    c->AddState("Reviving", std::move(reviving));
    c->AddTransition("Solid", "Crumbling").If("falling");
    c->AddTransition("Crumbling", "Gone").ExitTime(1);
    c->AddTransition("Gone", "Reviving").If("revive");
    c->AddTransition("Reviving", "Solid").ExitTime(1);
    return c;
}

std::shared_ptr<const host::AnimatorController> WalkerAnimatorController(
    std::shared_ptr<host::Sprite> stepA, std::shared_ptr<host::Sprite> stepB) {
    auto walk = std::make_shared<AnimationClip>("walker walk", true);
    walk->Sprites("", {{0, {}, stepA}, {0.2f, {}, stepB}});
    // The last sprite key is at 0.2, so the length is set to 0.4 to give the second step as much
    // time as the first. The body dips once within each step.
    walk->lengthOverride = 0.4f;
    walk->Curve("", AnimatedProperty::ScaleY,
                {{0, 1}, {0.1f, 0.92f}, {0.2f, 1}, {0.3f, 0.92f}, {0.4f, 1}});
    walk->Curve("", AnimatedProperty::ScaleX,
                {{0, 1}, {0.1f, 1.06f}, {0.2f, 1}, {0.3f, 1.06f}, {0.4f, 1}});
    auto c = std::make_shared<host::AnimatorController>("walker");
    c->AddState("Walk", std::move(walk));
    c->AddState("Die", Defeat("walker defeat", false));
    DieFromAnywhere(*c);
    return c;
}

std::shared_ptr<const host::AnimatorController> BatAnimatorController(
    std::shared_ptr<host::Sprite> wingsUp, std::shared_ptr<host::Sprite> wingsDown) {
    auto fly = std::make_shared<AnimationClip>("bat fly", true);
    fly->Sprites("", {{0, {}, wingsUp}, {0.15f, {}, wingsDown}});
    fly->lengthOverride = 0.3f;
    fly->Curve("", AnimatedProperty::ScaleY, {{0, 1}, {0.15f, 0.94f}, {0.3f, 1}});
    auto c = std::make_shared<host::AnimatorController>("bat");
    c->AddState("Fly", std::move(fly));
    // Struck down, it tumbles over and over as it is thrown and drops (DefeatTumble moves
    // it), wings folded, fading only once the fall has been seen.
    auto die = std::make_shared<AnimationClip>("bat defeat");
    die->Sprites("", {{0, {}, wingsDown}});
    // Two and a half turns, spread over the whole defeat.
    die->Curve("", AnimatedProperty::RotationZ, {{0, 0}, {kBatDefeatSeconds, 900}});
    die->Curve("", AnimatedProperty::ScaleX, {{0, 1}, {0.06f, 1.25f}, {0.2f, 0.9f}});
    die->Curve("", AnimatedProperty::ScaleY, {{0, 1}, {0.06f, 0.75f}, {0.2f, 0.9f}});
    // Stays solid until the last quarter of a second, so kBatDefeatSeconds has to be more than
    // 0.25 for these keys to run in order.
    die->Curve("", AnimatedProperty::ColorA,
               {{0, 1}, {kBatDefeatSeconds - 0.25f, 1}, {kBatDefeatSeconds, 0}});
    die->Event(kBatDefeatSeconds, "Defeated");
    c->AddState("Die", std::move(die));
    DieFromAnywhere(*c);
    return c;
}

std::shared_ptr<const host::AnimatorController> SkeletonAnimatorController() {
    // These clips hold no sprites, only rotation, scale and alpha, so one const controller can
    // serve skeletons with different pictures.
    static const std::shared_ptr<const host::AnimatorController> shared = [] {
        auto walk = std::make_shared<AnimationClip>("skeleton walk", true);
        walk->Curve("", AnimatedProperty::RotationZ, {{0, -3}, {0.3f, 3}, {0.6f, -3}});
        walk->Curve("", AnimatedProperty::ScaleY,
                    {{0, 1}, {0.15f, 0.96f}, {0.3f, 1}, {0.45f, 0.96f}, {0.6f, 1}});
        auto attack = std::make_shared<AnimationClip>("skeleton attack");
        // Leans back to 10 degrees, then lunges to -14 at 0.3, where the stretch also peaks and
        // "Hit" is sent.
        attack->Curve("", AnimatedProperty::RotationZ,
                      {{0, 0}, {0.15f, 10}, {0.3f, -14}, {0.5f, 0}});
        attack->Curve("", AnimatedProperty::ScaleX,
                      {{0, 1}, {0.15f, 0.92f}, {0.3f, 1.1f}, {0.5f, 1}});
        attack->Event(0.3f, "Hit");
        auto die = std::make_shared<AnimationClip>("skeleton defeat");
        die->Curve("", AnimatedProperty::ScaleY, {{0, 1}, {0.1f, 1.08f}, {0.35f, 0.25f}});
        die->Curve("", AnimatedProperty::RotationZ, {{0, 0}, {0.35f, -12}});
        die->Curve("", AnimatedProperty::ColorA, {{0, 1}, {0.3f, 1}, {0.6f, 0}});
        die->Event(0.6f, "Defeated");

        auto c = std::make_shared<host::AnimatorController>("skeleton");
        c->AddParameter(std::string(WorldParameter::Attack),
                        AnimatorControllerParameterType::Trigger);
        c->AddState("Walk", std::move(walk));
        c->AddState("Attack", std::move(attack));
        c->AddState("Die", std::move(die));
        c->AddTransition("Walk", "Attack").If(std::string(WorldParameter::Attack));
        // There is no transition from Attack to itself, so a blow is played to its end before
        // another can begin.
        c->AddTransition("Attack", "Walk").ExitTime(1).Duration(0.1f);
        DieFromAnywhere(*c);
        return std::shared_ptr<const host::AnimatorController>(std::move(c));
    }();
    return shared;
}

host::GameObject& AnimateSprite(host::GameObject& object, std::shared_ptr<host::Sprite> sprite,
                                std::shared_ptr<const host::AnimatorController> controller) {
    auto* renderer = object.GetComponent<host::SpriteRenderer>();
    // The clips change the picture, tint and scale of this same object, so it needs a renderer
    // before the animator comes.
    if (!renderer) renderer = object.AddComponent<host::SpriteRenderer>();
    // A picture the object already has is kept and the argument ignored; sprite keys in the
    // controller may still replace it later.
    if (!renderer->sprite) renderer->sprite = std::move(sprite);
    // Adds an animator without looking for one, so call this once for an object.
    object.AddComponent<host::Animator>()->SetController(std::move(controller));
    return object;
}

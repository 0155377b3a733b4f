#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/animation/animator.h"
#include "host/animation/animator_controller.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/platformer_layers.h"
#include "support/engine_fixture.h"

/// Builders for the small physics scenes the level-piece tests play in.
namespace level_test {

/// A box collider object at position; static unless given a body.
inline host::GameObject* Box(const std::string& name, host::Vector2 position, host::Vector2 size,
                             bool trigger = false, int layer = 0) {
    host::GameObject* o = host::CreateGameObject(name);
    o->layer = layer;
    o->transform.localPosition = {position.x, position.y, 0};
    auto* box = o->AddComponent<host::BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

/// A kinematic box that tests move by editing its transform (a teleport per step).
inline host::GameObject* Mover(const std::string& name, host::Vector2 position, int layer = 0,
                               const std::string& tag = "Untagged") {
    host::GameObject* o = Box(name, position, {0.8f, 0.8f}, false, layer);
    o->tag = tag;
    o->AddComponent<host::Rigidbody2D>()->SetBodyType(host::RigidbodyType2D::Kinematic);
    return o;
}

inline void Place(host::GameObject* o, host::Vector2 position) {
    o->transform.localPosition = {position.x, position.y, 0};
}

/// A character body: a kinematic box of 0.8 x 1 driven by a real CharacterController.
inline host::CharacterController* Walker(const std::string& name, host::Vector2 position,
                                         int layer = host::PlatformerLayers::Player,
                                         const std::string& tag = "Player") {
    host::GameObject* o = host::CreateGameObject(name);
    o->layer = layer;
    o->tag = tag;
    o->transform.localPosition = {position.x, position.y, 0};
    o->AddComponent<host::Rigidbody2D>();
    o->AddComponent<host::BoxCollider2D>()->size = {0.8f, 1};
    return o->AddComponent<host::CharacterController>();
}

/// Solid ground on the "Ground" layer whose top is at y = top, from x = left to x = right.
inline host::GameObject* Ground(float left, float right, float top = 0) {
    return Box("Ground", {(left + right) / 2, top - 0.5f}, {right - left, 1}, false,
               host::PlatformerLayers::Ground);
}

/// An animator whose state shows the last trigger set: one state per trigger name, reached
/// from any state, and a default state "Idle". Bools are declared so they can be read back.
inline host::Animator* TriggerAnimator(host::GameObject* o,
                                       const std::vector<std::string>& triggers,
                                       const std::vector<std::string>& bools = {}) {
    auto controller = std::make_shared<host::AnimatorController>("test");
    controller->AddState("Idle", nullptr);
    for (const std::string& t : triggers) {
        controller->AddParameter(t, host::AnimatorControllerParameterType::Trigger);
        controller->AddState(t, nullptr);
        controller->AddAnyStateTransition(t).If(t).ToSelf();
    }
    for (const std::string& b : bools)
        controller->AddParameter(b, host::AnimatorControllerParameterType::Bool);
    auto* animator = o->AddComponent<host::Animator>();
    animator->SetController(controller);
    return animator;
}

/// An engine test whose scene knows the level layers.
class LevelPiecesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::PlatformerLayers::Define();
    }
};

}  // namespace level_test

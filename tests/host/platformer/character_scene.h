#pragma once

#include <algorithm>
#include <string>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/input/input_manager.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/rigidbody2d.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_horizontal_movement.h"
#include "host/platformer/character_jump.h"
#include "host/platformer/platformer_layers.h"
#include "support/engine_fixture.h"

/// A headless level with real physics: solid boxes and characters built the way maps do.
class CharacterScene : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host::PlatformerLayers::Define();
        host::InputManager::Main().ReleaseAll();
        // The program's input manager outlives each test's engine, and its edges are frame
        // numbers: start every engine past all earlier frames so no old edge fires again.
        static int firstFrame = 0;
        firstFrame += 1000000;
        host::Time::frameCount = firstFrame;
    }
    void TearDown() override {
        host::InputManager::Main().ReleaseAll();
        EngineTest::TearDown();
    }

    /// A static box from (left, bottom) of the given size on a layer.
    host::GameObject* Block(float left, float bottom, float width, float height,
                            int layer = host::PlatformerLayers::Ground,
                            const std::string& name = "Block") {
        host::GameObject* o = host::CreateGameObject(name);
        o->layer = layer;
        o->transform.localPosition = {left + width / 2, bottom + height / 2, 0};
        o->AddComponent<host::BoxCollider2D>()->size = {width, height};
        return o;
    }
    /// Ground whose top is y = 0 from x = left to x = right.
    host::GameObject* Ground(float left = -20, float right = 20) {
        return Block(left, -1, right - left, 1, host::PlatformerLayers::Ground, "Ground");
    }

    /// A character with its feet at (x, y): a 0.8 × 1.4 box, controller, walk and jump.
    host::Character* MakeCharacter(float x, float y, bool player = true,
                                   const std::string& name = "Hero") {
        host::GameObject* o = host::CreateGameObject(name);
        o->tag = player ? "Player" : "Untagged";
        o->layer = player ? host::PlatformerLayers::Player : host::PlatformerLayers::Enemies;
        o->transform.localPosition = {x, y, 0};
        o->AddComponent<host::Rigidbody2D>();
        auto* box = o->AddComponent<host::BoxCollider2D>();
        box->size = {0.8f, 1.4f};
        box->offset = {0, 0.7f};
        o->AddComponent<host::CharacterController>();
        auto* character = o->AddComponent<host::Character>();
        character->CharacterType =
            player ? host::Character::CharacterTypes::Player : host::Character::CharacterTypes::AI;
        o->AddComponent<host::CharacterHorizontalMovement>();
        if (player) o->AddComponent<host::CharacterJump>();
        return character;
    }

    static host::CharacterController* Mover(host::Character* c) {
        return c->gameObject()->GetComponent<host::CharacterController>();
    }
    static host::Vector3 Pos(host::Character* c) { return c->transform().position(); }
    static host::InputManager& Input() { return host::InputManager::Main(); }

    /// Runs frames and returns the highest feet height seen.
    float HighestOver(host::Character* c, int frames) {
        float top = Pos(c).y;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            top = std::max(top, Pos(c).y);
        }
        return top;
    }
    /// Runs single frames until the character is on the ground (at most limit frames).
    bool UntilGrounded(host::Character* c, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (Mover(c)->IsGrounded()) return true;
        }
        return false;
    }
};

/*
 * Builds boxes, bodies and floors for physics tests and turns contact hooks into strings the tests
 * can compare. A test usually makes a box, adds a body if it should move, attaches a recorder,
 * steps the engine and then counts entries in the log.
 */
#pragma once

#include <string>
#include <vector>

#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/circle_collider2d.h"
#include "host/physics/collider2d.h"
#include "host/physics/rigidbody2d.h"

/// Small builders for physics scenes and a recorder of contact hooks.
namespace physics_test {

using namespace host;

/// Appends "<object>.<hook>:<other object>" for every contact hook its object receives.
class ContactRecorder : public Behaviour {
public:
    // The log is borrowed, so the vector must outlive the recorder.
    explicit ContactRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnTriggerEnter2D(Collider2D* other) override { Add("enter", other); }
    void OnTriggerExit2D(Collider2D* other) override { Add("exit", other); }
    void OnCollisionEnter2D(Collider2D* other) override { Add("collide", other); }

private:
    void Add(const char* what, Collider2D* other) {
        // Copies both names into the entry at once, so it stays readable after either object is
        // destroyed.
        log_->push_back(gameObject()->name + "." + what + ":" + other->gameObject()->name);
    }
    std::vector<std::string>* log_;
};

inline GameObject* MakeBox(const std::string& name, Vector2 position, Vector2 size,
                           bool trigger = false) {
    GameObject* o = CreateGameObject(name);
    o->transform.localPosition = {position.x, position.y, 0};
    auto* box = o->AddComponent<BoxCollider2D>();
    // Size and trigger flag are set after the collider exists, so a query made before any step
    // needs Physics2D::SyncTransforms first.
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

inline Rigidbody2D* AddBody(GameObject* o, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    auto* body = o->AddComponent<Rigidbody2D>();
    body->SetBodyType(type);
    return body;
}

/// A static floor whose top is at y = 0.
inline GameObject* MakeGround(const std::string& name = "Ground", float width = 40) {
    // Centred at -0.5 with height 1, it spans -1 to 0; the default width reaches from x = -20 to
    // 20.
    return MakeBox(name, {0, -0.5f}, {width, 1});
}

inline int Count(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    // Adds 1 for each entry that matches in full; parts of an entry do not count.
    for (const auto& e : log) n += e == entry;
    return n;
}

}  // namespace physics_test

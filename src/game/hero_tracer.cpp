/*
 * Writes the position of the active object tagged "Player", and of the main camera if there is
 * one, as text lines at a set interval. Create puts the tracer in the persistent scene, Awake
 * makes its clock restart when the active scene changes, and Update adds up frame times and writes
 * when the next mark is due.
 */
#include "game/hero_tracer.h"

#include <cstdio>

#include "host/engine/ref.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/render/camera.h"

namespace {

// Searches depth first and stops at the first match; an inactive object ends its whole branch.
host::GameObject* FindActiveTagged(host::GameObject* object, std::string_view tag) {
    if (!object->activeInHierarchy()) return nullptr;
    if (object->tag == tag) return object;
    for (int i = 0; i < object->transform.childCount(); ++i)
        if (host::GameObject* found = FindActiveTagged(object->transform.GetChild(i), tag))
            return found;
    return nullptr;
}

}  // namespace

HeroTracer* HeroTracer::Create(double interval, std::ostream& out) {
    host::GameObject* object = host::SceneManager::PersistentScene().CreateGameObject("HeroTracer");
    return object->AddComponent<HeroTracer>(interval, out);
}

void HeroTracer::Awake() {
    // The handler holds a Ref instead of this, and does nothing once the tracer is gone.
    host::SceneManager::activeSceneChanged().Add(
        [self = host::Ref<HeroTracer>(this)](const std::string&) {
            if (HeroTracer* tracer = self.get()) tracer->elapsed_ = tracer->next_ = 0;
        });
}

void HeroTracer::Update() {
    // The replay's clock: game time, or real time in a frame without any (a paused game).
    elapsed_ += host::Time::deltaTime > 0 ? host::Time::deltaTime : host::Time::unscaledDeltaTime;
    // The small margin absorbs rounding in the summed frame times.
    if (elapsed_ + 1e-9 < next_) return;
    // Without a scene next_ stays put, so the next frame tries again. Otherwise it passes elapsed_
    // even if no hero was found: at interval 0.5, a long frame ending at 1.7 writes one sample and
    // moves next_ to 2.0.
    host::Scene* scene = host::SceneManager::GetActiveScene();
    if (!scene) return;
    for (int i = 0; i < scene->rootCount(); ++i) {
        if (host::GameObject* hero = FindActiveTagged(scene->GetRoot(i), "Player")) {
            const host::Vector3 at = hero->transform.position();
            char line[96];
            std::snprintf(line, sizeof line, "hero %.2f %.2f %.2f", elapsed_, at.x, at.y);
            out_ << line << '\n';
            // Where the view is, to see how the camera follows the hero's jumps and falls.
            if (host::Camera* camera = host::Camera::main()) {
                const host::Vector3 view = camera->transform().position();
                std::snprintf(line, sizeof line, "camera %.2f %.2f %.2f", elapsed_, view.x, view.y);
                out_ << line << '\n';
            }
            break;
        }
    }
    while (next_ <= elapsed_ + 1e-9) next_ += interval_;
}

/*
 * Finds the object a transform belongs to by comparing addresses, since each transform is embedded
 * in its object. A transform with a parent is sought among the parent's children, otherwise among
 * the roots of the loaded, current and persistent scenes.
 */
#include "host/engine/transform_ref.h"

#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"

namespace host {

GameObject* OwnerOfTransform(const Transform* transform) {
    if (!transform) return nullptr;
    if (GameObject* parent = transform->parent()) {
        for (int i = 0; i < parent->transform.childCount(); ++i) {
            GameObject* child = parent->transform.GetChild(i);
            if (&child->transform == transform) return child;
        }
        // A parent that does not list it means no owner; the roots are not tried.
        return nullptr;
    }
    auto search = [transform](const Scene& scene) -> GameObject* {
        for (int i = 0; i < scene.rootCount(); ++i)
            if (&scene.GetRoot(i)->transform == transform) return scene.GetRoot(i);
        return nullptr;
    };
    for (Scene* scene : SceneManager::LoadedScenes())
        if (GameObject* found = search(*scene)) return found;
    if (GameObject* found = search(SceneManager::CurrentScene())) return found;
    return search(SceneManager::PersistentScene());
}

}  // namespace host

#include "host/engine/prefab.h"

#include <utility>

#include "host/engine/guarded.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"

namespace host {

Prefab::Prefab(std::string prefabName, Builder build)
    : name(std::move(prefabName)),
      builder(std::move(build)),
      instanceId_(Object::NextInstanceId()) {}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
    Scene& scene = parent ? *parent->scene() : SceneManager::CurrentScene();
    // An inactive holder keeps the copy asleep while the builder wires it; moving the copy
    // to its real place then wakes the whole tree at once.
    GameObject* holder = scene.CreateGameObject("Prefab holder");
    holder->SetActive(false);
    GameObject* root = scene.CreateGameObject(prefab.name, holder);
    if (prefab.builder) {
        Guarded("building prefab \"" + prefab.name + "\"", [&] { prefab.builder(*root); });
    }
    root->transform.SetParent(parent);
    DestroyNow(holder);
    return root;
}

}  // namespace host

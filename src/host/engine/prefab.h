#pragma once

#include <functional>
#include <string>

namespace host {

class GameObject;

/// A template for scene objects: a name, an identity and a builder that fills a fresh
/// object the way a designer's template file would. Copies are the same template and keep
/// its instance id; pools group their items by that id.
class Prefab {
public:
    /// Fills the fresh root (components, children, wiring). It must not destroy the root.
    using Builder = std::function<void(GameObject& root)>;

    Prefab(std::string prefabName, Builder build);

    /// The name every copy gets.
    std::string name;
    Builder builder;

    /// Unique among objects and templates, fixed for the template's life.
    int GetInstanceID() const { return instanceId_; }

private:
    int instanceId_;
};

/// A new copy of prefab under parent, or a root of the current scene when parent is null
/// (see CreateGameObject). The builder runs while the copy is still asleep, so its components
/// get Awake and OnEnable only once the whole tree is wired, as a copy of a finished
/// template would; a root the builder switched off stays off. A builder that throws is
/// logged, and the partly built copy is returned.
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

}  // namespace host

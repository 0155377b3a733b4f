#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class GameObject;

/// A loaded scene: its name, build index and root objects. Scenes own their objects.
class Scene {
public:
    Scene(std::string sceneName, int index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int index) const { return roots_.at(index).get(); }

    /// A new active object, a root of this scene or a child of parent.
    GameObject* CreateGameObject(std::string objectName, GameObject* parent = nullptr);
    /// The root of that name, or nullptr.
    GameObject* FindRoot(std::string_view rootName) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;
    friend void DontDestroyOnLoad(GameObject*);
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

/// Builds a scene's content, the way a designer's scene file would.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace host

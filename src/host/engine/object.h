#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "host/engine/math.h"
#include "host/engine/ref.h"
#include "host/engine/sequence.h"

namespace host {

class Collider2D;
class Component;
class GameObject;
class Scene;

/// dynamic_cast<T*>(c), made cheap for a final T: only the exact type can match, and
/// comparing it costs a fraction of walking the bases (the drawing passes ask every object
/// of a level for a few kinds of component each frame).
template <class T, class C>
T* ComponentCast(C* c) {
    if constexpr (std::is_final_v<T>)
        return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

/// Base of scene objects and components: an instance id and the lifeline that Refs watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<Lifeline>& lifeline() const { return life_; }

    /// A fresh instance id for things that are not objects but need one (prefabs).
    static int NextInstanceId();

private:
    std::shared_ptr<Lifeline> life_ = std::make_shared<Lifeline>();
    int instanceId_;
};

/// Marks an object (with its children) or a component for removal at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
/// Destroys at once, running OnDisable and OnDestroy (the engine's end of frame, scene unloads).
void DestroyNow(GameObject* object);
void DestroyNow(Component* component);
/// Keeps a root object alive across single-mode scene loads.
void DontDestroyOnLoad(GameObject* object);

/// A count that moves whenever what the scenes hold changes: an object made, moved among
/// its siblings or to another parent, turned on or off or destroyed, a component added or
/// removed, a scene loaded or unloaded. While it stands still, a walk of the scenes finds
/// the same objects and components in the same order.
std::uint64_t HierarchyVersion();
/// Moves the count (the engine's own changes to the scenes call it).
void HierarchyChanged();

/// Parent, ordered children and the local placement of a scene object.
class Transform {
public:
    Vector3 localPosition;
    float localRotationZ = 0;  ///< degrees, counter-clockwise
    Vector3 localScale = Vector3::one();

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const { return children_.at(index).get(); }
    /// Moves the object under newParent (nullptr: a root of the parent's scene, or of its own).
    void SetParent(GameObject* newParent);
    /// Moves the object after its siblings: drawn above them, last in their order.
    void SetAsLastSibling();
    /// Where the object stands among its siblings (0: first, drawn below the others).
    int GetSiblingIndex() const;
    /// Moves the object to that place among its siblings (clamped to the first and last).
    void SetSiblingIndex(int index);
    /// Position in world space, through every parent's position, rotation and scale.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    GameObject* Find(std::string_view childName) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    GameObject* owner_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
};

/// A node of a scene: name, tag, layer, activity, a transform and components.
class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform;

    ~GameObject() override;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activating runs Awake (first time) and OnEnable of the components now active;
    /// deactivating runs OnDisable and stops their sequences.
    void SetActive(bool value);
    Scene* scene() const { return scene_; }
    bool IsMarkedForDestroy() const { return markedForDestroy_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get())) found.push_back(t);
        return found;
    }
    /// This object's component of type T, else the first one found depth-first among the
    /// children (active ones only, unless includeInactive).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : transform.children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Engine;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DontDestroyOnLoad(GameObject*);
    friend void DestroyNow(GameObject*);
    friend void DestroyNow(Component*);
    explicit GameObject(std::string objectName);

    void Attach(std::unique_ptr<Component> component);
    /// The list that owns this object: its parent's children or its scene's roots.
    std::vector<std::unique_ptr<GameObject>>& OwnerList();
    void SetSceneRecursive(Scene* scene);
    void Activate();    // hooks for a subtree that became active in hierarchy
    void Deactivate();  // hooks for a subtree that stopped being active
    void MarkRecursive();

    bool activeSelf_ = true;
    bool markedForDestroy_ = false;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Base of everything attached to a scene object. Every hook is optional and is called
/// by the engine in the documented order; a hook that throws is logged and the frame goes on.
class Component : public Object {
public:
    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    /// Enabled state; plain components are always enabled.
    virtual bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(Collider2D* /*other*/) {}

    /// Runs the sequence at once up to its first wait; it then advances once per frame and
    /// stops when this component's object is deactivated or destroyed.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();

    bool started() const { return started_; }
    bool awoken() const { return awoken_; }
    bool IsMarkedForDestroy() const { return markedForDestroy_; }
    /// Bumped at every deactivation; sequences started before it stop.
    int activationEpoch() const { return activationEpoch_; }

protected:
    /// Whether the enabled flag allows hooks (Behaviour overrides).
    virtual bool EnabledFlag() const { return true; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Behaviour;
    friend void Destroy(Component*);
    friend void DestroyNow(GameObject*);
    friend void DestroyNow(Component*);
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledHooksRan_ = false;  // OnEnable ran and OnDisable has not yet
    bool markedForDestroy_ = false;
    int activationEpoch_ = 0;
};

/// A component that can be switched off on its own.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const override;

protected:
    bool EnabledFlag() const override { return enabled_; }

private:
    bool enabled_ = true;
};

/// Calls one hook of a component, logging anything it throws as an error.
void CallHook(Component* component, const char* hookName, void (Component::*hook)());

/// Runs fn, logging anything it throws as an error that names what was running.
template <class F>
void Guarded(std::string_view what, F&& fn);

}  // namespace host

#include "host/engine/guarded.h"

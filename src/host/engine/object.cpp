/*
 * Keeps the tree of game objects, the life cycle of their components and their destruction. An
 * object is owned by its parent's child list or, without a parent, by its scene's root list;
 * OwnerList picks which. Structural changes raise a global version, by which the engine knows
 * whether its list of components still holds. SetActive and SetParent compare activity before and
 * after, and let Activate or Deactivate run the hooks. Flags are set before the hook they stand
 * for, so a hook that comes back into this code does not run it twice.
 */
#include "host/engine/object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/engine/engine.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "host/engine/type_name.h"

namespace host {
namespace {

// The constructor and NextInstanceId draw from this one series, so their numbers do not collide.
int g_nextInstanceId = 1;

}  // namespace

Object::Object() : instanceId_(g_nextInstanceId++) {}
Object::~Object() { life_->alive = false; }
int Object::NextInstanceId() { return g_nextInstanceId++; }

// A throwing hook becomes an error line and the caller goes on with the next component. The
// message names the component's actual class, and reads the component and its object after the
// throw, so both must still exist then.
void CallHook(Component* component, const char* hookName, void (Component::*hook)()) {
    try {
        (component->*hook)();
    } catch (const std::exception& e) {
        Log::Error(DemangledName(typeid(*component)) + "." + hookName + " on \"" +
                   component->gameObject()->name + "\" threw: " + e.what());
    } catch (...) {
        Log::Error(DemangledName(typeid(*component)) + "." + hookName + " on \"" +
                   component->gameObject()->name + "\" threw an unknown exception");
    }
}

// ---- Transform ----

namespace {

// Scales, rotates, then moves. With scale 2, rotation 90 and position (5, 0), the local point (1,
// 0) becomes (2, 0), then (0, 2), then (5, 2). z is only added, not scaled.
Vector3 TransformPoint(const Transform& t, Vector3 local) {
    const float radians = t.localRotationZ * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const float x = local.x * t.localScale.x, y = local.y * t.localScale.y;
    return {t.localPosition.x + x * c - y * s, t.localPosition.y + x * s + y * c,
            t.localPosition.z + local.z};
}

}  // namespace

Vector3 Transform::position() const {
    Vector3 p = localPosition;
    // Each turn takes the point from one ancestor's space into the space above it, until no parent
    // is left.
    for (GameObject* up = parent_; up; up = up->transform.parent_) {
        p = TransformPoint(up->transform, p);
    }
    return p;
}

void Transform::SetPosition(Vector3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Invert the parent's placement: translate, rotate back, unscale.
    const Transform& pt = parent_->transform;
    const Vector3 origin = pt.position();
    float rotation = 0;
    Vector3 scale = Vector3::one();
    // Along the chain of ancestors rotations add up and scales multiply.
    for (GameObject* up = parent_; up; up = up->transform.parent_) {
        rotation += up->transform.localRotationZ;
        scale.x *= up->transform.localScale.x;
        scale.y *= up->transform.localScale.y;
    }
    const float radians = -rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const float dx = world.x - origin.x, dy = world.y - origin.y;
    // For a parent at (10, 0) with rotation 90 and scale 2, the world point (10, 4) has the offset
    // (0, 4), which turns back to (4, 0) and unscales to (2, 0). A scale of zero counts as 1 to
    // avoid dividing by zero.
    localPosition = {(dx * c - dy * s) / (scale.x == 0 ? 1 : scale.x),
                     (dx * s + dy * c) / (scale.y == 0 ? 1 : scale.y), world.z - origin.z};
}

// Looks at direct children only; the first with the name wins, and null means none.
GameObject* Transform::Find(std::string_view childName) const {
    for (const auto& child : children_)
        if (child->name == childName) return child.get();
    return nullptr;
}

// Moves the object to the end of the new parent's children, or of its scene's roots when the
// parent is null. Local position, rotation and scale stay as they are, so the place in the world
// follows the new parent.
void Transform::SetParent(GameObject* newParent) {
    GameObject* self = owner_;
    if (newParent == parent_) return;
    for (GameObject* up = newParent; up; up = up->transform.parent_)
        if (up == self) return;  // would make a cycle
    // Has to be read before parent_ changes, as activity depends on the ancestors. The same goes
    // for OwnerList below, which picks the list by parent_.
    const bool wasActive = self->activeInHierarchy();
    HierarchyChanged();
    auto* from = &self->OwnerList();
    auto it = std::find_if(from->begin(), from->end(), [&](auto& p) { return p.get() == self; });
    // Ownership is taken out before the erase; erasing a slot that still owned the object would
    // delete it.
    std::unique_ptr<GameObject> holder = std::move(*it);
    from->erase(it);
    Scene* scene = newParent ? newParent->scene_ : self->scene_;
    parent_ = newParent;
    if (newParent) {
        newParent->transform.children_.push_back(std::move(holder));
    } else {
        scene->roots_.push_back(std::move(holder));
    }
    // The new parent may belong to another scene, so the whole subtree takes over its scene.
    self->SetSceneRecursive(scene);
    const bool nowActive = self->activeInHierarchy();
    if (!wasActive && nowActive) self->Activate();
    if (wasActive && !nowActive) self->Deactivate();
}

void Transform::SetAsLastSibling() {
    GameObject* self = owner_;
    auto& list = self->OwnerList();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == self; });
    if (it == list.end()) return;
    HierarchyChanged();
    // Shifts the later siblings down by one: moving B in A B C D gives A C D B.
    std::rotate(it, it + 1, list.end());
}

int Transform::GetSiblingIndex() const {
    GameObject* self = owner_;
    const auto& list = self->OwnerList();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == self; });
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = owner_;
    auto& list = self->OwnerList();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == self; });
    if (it == list.end()) return;
    HierarchyChanged();
    // The index is the final place, held within the list. In A B C D, moving D to 1 gives A D B C
    // by the first rotate, and moving A to 2 gives B C A D by the second.
    auto to = list.begin() + std::clamp<std::ptrdiff_t>(index, 0, std::ssize(list) - 1);
    if (to < it)
        std::rotate(to, it, it + 1);
    else
        std::rotate(it, it + 1, to + 1);
}

// ---- The hierarchy's version ----

namespace {
// The engine compares this with a value it kept; only whether they differ matters, not by how
// much.
std::uint64_t g_hierarchyVersion = 0;
}  // namespace

std::uint64_t HierarchyVersion() { return g_hierarchyVersion; }
void HierarchyChanged() { ++g_hierarchyVersion; }

// ---- GameObject ----

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
    transform.owner_ = this;
}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it hangs on.
    transform.children_.clear();
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->transform.parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// Hooks run only if the effective state changes: under an inactive parent, just the object's own
// flag is switched.
void GameObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    HierarchyChanged();
    const bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) Activate();
    if (wasActive && !nowActive) Deactivate();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    HierarchyChanged();
    // On an inactive object Awake waits until Activate first reaches the component.
    if (!activeInHierarchy()) return;
    c->awoken_ = true;
    CallHook(c, "Awake", &Component::Awake);
    // Everything is tested again because Awake may have disabled the component or switched the
    // object off, or off and on, in which case Activate has already run OnEnable.
    if (c->EnabledFlag() && !c->enabledHooksRan_ && activeInHierarchy()) {
        c->enabledHooksRan_ = true;
        CallHook(c, "OnEnable", &Component::OnEnable);
    }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::OwnerList() {
    return transform.parent_ ? transform.parent_->transform.children_ : scene_->roots_;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : transform.children_) child->SetSceneRecursive(scene);
}

void GameObject::Activate() {
    // Goes by index and reads the size anew each time, since a hook may add components and make
    // the vector reallocate. The loop stops as soon as a hook turns the object off.
    for (size_t i = 0; i < components_.size() && activeInHierarchy(); ++i) {
        Component* c = components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            CallHook(c, "Awake", &Component::Awake);
        }
        if (c->EnabledFlag() && !c->enabledHooksRan_ && activeInHierarchy()) {
            c->enabledHooksRan_ = true;
            CallHook(c, "OnEnable", &Component::OnEnable);
        }
    }
    for (size_t i = 0; i < transform.children_.size() && activeInHierarchy(); ++i) {
        GameObject* child = transform.children_[i].get();
        // A child switched off by its own flag stays inactive, along with everything below it.
        if (child->activeSelf_) child->Activate();
    }
}

void GameObject::Deactivate() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Counted for each component, including those with no OnDisable to run.
        ++c->activationEpoch_;
        // OnDisable runs only to match an OnEnable that ran before.
        if (c->enabledHooksRan_) {
            c->enabledHooksRan_ = false;
            CallHook(c, "OnDisable", &Component::OnDisable);
        }
    }
    for (size_t i = 0; i < transform.children_.size(); ++i) {
        GameObject* child = transform.children_[i].get();
        if (child->activeSelf_) child->Deactivate();
    }
}

// Marks the whole subtree at once, so the engine's phases skip it from now on, and a later Destroy
// of anything in it returns early instead of queueing it again.
void GameObject::MarkRecursive() {
    markedForDestroy_ = true;
    for (auto& c : components_) c->markedForDestroy_ = true;
    for (auto& child : transform.children_) child->MarkRecursive();
}

// ---- Component ----

Transform& Component::transform() const { return owner_->transform; }
// The base class looks only at the object; Behaviour adds its own enabled flag.
bool Component::isActiveAndEnabled() const { return owner_->activeInHierarchy(); }

SequenceId Component::StartSequence(Sequence sequence) {
    return Engine::Current().sequences().Start(this, std::move(sequence));
}
void Component::StopSequence(SequenceId id) { Engine::Current().sequences().Stop(id); }
void Component::StopAllSequences() { Engine::Current().sequences().StopAll(this); }

void Behaviour::SetEnabled(bool value) {
    if (value == enabled_) return;
    // The hierarchy version need not change: the engine's list holds disabled components too and
    // tests each one before a call.
    enabled_ = value;
    // Before Awake or on an inactive object only the flag is stored, and no hook runs.
    if (!awoken_ || !gameObject()->activeInHierarchy()) return;
    if (value && !enabledHooksRan_) {
        enabledHooksRan_ = true;
        CallHook(this, "OnEnable", &Component::OnEnable);
    } else if (!value && enabledHooksRan_) {
        enabledHooksRan_ = false;
        CallHook(this, "OnDisable", &Component::OnDisable);
    }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

// ---- Destruction ----

void Destroy(GameObject* object) {
    if (!object || object->markedForDestroy_) return;
    object->MarkRecursive();
    Engine::Current().MarkForDestroy(object);
}

void Destroy(Component* component) {
    if (!component || component->markedForDestroy_) return;
    component->markedForDestroy_ = true;
    Engine::Current().MarkForDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    // Only a root can be moved; an object with a parent is left where it is.
    if (!object || object->transform.parent()) return;
    Scene& persistent = SceneManager::PersistentScene();
    if (object->scene() == &persistent) return;
    auto& roots = object->OwnerList();
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == object; });
    if (it == roots.end()) return;
    std::unique_ptr<GameObject> holder = std::move(*it);
    roots.erase(it);
    persistent.roots_.push_back(std::move(holder));
    HierarchyChanged();
    // Must go with the change of list: OwnerList finds a root through scene_, and would otherwise
    // search the old scene. No activity hooks are needed, as activity does not depend on the
    // scene.
    object->SetSceneRecursive(&persistent);
}

}  // namespace host

namespace host {
namespace {

// Runs parent before children and includes inactive objects, but skips components that never had
// Awake.
void RunOnDestroy(GameObject* object) {
    for (size_t i = 0; i < object->components().size(); ++i) {
        Component* c = object->components()[i].get();
        if (c->awoken()) CallHook(c, "OnDestroy", &Component::OnDestroy);
    }
    for (int i = 0; i < object->transform.childCount(); ++i)
        RunOnDestroy(object->transform.GetChild(i));
}

}  // namespace

void DestroyNow(GameObject* object) {
    if (!object) return;
    // OnDisable runs over the whole subtree first, then OnDestroy, both while the object still
    // hangs in the tree, so hooks can still reach parent, children and siblings.
    if (object->activeInHierarchy()) object->Deactivate();
    RunOnDestroy(object);
    auto& owner = object->OwnerList();
    auto it = std::find_if(owner.begin(), owner.end(), [&](auto& p) { return p.get() == object; });
    if (it == owner.end()) return;
    // Holds the object until the function returns, so its destructors run when the list and the
    // version are already up to date.
    std::unique_ptr<GameObject> dying = std::move(*it);
    owner.erase(it);
    HierarchyChanged();
}

void DestroyNow(Component* component) {
    if (!component) return;
    GameObject* object = component->owner_;
    ++component->activationEpoch_;
    // Goes by whether OnEnable ran, not by present activity, so the two hooks stay paired.
    if (component->enabledHooksRan_) {
        component->enabledHooksRan_ = false;
        CallHook(component, "OnDisable", &Component::OnDisable);
    }
    if (component->awoken_) CallHook(component, "OnDestroy", &Component::OnDestroy);
    auto& list = object->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
    if (it == list.end()) return;
    // As with objects, the component is deleted only on return, after it has left its object's
    // list.
    std::unique_ptr<Component> dying = std::move(*it);
    list.erase(it);
    HierarchyChanged();
}

}  // namespace host

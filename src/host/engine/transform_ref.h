#pragma once

#include <cstddef>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

/// The object that owns transform, found among its parent's children or the open scenes'
/// roots; nullptr when it is in none of them.
GameObject* OwnerOfTransform(const Transform* transform);

/// A weak handle to a transform. Transforms are parts of their objects, not objects with a
/// lifeline of their own, so the handle watches the owning object instead.
template <>
class Ref<Transform> {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(Transform* target) : owner_(OwnerOfTransform(target)) {}
    Ref(GameObject* object) : owner_(object) {}

    Transform* get() const { return owner_ ? &owner_->transform : nullptr; }
    Transform* operator->() const { return get(); }
    Transform& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    GameObject* gameObject() const { return owner_.get(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const Transform* b) { return a.get() == b; }
    void reset() { owner_.reset(); }

private:
    Ref<GameObject> owner_;
};

}  // namespace host

#pragma once

#include <memory>

namespace host {

/// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Lifeline {
    bool alive = true;
};

/// A weak handle to a scene object or component. It tests false once its target has been
/// destroyed, so a reference that outlives its target reads as absent instead of dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = target->lifeline();
    }
    template <class U>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<Lifeline> life_;
    T* ptr_ = nullptr;
};

}  // namespace host

#pragma once

#include <string>

#include "host/engine/log.h"
#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/type_name.h"

/// Base of the components that exist once per process and survive scene changes. The
/// first one created registers itself; a later duplicate logs an error and removes its
/// whole object before that object's first frame. Callers test Instance() before use.
template <class T>
class SingletonPersistent : public host::Behaviour {
public:
    /// The registered instance, or nullptr (a destroyed instance counts as absent).
    static T* Instance() { return instance_.get(); }
    static bool IsInstanced() { return Instance() != nullptr; }

    /// Derived classes that override Awake call this first.
    void Awake() override {
        T* registered = instance_.get();
        if (!registered) {
            instance_ = host::Ref<T>(static_cast<T*>(this));
        } else if (registered != this) {
            host::Log::Error("Duplicate SingletonPersistent " + std::string(host::TypeName<T>()) +
                             " at go: " + gameObject()->name +
                             ". Origin go: " + registered->gameObject()->name);
            host::Destroy(gameObject());
        }
        if (!transform().parent()) host::DontDestroyOnLoad(gameObject());
    }

    /// True for the registered instance; a duplicate's own hooks should do nothing.
    bool IsRegisteredInstance() const { return instance_.get() == this; }

private:
    static inline host::Ref<T> instance_;
};

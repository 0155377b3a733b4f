#pragma once

#include <string>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class Prefab;

/// Base of the object pools: hands out an inactive object ready to be placed and activated.
class ObjectPooler : public Behaviour {
public:
    /// An inactive object of the pool (the caller activates it), or nullptr when every object
    /// is in use and the pool may not grow.
    virtual GameObject* GetPooledGameObject() = 0;

    /// The root object the pooled objects live under ("[Pool] <name>": the prefab's name for a
    /// simple pool, the pool's own object name for a multiple one); made on first use.
    GameObject* Waiting();

protected:
    /// The name of the waiting-room object, without the "[Pool] " prefix.
    virtual std::string PoolName() const;
    /// A new copy of prefab, inactive, under the waiting room.
    GameObject* AddOne(const Prefab& prefab);

private:
    Ref<GameObject> waiting_;
};

}  // namespace host

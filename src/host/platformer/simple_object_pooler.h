#pragma once

#include <vector>

#include "host/engine/prefab.h"
#include "host/engine/ref.h"
#include "host/platformer/object_pooler.h"

namespace host {

/// A pool of copies of one prefab, made inactive at Start.
class SimpleObjectPooler : public ObjectPooler {
public:
    /// What the pool is filled with; a template without a builder hands out nothing.
    Prefab GameObjectToPool{"", {}};
    /// Copies made at Start.
    int PoolSize = 5;
    /// Whether a new copy is made when every copy is in use.
    bool PoolCanExpand = true;

    void Start() override;
    GameObject* GetPooledGameObject() override;
    /// Copies currently owned by the pool (in use or not); destroyed copies are forgotten.
    int Count() const;

protected:
    std::string PoolName() const override;

private:
    void Fill();
    std::vector<Ref<GameObject>> pooled_;
    bool filled_ = false;
};

}  // namespace host

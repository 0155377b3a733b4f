#pragma once

#include <vector>

#include "host/engine/prefab.h"
#include "host/engine/ref.h"
#include "host/platformer/object_pooler.h"

namespace host {

/// A pool of several prefabs, PoolSize copies each, handed out in turn or at random.
class MultipleObjectPooler : public ObjectPooler {
public:
    enum class PickModes { Sequential, Random };

    std::vector<Prefab> Pool;
    /// Copies of each prefab made at Start.
    int PoolSize = 5;
    bool PoolCanExpand = true;
    PickModes PickMode = PickModes::Sequential;
    /// Seed of the random pick, so a level plays the same every time.
    unsigned RandomSeed = 1;

    void Start() override;
    GameObject* GetPooledGameObject() override;
    int Count() const;

private:
    void Fill();
    GameObject* FreeOf(int prefabIndex);
    std::vector<std::vector<Ref<GameObject>>> pooled_;  // per prefab
    int next_ = 0;
    unsigned rng_ = 1;
    bool filled_ = false;
};

}  // namespace host

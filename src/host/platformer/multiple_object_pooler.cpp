/*
 * Keeps one list of copies per prefab and hands out inactive ones. GetPooledGameObject fills the
 * pool if Start has not yet done so, picks a starting kind, then lets FreeOf search or grow each
 * kind in turn.
 */
#include "host/platformer/multiple_object_pooler.h"

namespace host {

void MultipleObjectPooler::Start() { Fill(); }

void MultipleObjectPooler::Fill() {
    if (filled_) return;
    filled_ = true;
    // Xorshift never leaves zero, so a zero seed is replaced by 1.
    rng_ = RandomSeed == 0 ? 1 : RandomSeed;
    // Lists match Pool by index, so Pool must keep its size and order from here on.
    pooled_.assign(Pool.size(), {});
    for (std::size_t p = 0; p < Pool.size(); ++p) {
        if (!Pool[p].builder) continue;
        for (int i = 0; i < PoolSize; ++i)
            if (GameObject* copy = AddOne(Pool[p])) pooled_[p].emplace_back(copy);
    }
}

GameObject* MultipleObjectPooler::FreeOf(int prefabIndex) {
    auto& list = pooled_[prefabIndex];
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
    // Inactive means free: until the caller activates the object, another request can return the
    // same one.
    for (const auto& object : list)
        if (!object->activeSelf() && !object->IsMarkedForDestroy()) return object.get();
    if (!PoolCanExpand || !Pool[prefabIndex].builder) return nullptr;
    GameObject* copy = AddOne(Pool[prefabIndex]);
    if (copy) list.emplace_back(copy);
    return copy;
}

GameObject* MultipleObjectPooler::GetPooledGameObject() {
    Fill();
    if (Pool.empty()) return nullptr;
    const int n = static_cast<int>(Pool.size());
    int first;
    if (PickMode == PickModes::Random) {
        // xorshift: deterministic per seed, no global random state disturbed.
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 17;
        rng_ ^= rng_ << 5;
        first = static_cast<int>(rng_ % static_cast<unsigned>(n));
    } else {
        first = next_;
        // The turn advances even if another kind ends up supplying the object. With three kinds, 2
        // is followed by 0.
        next_ = (next_ + 1) % n;
    }
    // The chosen kind first; when it has nothing free, the next kinds in turn.
    for (int k = 0; k < n; ++k)
        if (GameObject* object = FreeOf((first + k) % n)) return object;
    return nullptr;
}

int MultipleObjectPooler::Count() const {
    int count = 0;
    for (const auto& list : pooled_)
        for (const auto& object : list)
            if (object) ++count;
    return count;
}

}  // namespace host

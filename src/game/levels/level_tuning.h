#pragma once

/// The designers' numbers for what the level builder places, read from
/// assets/data/level_tuning.json (every value there, each above 0). Distances and sizes are
/// world units, times seconds, speeds world units a second.
struct WalkerTuning {
    int health = 0;
    float walkSpeed = 0;
    float patrolDistance = 0;  ///< the beat around its place, each way

    template <class V>
    void Fields(V& v) {
        v("health", health);
        v("walkSpeed", walkSpeed);
        v("patrolDistance", patrolDistance);
    }
};

/// A bat flies a path and drops bombs on a hero passing underneath.
struct BatTuning {
    int health = 0;
    float flySpeed = 0;
    float attackInterval = 0;  ///< between two bombs
    float attackReachX = 0;    ///< the hero this close on x, either side, is bombed
    float attackReachY = 0;    ///< and this close on y
    int bombs = 0;             ///< bombs in its pool (in the air at once)
    float bombSpeed = 0;
    float bombLifeTime = 0;

    template <class V>
    void Fields(V& v) {
        v("health", health);
        v("flySpeed", flySpeed);
        v("attackInterval", attackInterval);
        v("attackReachX", attackReachX);
        v("attackReachY", attackReachY);
        v("bombs", bombs);
        v("bombSpeed", bombSpeed);
        v("bombLifeTime", bombLifeTime);
    }
};

/// A skeleton walks a beat and strikes with its sword when the hero is close, else shoots.
struct SkeletonTuning {
    int health = 0;
    float walkSpeed = 0;
    float patrolDistance = 0;
    float attackInterval = 0;
    float attackReachX = 0;
    float attackReachY = 0;
    float swordDistance = 0;  ///< closer than this on x the sword, further the bow
    int arrows = 0;
    float arrowSpeed = 0;
    float arrowLifeTime = 0;
    float bowCooldown = 0;  ///< the least time between two shots

    template <class V>
    void Fields(V& v) {
        v("health", health);
        v("walkSpeed", walkSpeed);
        v("patrolDistance", patrolDistance);
        v("attackInterval", attackInterval);
        v("attackReachX", attackReachX);
        v("attackReachY", attackReachY);
        v("swordDistance", swordDistance);
        v("arrows", arrows);
        v("arrowSpeed", arrowSpeed);
        v("arrowLifeTime", arrowLifeTime);
        v("bowCooldown", bowCooldown);
    }
};

/// How close the hero must come to take a pickup.
struct PickupTuning {
    float coinRadius = 0;
    float heartRadius = 0;

    template <class V>
    void Fields(V& v) {
        v("coinRadius", coinRadius);
        v("heartRadius", heartRadius);
    }
};

struct LevelTuning {
    WalkerTuning walker;
    BatTuning bat;
    SkeletonTuning skeleton;
    PickupTuning pickups;

    template <class V>
    void Fields(V& v) {
        v("walker", walker);
        v("bat", bat);
        v("skeleton", skeleton);
        v("pickups", pickups);
    }
};

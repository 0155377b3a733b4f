#pragma once

#include <memory>
#include <vector>

/// One slice of the fortune wheel: the flag of its kind is set, numbers give amounts.
struct SpinWheelModel {
    bool isCoin = false;
    int coinNumber = 0;
    bool isHeart = false;
    int heartNumber = 0;
    bool isSkin = false;
    bool isWeapon = false;

    template <class V>
    void Fields(V& v) {
        v("isCoin", isCoin);
        v("coinNumber", coinNumber);
        v("isHeart", isHeart);
        v("heartNumber", heartNumber);
        v("isSkin", isSkin);
        v("isWeapon", isWeapon);
    }
};

/// The wheel's slices in slice order.
struct SpinWheelData {
    std::vector<std::shared_ptr<SpinWheelModel>> spinWheelModels;

    template <class V>
    void Fields(V& v) {
        v("spinWheelModels", spinWheelModels);
    }
};

/// A level after which the lottery chests are offered.
struct LoteryLevelShow {
    int level = 0;

    template <class V>
    void Fields(V& v) {
        v("level", level);
    }
};

struct LoteryConfig {
    std::vector<std::shared_ptr<LoteryLevelShow>> levelShow;

    template <class V>
    void Fields(V& v) {
        v("levelShow", levelShow);
    }
};

/// One possible chest prize.
struct LoteryItemReward {
    int coin = 0;
    int heart = 0;

    template <class V>
    void Fields(V& v) {
        v("coin", coin);
        v("heart", heart);
    }
};

/// The pool each chest draws from.
struct LoteryReward {
    std::vector<std::shared_ptr<LoteryItemReward>> itemRewards;

    template <class V>
    void Fields(V& v) {
        v("itemRewards", itemRewards);
    }
};

/// The amounts of one day of the daily reward.
struct DailyRewardConfig {
    int coin = 0;
    int heart = 0;

    template <class V>
    void Fields(V& v) {
        v("coin", coin);
        v("heart", heart);
    }
};

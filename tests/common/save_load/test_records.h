/*
 * Provides sample records and two builders for the save tests. Each type lists its saved members
 * in a Fields template that hands a visitor the JSON name and a reference to the member, so one
 * list can serve both writing and reading. The top-level records derive from Record and carry a
 * ClassName, while the models nested inside them do neither. Members are held by value, by shared
 * pointer or in vectors of shared pointers, which gives the save code each of those shapes to
 * handle.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/save_load/base_data.h"
#include "host/data/resources.h"

// Records shaped like the game's saved records, for the save facility's own tests.
namespace save_load_test {

using Harlune::Common::SaveLoadSystem::Record;

struct PlayerData : Record<PlayerData> {
    // The tests look for the saved text under this same name, so changing it would change the key
    // they must expect.
    static constexpr std::string_view ClassName = "PlayerData";
    int levelUnlock = 0;
    int live = 0;
    int coin = 0;

    template <class V>
    void Fields(V& v) {
        // The names and their order fix the JSON the tests compare as text, such as
        // {"levelUnlock":5,"live":2,"coin":140}; reordering these calls breaks those comparisons.
        v("levelUnlock", levelUnlock);
        v("live", live);
        v("coin", coin);
    }
};

struct SpriteWeapon {
    // Null until set, and null is a valid saved state: a weapon may have only some of its sprites.
    std::shared_ptr<host::Sprite> weapon, fx, fx_end, fx_smash, fx_smash_end;

    template <class V>
    void Fields(V& v) {
        v("weapon", weapon);
        v("fx", fx);
        v("fx_end", fx_end);
        v("fx_smash", fx_smash);
        v("fx_smash_end", fx_smash_end);
    }
};

struct WeaponModel {
    std::shared_ptr<host::Sprite> iconWeapon;
    int id = 0;
    bool isUnlock = false;
    bool isUse = false;
    SpriteWeapon sprWeapon;

    template <class V>
    void Fields(V& v) {
        v("iconWeapon", iconWeapon);
        v("id", id);
        v("isUnlock", isUnlock);
        v("isUse", isUse);
        // A nested object held by value: it is passed on whole and described by its own Fields.
        v("sprWeapon", sprWeapon);
    }
};

struct WeaponData : Record<WeaponData> {
    static constexpr std::string_view ClassName = "WeaponData";
    std::vector<std::shared_ptr<WeaponModel>> weapons;

    template <class V>
    void Fields(V& v) {
        v("weapons", weapons);
    }
};

struct EquipmentModelRealTime {
    int id = 0;
    bool isUnlock = false;
    bool isUse = false;
    int price = 0;
    std::string assetName;
    std::shared_ptr<host::SpriteLibraryAsset> asset;  // set by code, not saved

    // Leaves out asset on purpose, so a loaded model has its assetName but whatever asset it had
    // before.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("isUnlock", isUnlock);
        v("isUse", isUse);
        v("price", price);
        v("assetName", assetName);
    }
};

struct RealTimeCostumeData : Record<RealTimeCostumeData> {
    static constexpr std::string_view ClassName = "RealTimeCostumeData";
    std::vector<std::shared_ptr<EquipmentModelRealTime>> skins;

    template <class V>
    void Fields(V& v) {
        v("skins", skins);
    }
};

// Holds one model of each kind by pointer. Both start null, and nothing here requires that either
// is set.
struct SpinWheelEQ : Record<SpinWheelEQ> {
    static constexpr std::string_view ClassName = "SpinWheelEQ";
    std::shared_ptr<EquipmentModelRealTime> equipmentModel;
    std::shared_ptr<WeaponModel> weaponModel;

    template <class V>
    void Fields(V& v) {
        v("equipmentModel", equipmentModel);
        v("weaponModel", weaponModel);
    }
};

inline PlayerData Player(int levelUnlock, int live, int coin) {
    PlayerData player;
    player.levelUnlock = levelUnlock;
    player.live = live;
    player.coin = coin;
    return player;
}

// Builds count skins with values derived from the id, so each can be told apart: id 2 has price
// 200 and assetName "skin2". The first skin costs 0, and a count of 0 or less gives an empty list.
inline RealTimeCostumeData Costumes(int count) {
    RealTimeCostumeData data;
    for (int id = 0; id < count; ++id) {
        auto skin = std::make_shared<EquipmentModelRealTime>();
        skin->id = id;
        skin->price = 100 * id;
        skin->assetName = "skin" + std::to_string(id);
        data.skins.push_back(skin);
    }
    return data;
}

}  // namespace save_load_test

#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "common/save_load/base_data.h"
#include "host/data/resources.h"

/// The sprites of one weapon: the blade and its four slash effects.
struct SpriteWeapon {
    std::shared_ptr<host::Sprite> weapon;
    std::shared_ptr<host::Sprite> fx;
    std::shared_ptr<host::Sprite> fx_end;
    std::shared_ptr<host::Sprite> fx_smash;
    std::shared_ptr<host::Sprite> fx_smash_end;

    template <class V>
    void Fields(V& v) {
        v("weapon", weapon);
        v("fx", fx);
        v("fx_end", fx_end);
        v("fx_smash", fx_smash);
        v("fx_smash_end", fx_smash_end);
    }
};

/// One weapon of the weapon table.
struct WeaponModel {
    std::shared_ptr<host::Sprite> iconWeapon;
    int id = 0;
    bool isUnlock = false;  ///< owned
    bool isUse = false;     ///< selected
    SpriteWeapon sprWeapon;

    template <class V>
    void Fields(V& v) {
        v("iconWeapon", iconWeapon);
        v("id", id);
        v("isUnlock", isUnlock);
        v("isUse", isUse);
        v("sprWeapon", sprWeapon);
    }
};

/// The weapon table: the design table and, with its flags, the record saved as "WeaponData".
struct WeaponData : Harlune::Common::SaveLoadSystem::Record<WeaponData> {
    static constexpr std::string_view ClassName = "WeaponData";

    std::vector<std::shared_ptr<WeaponModel>> weapons;

    template <class V>
    void Fields(V& v) {
        v("weapons", weapons);
    }
};

/// A holder of one weapon (the selected one, the try weapon, a chest's).
struct Weapon {
    std::shared_ptr<WeaponModel> model = std::make_shared<WeaponModel>();
};

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/save_load/base_data.h"
#include "host/data/resources.h"

namespace host {
class Prefab;
}

/// One level as the level list describes it; never saved.
struct Level : Harlune::Common::SaveLoadSystem::Record<Level> {
    static constexpr std::string_view ClassName = "Level";

    std::string mName;                    ///< a label no code reads
    std::shared_ptr<host::Sprite> mIcon;  ///< shown on the level's tile

    template <class V>
    void Fields(V& v) {
        v("mName", mName);
        v("mIcon", mIcon);
    }
};

/// The level list; its count is the number of levels. Element k − 1 is level k.
struct LevelConfig {
    std::vector<std::shared_ptr<Level>> levels;
};

/// The playfield template of one level.
struct Map {
    std::shared_ptr<host::Prefab> map;
};

/// One playfield per level; element k − 1 is level k.
struct MapData {
    std::vector<Map> maps;
};

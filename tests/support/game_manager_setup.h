#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "common/save_load/data_saver.h"
#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/prefs_serialize_provider.h"
#include "game_state/player_data.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "level/game_manager.h"

namespace test {

/// A store that refuses every write, the way a full disk would.
class FailingProvider : public Harlune::Common::SaveLoadSystem::SerializeProvider {
public:
    void Write(std::string_view, std::string_view, std::function<void(bool)> isWriteDone) override {
        if (isWriteDone) isWriteDone(true);
        throw std::runtime_error("disk full");
    }
    std::string Read(std::string_view) override { return ""; }
    std::string KeepAside(std::string_view name, std::string_view) override {
        return std::string(name);
    }
};

/// A saver writing JSON records into the preferences store, as the scenes wire it.
inline Harlune::Common::SaveLoadSystem::DataSaver* AddPrefsSaver(host::GameObject* go) {
    using namespace Harlune::Common::SaveLoadSystem;
    auto* saver = go->AddComponent<DataSaver>();
    saver->settings = std::make_shared<JsonSerializeSettings>();
    saver->provider = std::make_shared<PrefsSerializeProvider>();
    return saver;
}

/// A loader reading with saver's own settings and store, so it sees what saver wrote.
inline Harlune::Common::SaveLoadSystem::DataLoader* AddLoaderFor(
    host::GameObject* go, const Harlune::Common::SaveLoadSystem::DataSaver& saver) {
    auto* loader = go->AddComponent<Harlune::Common::SaveLoadSystem::DataLoader>();
    loader->settings = saver.settings;
    loader->provider = saver.provider;
    return loader;
}

/// The run's game manager over player, saving into the preferences store. Built inactive so
/// it wakes up wired; its Start (which reads the hearts) comes with the next frame.
inline GameManager* MakeGameManager(std::shared_ptr<PlayerData> player) {
    host::GameObject* go = host::CreateGameObject("GameManager");
    go->SetActive(false);
    auto* saver = AddPrefsSaver(go);
    auto* loader = AddLoaderFor(go, *saver);
    auto* manager = go->AddComponent<GameManager>();
    manager->playerData = std::move(player);
    manager->dataSaver = saver;
    manager->dataLoader = loader;
    go->SetActive(true);
    return manager;
}

}  // namespace test

#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game_state/player_data.h"
#include "host/engine/object.h"
#include "host/ui/text.h"
#include "level_ui/ui_manager.h"
#include "support/game_manager_setup.h"

namespace test {

/// A main-menu UI hub over the real player record whose coin and heart effects skip the
/// animation: each writes down the amount it was asked to fly and lands it at once, so the
/// hub's label counts it up (the hub banked and saved it already, as in the game).
struct PayoutHub {
    UIManager* hub = nullptr;
    std::shared_ptr<std::vector<int>> coinFlights = std::make_shared<std::vector<int>>();
    std::shared_ptr<std::vector<int>> heartFlights = std::make_shared<std::vector<int>>();

    /// Call in the open scene; the hub starts with the next frame.
    explicit PayoutHub(std::shared_ptr<PlayerData> player) {
        host::GameObject* go = host::CreateGameObject("UIManager");
        go->SetActive(false);
        hub = go->AddComponent<UIManager>();
        hub->playerData = std::move(player);
        hub->dataSaver = AddPrefsSaver(go);
        hub->txtCoin = host::CreateGameObject("TxtCoin", go)->AddComponent<host::Text>();
        hub->txtHealth = host::CreateGameObject("TxtHeart", go)->AddComponent<host::Text>();
        hub->UiRating = host::CreateGameObject("UiRating", go);
        hub->UiRating->SetActive(false);
        hub->coinEffect = host::CreateGameObject("CoinEffect", go)->AddComponent<host::Behaviour>();
        hub->heartFlyEffect =
            host::CreateGameObject("HeartEffect", go)->AddComponent<host::Behaviour>();
        hub->playCoinEffect = [coins = coinFlights](host::Behaviour&, int coin,
                                                    std::function<void(int)> announce) {
            coins->push_back(coin);
            announce(coin);
        };
        hub->playHeartEffect = [hearts = heartFlights](host::Behaviour&, int reward,
                                                       std::function<void(bool)> flydone) {
            hearts->push_back(reward);
            flydone(true);
        };
        go->SetActive(true);
    }
};

}  // namespace test

#pragma once

#include <memory>

#include "common/save_load/data_saver.h"
#include "common/singleton_persistent.h"
#include "game_state/player_data.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"

/// Lives, points and pause for the whole run. The lives are the player's saved hearts:
/// every lost or added life is written to the player record and saved at once.
class GameManager : public SingletonPersistent<GameManager> {
public:
    int MaximumLives = 3;  ///< designer setting; the death sequence needs 1 or more
    int CurrentLives = 0;
    int Points = 0;
    bool Paused = false;

    std::shared_ptr<PlayerData> playerData;
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    host::Ref<Harlune::Common::SaveLoadSystem::DataLoader> dataLoader;
    /// Called after a heart change was saved (the interface refreshes its heart counter).
    host::Responses<> livesSaved;

    void Awake() override;
    void Start() override;
    /// Listens to the points event (Add → AddPoints, Set → SetPoints) while enabled.
    void OnEnable() override;
    void OnDisable() override;

    /// The current lives become the saved hearts.
    void RefeshLive();
    /// One life less (never below 0), written back and saved.
    void LoseLife();
    /// The maximum grows by count; with grow the current lives too. Written back and saved.
    void AddLives(int count, bool grow);
    /// Current lives + count, capped at the maximum (lives already above it stay); not
    /// saved by itself.
    void GainLives(int count);
    /// Adds to the points total and mirrors it into the level's coin counter.
    void AddPoints(int count);
    /// Sets the points total; the level's coin counter is not touched.
    void SetPoints(int count);
    /// Stops game time and raises Pause; UnPause (or the UnPause level event) resumes it.
    void Pause();
    void UnPause();

private:
    void SaveLives();

    int pointsToken_ = 0;
};

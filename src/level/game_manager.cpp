#include "level/game_manager.h"

#include <algorithm>

#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/platformer/level_event.h"
#include "host/platformer/points_event.h"
#include "level/level_completion.h"

namespace {

/// Hands the bus's UnPause to the manager that owns it.
class UnPauseListener : public host::LevelEventListener {
public:
    host::Ref<GameManager> manager;
    void OnLevelEvent(const host::LevelEvent& event) override {
        if (event.EventType == host::LevelEventType::UnPause && manager) manager->UnPause();
    }
};

}  // namespace

void GameManager::Awake() {
    SingletonPersistent<GameManager>::Awake();
    if (!IsRegisteredInstance()) return;
    host::CreateGameObject("UnPauseListener", gameObject())
        ->AddComponent<UnPauseListener>()
        ->manager = this;
}

void GameManager::OnEnable() {
    if (!IsRegisteredInstance() || pointsToken_ != 0) return;
    host::Ref<GameManager> self(this);
    pointsToken_ = host::PointsEvent::Register([self](host::PointsMethods method, int points) {
        if (!self) return;
        if (method == host::PointsMethods::Add)
            self->AddPoints(points);
        else
            self->SetPoints(points);
    });
}

void GameManager::OnDisable() {
    if (pointsToken_ == 0) return;
    host::PointsEvent::Unregister(pointsToken_);
    pointsToken_ = 0;
}

void GameManager::Start() {
    if (!IsRegisteredInstance() || !playerData) return;
    CurrentLives = playerData->live;
}

void GameManager::RefeshLive() {
    if (playerData) CurrentLives = playerData->live;
}

void GameManager::SaveLives() {
    if (CurrentLives < 0 || !playerData || !dataSaver || !dataLoader) return;
    playerData->live = CurrentLives;
    host::Ref<GameManager> self(this);
    // The heart counter follows the record whether or not the store took it: a failed save
    // is reported on its own, and the hearts of this run are the ones in play.
    dataSaver->Save<PlayerData>(playerData.get(), [self](bool) {
        if (self) self->livesSaved.Invoke();
    });
}

void GameManager::LoseLife() {
    if (CurrentLives - 1 >= 0) --CurrentLives;
    SaveLives();
}

void GameManager::AddLives(int count, bool grow) {
    MaximumLives += count;
    if (grow) CurrentLives += count;
    SaveLives();
}

void GameManager::GainLives(int count) {
    // The cap stops a gain; it never takes away hearts the player already has.
    CurrentLives = std::max(CurrentLives, std::min(CurrentLives + count, MaximumLives));
}

void GameManager::AddPoints(int count) {
    Points += count;
    LevelCompletion::LevelCoins(Points, playerData.get(), dataSaver.get());
}

void GameManager::SetPoints(int count) { Points = count; }

void GameManager::Pause() {
    if (Paused) return;
    Paused = true;
    host::Time::timeScale = 0;
    host::LevelEventBus::Trigger(host::LevelEventType::Pause);
}

void GameManager::UnPause() {
    if (!Paused) return;
    Paused = false;
    host::Time::timeScale = 1;
}

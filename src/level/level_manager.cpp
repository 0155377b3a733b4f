/*
 * Runs one level from building its map to leaving the scene. Awake claims the static instance,
 * builds the map, spawns the hero and takes the bounds; Start then hands these to the camera and
 * interface, resets the level's points and raises LevelStart. Deaths come from the hero's health
 * or from the fall check in Update, and both go through KillPlayer, which ends in GameOver or
 * starts the delayed respawn. Checkpoints move the respawn point through callbacks hooked up while
 * the hero is spawned.
 */
#include "level/level_manager.h"

#include <vector>

#include "game_state/analytics_events.h"
#include "game_state/analytics_tracking.h"
#include "game_state/game_constant.h"
#include "host/animation/animator.h"
#include "host/engine/log.h"
#include "host/engine/time.h"
#include "host/input/input_manager.h"
#include "host/platformer/camera_controller.h"
#include "host/platformer/character.h"
#include "host/platformer/checkpoint.h"
#include "host/platformer/fader.h"
#include "host/platformer/gui_manager.h"
#include "host/platformer/health.h"
#include "host/platformer/level_bounds.h"
#include "host/platformer/level_event.h"
#include "host/platformer/points_event.h"
#include "level/game_manager.h"
#include "level/level_completion.h"
#include "services/ads_controller.h"
#include "services/loading.h"

namespace {

/// The map's start: the checkpoint object named "PlayerStart", searched depth-first.
host::Checkpoint* FindStart(host::GameObject& root) {
    // An object with this name but no Checkpoint does not end the search; its children are still
    // looked through.
    if (root.name == "PlayerStart") {
        if (auto* checkpoint = root.GetComponent<host::Checkpoint>()) return checkpoint;
    }
    for (int i = 0; i < root.transform.childCount(); ++i)
        if (auto* found = FindStart(*root.transform.GetChild(i))) return found;
    return nullptr;
}

void CollectCheckpoints(host::GameObject& root, std::vector<host::Checkpoint*>& out) {
    for (auto* checkpoint : root.GetComponents<host::Checkpoint>()) out.push_back(checkpoint);
    for (int i = 0; i < root.transform.childCount(); ++i)
        CollectCheckpoints(*root.transform.GetChild(i), out);
}

}  // namespace

LevelManager* LevelManager::Instance() { return instance_.get(); }

host::Character* LevelManager::Player() { return player_.get(); }

host::Checkpoint* LevelManager::CurrentCheckpoint() { return currentCheckpoint_.get(); }

void LevelManager::SetCurrentCheckpoint(host::Checkpoint* checkpoint) {
    currentCheckpoint_ = checkpoint;
}

void LevelManager::StopHorizontalMovement() {
    // The axis reads 0 until the player presses or lets go of left or right again.
    host::InputManager::Main().SetHorizontalMovement(0);
}

void LevelManager::Awake() {
    // The first manager stays in charge. Start makes the same test, so a second one builds no map,
    // spawns no hero and raises no LevelStart.
    if (instance_ && instance_.get() != this) {
        host::Log::Warning("A second LevelManager at go: " + gameObject()->name + " is ignored");
        return;
    }
    instance_ = this;
    startTime_ = host::Clock::UtcNow();

    // The map has to come first, because spawning the hero looks up the checkpoints in it.
    InstantiateMapLevel();
    SpawnPlayer();
    if (m_Map) {
        if (auto* bounds = m_Map->GetComponentInChildren<host::LevelBounds>(true))
            LevelBounds = bounds->bounds;
    }
    // Kept so that a respawn can put the bounds back if they were changed during play.
    initialBounds_ = LevelBounds;
    if (AdsController::Instance()) AdsController::Instance()->HideBanner();
}

void LevelManager::Start() {
    if (instance_.get() != this) return;
    if (auto* camera = host::CameraController::Instance()) {
        camera->SetLevelBounds(LevelBounds);
        if (player_) {
            camera->Target = &player_->transform();
            camera->StartFollowing();
            camera->SnapToTarget();
        }
    }
    if (auto* gui = host::GUIManager::Instance())
        gui->SetLevelName("Level " + std::to_string(GameConstant::idCurrentLevel));
    // The level opens from black: the reveal starts fully covered.
    if (auto* fader = host::Fader::Find(FaderID)) {
        fader->SetAlpha(1);
        fader->FadeOut(IntroFadeDuration);
    }
    // The points total counts this level's coins only: an earlier level's were banked when
    // it was finished.
    LevelCompletion::BeginLevel();
    // Set changes only the game manager's total; BeginLevel has already zeroed the level's coins
    // and dropped the earlier finish.
    host::PointsEvent::Trigger(host::PointsMethods::Set, 0);
    host::LevelEventBus::Trigger(host::LevelEventType::LevelStart);
}

void LevelManager::Update() {
    // A hero who falls out of the bottom of the level dies (pits have no floor).
    if (!player_ || LevelBounds.height <= 0) return;
    auto* health = player_->gameObject()->GetComponent<host::Health>();
    // A dead or inactive hero may stay below the bounds until the respawn and must not be killed
    // again each frame.
    if (!health || health->IsDead() || !player_->gameObject()->activeInHierarchy()) return;
    if (player_->transform().position().y < LevelBounds.y) KillPlayer(player_.get());
}

void LevelManager::OnDestroy() {
    // A second, ignored manager must not clear the instance that is in use.
    if (instance_.get() == this) instance_.reset();
}

void LevelManager::InstantiateMapLevel() {
    if (!mapData || mapData->maps.empty()) return;
    // Levels count from 1 and the list from 0: with 20 maps, level 20 takes entry 19 and level 21
    // is refused with an error.
    const int index = GameConstant::idCurrentLevel - 1;
    if (index < 0 || index >= static_cast<int>(mapData->maps.size())) {
        host::Log::Error("Level " + std::to_string(GameConstant::idCurrentLevel) + " has no map (" +
                         std::to_string(mapData->maps.size()) + " maps)");
        return;
    }
    if (!mapData->maps[index].map) return;  // a level without a template builds nothing
    host::GameObject* map = host::Instantiate(*mapData->maps[index].map);
    map->transform.SetPosition({0, 0, 0});
    map->transform.localRotationZ = 0;
    m_Map = map;
    AnalyticsTracking::TrackEvent(AnalyticsEvents::LevelStart, AnalyticsParams::CurrentLevel,
                                  std::to_string(index));
}

void LevelManager::SpawnPlayer() {
    if (!PlayerPrefab.builder) return;
    host::GameObject* hero = host::Instantiate(PlayerPrefab);
    auto* character = hero->GetComponentInChildren<host::Character>(true);
    if (!character) {
        host::Log::Error("The player template " + PlayerPrefab.name + " has no Character");
        return;
    }
    player_ = character;
    host::Ref<LevelManager> self(this);
    host::Ref<host::Character> who(character);
    if (auto* health = hero->GetComponentInChildren<host::Health>(true)) {
        // Both references are tested when the callback runs, since the manager or the hero may be
        // gone by then.
        health->OnDeath.Add([self, who] {
            if (self && who) self->KillPlayer(who.get());
        });
    }
    // Sets the start checkpoint that the next line reads. Without one the hero stays where the
    // template put it.
    HookCheckpoints();
    if (auto* checkpoint = currentCheckpoint_.get()) checkpoint->SpawnPlayer(*character);
}

void LevelManager::HookCheckpoints() {
    if (!m_Map) return;
    currentCheckpoint_ = FindStart(*m_Map);
    std::vector<host::Checkpoint*> checkpoints;
    CollectCheckpoints(*m_Map, checkpoints);
    host::Ref<LevelManager> self(this);
    for (auto* checkpoint : checkpoints) {
        checkpoint->reached.Add([self](host::Checkpoint* reached) {
            if (self) self->OnCheckpointReached(reached);
        });
    }
}

void LevelManager::OnCheckpointReached(host::Checkpoint* checkpoint) {
    // Walking back past an earlier checkpoint does not move the respawn back.
    const host::Checkpoint* current = currentCheckpoint_.get();
    // With order 3 current, a checkpoint of order 2 is ignored and one of order 3 or 4 is taken;
    // ForceAssignation lets order 2 through as well. Without a current checkpoint the first one
    // reached is taken.
    if (!current || checkpoint->ForceAssignation ||
        checkpoint->CheckpointOrder >= current->CheckpointOrder)
        SetCurrentCheckpoint(checkpoint);
}

// A living hero passes through here twice: the outer call kills the health, and the nested call
// from OnDeath finds it dead and runs the death sequence. A hero already dead, or without a
// Health, goes straight to the sequence.
void LevelManager::KillPlayer(host::Character* player) {
    if (!player) return;
    auto* health = player->gameObject()->GetComponentInChildren<host::Health>(true);
    if (health && !health->IsDead()) {
        // Killing the health calls back here through OnDeath, with the health dead.
        health->Kill();
        if (!health->IsDead()) return;  // invulnerable: nothing happened
        // The nested call has already handled this death; going on would cost a second life.
        if (player_.get() == player) return;
    }
    // Characters other than the spawned hero can be killed here, but they cost no life and start
    // no respawn.
    if (player_.get() != player) return;
    player->Disable();
    host::LevelEventBus::Trigger(host::LevelEventType::PlayerDeath);

    GameManager* game = GameManager::Instance();
    if (game) {
        if (game->MaximumLives < 1) return;
        game->LoseLife();
        // From 3 lives the loss leaves 2 and the respawn follows; from 1 it leaves 0 and the run
        // ends without one. When there is no game manager, no lives are counted and the hero comes
        // back each time.
        if (game->CurrentLives <= 0) {
            host::LevelEventBus::Trigger(host::LevelEventType::GameOver);
            return;
        }
    }
    // The camera stays at the place of death until RespawnSteps makes it follow again.
    if (auto* camera = host::CameraController::Instance()) camera->StopFollowing();
    StartSequence(RespawnAfterDelay());
}

host::Sequence LevelManager::RespawnAfterDelay() {
    co_await host::Wait(RespawnDelay);
    RespawnSteps();
}

void LevelManager::RevivePlayer() { RespawnSteps(); }

// Shared by the delayed respawn and RevivePlayer. The hero is placed and the bounds are restored
// before the camera snaps, so it lands on the final position within the right limits.
void LevelManager::RespawnSteps() {
    auto* camera = host::CameraController::Instance();
    if (camera) camera->StartFollowing();
    if (player_ && currentCheckpoint_) currentCheckpoint_->SpawnPlayer(*player_);
    startTime_ = host::Clock::UtcNow();
    host::PointsEvent::Trigger(host::PointsMethods::Set, 0);
    LevelBounds = initialBounds_;
    if (camera) {
        camera->SetLevelBounds(LevelBounds);
        if (player_) camera->SnapToTarget();
    }
    host::LevelEventBus::Trigger(host::LevelEventType::Respawn);
}

void LevelManager::GotoLevel(const std::string& levelName, bool fade) {
    StartSequence(GotoLevelSequence(levelName, fade));
}

// The name is taken by value because the sequence goes on after GotoLevel has returned, when the
// caller's string may be gone.
host::Sequence LevelManager::GotoLevelSequence(std::string levelName, bool fade) {
    host::LevelEventBus::Trigger(host::LevelEventType::LevelEnd);
    if (fade) {
        if (auto* fader = host::Fader::Find(FaderID)) fader->FadeIn(OutroFadeDuration);
    }
    if (player_) player_->Disable();
    // At time scale 0 a scaled wait would not end, so leaving from a paused game waits in real
    // time.
    if (host::Time::timeScale > 0)
        co_await host::Wait(OutroFadeDuration);
    else
        co_await host::WaitRealtime(OutroFadeDuration);
    // If the game manager had paused the game, this sets its time scale back to 1, so the next
    // scene does not open frozen.
    host::LevelEventBus::Trigger(host::LevelEventType::UnPause);
    host::LevelEventBus::Trigger(host::LevelEventType::LoadNextScene);
    // Asynchronous without the loading screen: a load at once would destroy this sequence's
    // own scene under it.
    Loading::GoToScene(levelName);
}

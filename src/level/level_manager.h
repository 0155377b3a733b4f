#pragma once

#include <memory>
#include <string>

#include "host/engine/math.h"
#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/ref.h"
#include "host/engine/sequence.h"
#include "host/platform/clock.h"
#include "level/map_data.h"

namespace host {
class Character;
class Checkpoint;
}  // namespace host

/// The host of one level in the "Game Play" scene: builds the map of the current level
/// number, spawns the hero at its start, runs the death sequence and respawns, and changes
/// scene through the loading screen. One per scene.
class LevelManager : public host::Behaviour {
public:
    /// The manager of the open level, or nullptr.
    static LevelManager* Instance();

    /// The map templates in level order (entry 0 is level 1).
    std::shared_ptr<MapData> mapData;
    /// The map built for the running level; empty until built.
    host::Ref<host::GameObject> m_Map;
    /// The hero's template (a Character tagged "Player"); an empty builder spawns no one.
    host::Prefab PlayerPrefab{"Player", {}};
    /// Scaled seconds between a death and the respawn.
    float RespawnDelay = 1.5f;
    /// Seconds of the reveal when the level opens.
    float IntroFadeDuration = 0.5f;
    /// Seconds of the fade to black (and of the wait) before a scene change.
    float OutroFadeDuration = 0.5f;
    /// The fader used for the intro and outro fades.
    int FaderID = 0;
    /// The playable rectangle (world units); from the map's LevelBounds when it has one.
    host::Rect LevelBounds;

    /// The spawned hero, or nullptr.
    host::Character* Player();
    /// Where the hero comes back, or nullptr before the map's start is known.
    host::Checkpoint* CurrentCheckpoint();
    /// When the level started or the hero last came back (UTC).
    host::DateTime StartTime() const { return startTime_; }

    /// Builds the map of GameConstant::idCurrentLevel at the origin. Called once, at Awake.
    void InstantiateMapLevel();
    /// Brings the hero back at the current checkpoint at once, without losing a life.
    void RevivePlayer();
    /// Kills the hero (if not dead yet), raises PlayerDeath and runs the death sequence.
    void KillPlayer(host::Character* player);
    /// Leaves for levelName: LevelEnd, an optional fade to black, then the loading screen
    /// (or a direct load when there is none).
    void GotoLevel(const std::string& levelName, bool fade);
    /// Makes checkpoint the one the hero respawns at.
    void SetCurrentCheckpoint(host::Checkpoint* checkpoint);
    /// Sets the input's horizontal movement to 0 (a finish, a video about to play).
    static void StopHorizontalMovement();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SpawnPlayer();
    void HookCheckpoints();
    void OnCheckpointReached(host::Checkpoint* checkpoint);
    void RespawnSteps();
    host::Sequence RespawnAfterDelay();
    host::Sequence GotoLevelSequence(std::string levelName, bool fade);

    static inline host::Ref<LevelManager> instance_;
    host::Ref<host::Character> player_;
    host::Ref<host::Checkpoint> currentCheckpoint_;
    host::Rect initialBounds_;
    host::DateTime startTime_;
};

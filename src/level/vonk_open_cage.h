#pragma once

#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/sequence.h"

struct PlayerData;
struct RealTimeCostumeData;

namespace Harlune::Common::SaveLoadSystem {
class DataSaver;
}

namespace host {
class Animator;
class Collider2D;
class FeedbackPlayer;
class SpriteLibrary;
}  // namespace host

/// The cage that ends a rescue level. The prisoner wears the skin this level unlocks;
/// opening the cage completes the level and hands over to the new-skin reward or the menu.
class Vonk_OpenCage : public host::Behaviour {
public:
    std::shared_ptr<PlayerData> playerData;
    /// The run-time skin table; the prisoner wears the skin whose levelUnlock is this level.
    std::shared_ptr<RealTimeCostumeData> costumes;
    /// Saves the player record when the level is completed.
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    /// The cage's animator: trigger "openCage".
    host::Ref<host::Animator> animator;
    /// Scaled seconds of the count-down before the hand-over.
    float openGateDuration = 1;
    /// Played when the cage opens.
    host::Ref<host::FeedbackPlayer> victoryFeedback;
    /// The prisoner's skinning component.
    host::Ref<host::SpriteLibrary> prisonerSkin;
    /// When set, a collider tagged "Player" entering the cage's area opens it,
    /// provided the key was collected when requiresKey is set.
    bool openOnPlayerEnter = false;
    bool requiresKey = false;

    /// Completes the level (LevelCompletion) and opens the cage; once per level run.
    void OpenDoor();
    /// The hand-over: the reward popup while the rescue skin is unclaimed, else "Main Menu".
    void CheckReward();
    /// The level's key was collected (bound to the key's channel); opens the cage when the
    /// hero already stands at it.
    void KeyCollected();
    bool HasKey() const { return hasKey_; }

    void Start() override;
    void OnTriggerEnter2D(host::Collider2D* other) override;
    void OnTriggerExit2D(host::Collider2D* other) override;

private:
    void DressPrisoner();
    void TryOpenByPlayer();
    host::Sequence CountDown();

    bool hasKey_ = false;
    bool playerInside_ = false;
};

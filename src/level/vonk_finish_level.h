#pragma once

#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/responses.h"
#include "host/engine/sequence.h"

struct PlayerData;

namespace Harlune::Common::SaveLoadSystem {
class DataSaver;
}

namespace host {
class Animator;
class Character;
class Collider2D;
class FeedbackPlayer;
}  // namespace host

/// The finish gate at the end of a level map. Opening it completes the level, plays the
/// gate's animations, hides the hero and hands over to the lottery or the main menu.
class Vonk_FinishLevel : public host::Behaviour {
public:
    std::shared_ptr<PlayerData> playerData;
    /// Saves the player record when the level is completed.
    host::Ref<Harlune::Common::SaveLoadSystem::DataSaver> dataSaver;
    /// The gate's animator: triggers "OpenGate" and "CloseGate".
    host::Ref<host::Animator> animator;
    /// Scaled seconds between opening and the next steps.
    float openGateDuration = 1;
    /// Scaled seconds before the hero is hidden and the gate closes.
    float closeGateDuration = 0.05f;
    /// Scaled seconds of the count-down before the hand-over.
    float nextLevelDuration = 1;
    /// Invoked when the gate has opened.
    host::Responses<> feedBack;
    /// Played by Victory().
    host::Ref<host::FeedbackPlayer> victoryFeedback;
    /// The character of the last collider that entered the gate's area.
    host::Ref<host::Character> character;
    /// When set, a collider tagged "Player" entering the gate's area opens it.
    bool openOnPlayerEnter = false;

    /// Completes the level (LevelCompletion) and opens the gate; once per level run.
    void OpenDoor();
    /// "Victory" on the remembered character's animator, then the victory feedback.
    void Victory();
    /// Asks the UI hub for the rescue reward (result ignored).
    void CheckReward();
    /// The hand-over: the lottery popup on a lottery level, else back to "Main Menu".
    void CheckLotery();

    void OnTriggerEnter2D(host::Collider2D* other) override;

private:
    host::Sequence OpenSequence();
    host::Sequence CloseSequence();
    host::Sequence CountDown();
};

/*
 * Sets the Animator's pose step anew every frame: 1/20 = 0.05 seconds once input has been quiet,
 * otherwise 0.
 */
#include "game/scenes/idle_pace.h"

#include "host/animation/animator.h"
#include "host/input/input_manager.h"

void IdlePace::Update() {
    host::Animator* animator = gameObject()->GetComponent<host::Animator>();
    if (!animator) return;
    const bool quiet = host::InputManager::Main().secondsSinceInput() >= kQuietSeconds;
    animator->poseStepSeconds = quiet ? 1 / kStepsPerSecond : 0;
}

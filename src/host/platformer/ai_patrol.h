#pragma once

#include "host/engine/object.h"

namespace host {

/// Walks an AI character back and forth with its CharacterHorizontalMovement, turning at
/// walls and at ledges (ray casts ahead of its feet).
class AIPatrol : public Behaviour {
public:
    /// Longest way from the start (world units) before turning; 0: no limit.
    float Distance = 0;
    /// Starts walking right (else left).
    bool StartRight = true;
    /// World units ahead of the box where it looks for walls and for the floor.
    float LookAhead = 0.1f;

    int Direction() const { return direction_; }
    void Turn() { direction_ = -direction_; }

    void Start() override;
    void Update() override;

private:
    int direction_ = 1;
    float startX_ = 0;
};

}  // namespace host

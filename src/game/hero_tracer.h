#pragma once

#include <ostream>

#include "host/engine/object.h"

/// For designers tuning a replay: prints `hero <seconds> <x> <y>` every `interval` seconds
/// of game time while the active scene holds an object tagged "Player". The seconds count
/// from the moment that scene became active, on the replay's clock (game time, real time
/// while the game is paused), so they line up with a replay's times after `wait scene`.
class HeroTracer : public host::Behaviour {
public:
    HeroTracer(double interval, std::ostream& out) : interval_(interval), out_(out) {}

    /// A new persistent object "HeroTracer" printing to out.
    static HeroTracer* Create(double interval, std::ostream& out);

    void Awake() override;
    void Update() override;

private:
    double interval_;
    std::ostream& out_;
    double elapsed_ = 0;
    double next_ = 0;
};

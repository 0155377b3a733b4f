#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class Text;
}

/// The in-level coin counter of the top bar: the coins of this level so far (the game
/// manager's points total), with thousands separators, written whenever the total changes.
/// A respawn sets the total, and so the counter, back to 0. Without a game manager the text
/// keeps what it shows.
class LevelCoinCounter : public host::Behaviour {
public:
    host::Ref<host::Text> text;

    void Start() override;
    void LateUpdate() override;

private:
    int shown_ = 0;
    bool showing_ = false;
};

#pragma once

#include <memory>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace host

struct PlayerData;

/// One level button of the level selection: the level's picture or its number, and the
/// looks of a locked, an unlocked and the current level. Tapping it starts the level when
/// it is unlocked.
class LevelItem : public host::Behaviour {
public:
    // Designer wiring.
    std::shared_ptr<PlayerData> playerData;
    host::Ref<host::Image> icon;             ///< the level's picture, hidden when it has none
    host::Ref<host::Text> textLevel;         ///< the level number, shown when there is no picture
    host::Ref<host::GameObject> blurUnlock;  ///< the unlocked look: shown exactly when unlocked
    host::Ref<host::GameObject> lockedLook;  ///< optional: shown exactly when locked
    /// Optional: shown on the newest unlocked level, the one Play starts.
    host::Ref<host::GameObject> currentLook;

    // Run time.
    int id = 0;  ///< the level number, 1-based

    /// Draws the button for the level at index (0-based; a negative index keeps the id)
    /// with its picture (nullptr: the number instead), and the look its lock state gives.
    void Init(int index, std::shared_ptr<host::Sprite> levelIcon);
    /// Starts the level through the loading screen; a locked level does nothing at all.
    void OnSelectLevel();
    /// Whether the player has reached this level.
    bool IsUnlocked() const;
};

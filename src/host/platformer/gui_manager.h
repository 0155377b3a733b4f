#pragma once

#include <string>

#include "host/engine/object.h"
#include "host/engine/ref.h"

namespace host {

class Text;

/// The level's interface: on-screen control groups, the level title and the pause screen.
/// One per scene.
class GUIManager : public Behaviour {
public:
    /// The manager of the open scene, or nullptr.
    static GUIManager* Instance();

    /// The on-screen arrows (move) group.
    Ref<GameObject> Arrows;
    /// The on-screen buttons (jump, attack) group.
    Ref<GameObject> Buttons;
    Ref<Text> LevelText;
    Ref<GameObject> PauseScreen;

    /// Shows or hides both control groups; a missing group is skipped.
    void SetMobileControlsActive(bool active);
    void SetLevelName(std::string levelName);
    void SetPauseScreen(bool active);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Ref<GUIManager> instance_;
};

}  // namespace host

#pragma once

#include <functional>
#include <string>

#include "common/singleton_persistent.h"
#include "host/engine/ref.h"
#include "host/engine/sequence.h"

namespace host {
class GameObject;
class Image;
}  // namespace host

/// The loading screen: opens "Main Menu" when the application starts, then covers every
/// scene change with a panel that fades in and out. It lives for the whole run.
class Loading : public SingletonPersistent<Loading> {
public:
    /// The panel's full-screen background; its colour's opacity fades.
    host::Ref<host::Image> bg;
    /// The loading panel, shown while loading or faking.
    host::Ref<host::GameObject> popLoading;

    void Start() override;
    /// A cover that is gone covers nothing.
    void OnDestroy() override;

    /// Shows the panel and changes to loadScene (single mode). With isFadeInOut the panel
    /// fades in over 1 s before the load starts. Returns at once.
    void LoadingScene(std::string loadScene, bool isFadeInOut);
    /// Fades the panel in; at full opacity calls isdone(true), then fades out and hides.
    void LoadingFake(std::function<void(bool)> isdone);
    /// Starts the load sequence for one scene.
    void LoadScene(std::string LoadScenes);
    /// The load sequence: loads asynchronously, checking at each frame's end, waits while the
    /// art beneath a full cover is still being made (see host::ArtPacing), then fades out.
    host::Sequence OnLoadScene(std::string LoadScenes);

    /// Changes to sceneName through the loading screen's fade when the loading screen exists,
    /// else loads it directly (asynchronously, so the caller's own scene outlives the call).
    static void GoToScene(const std::string& sceneName);

    static constexpr float kFadeSeconds = 1.0f;
    /// Frames the panel stays at full cover after a load while the new scene's art is made
    /// beneath it, at most.
    static constexpr int kMostCoveredFrames = 90;
};

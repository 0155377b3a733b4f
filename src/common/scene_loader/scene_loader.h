#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/scene_loader/scene_reference.h"
#include "host/engine/object.h"
#include "host/engine/responses.h"
#include "host/engine/sequence.h"

namespace Harlune::Common::SceneLoader {

/// Responses told the progress, 0..1, of the scene being loaded. Not the game's loading
/// screen (the global ::Loading).
using Loading = host::Responses<float>;
/// Responses called when the load of each scene begins.
using StartLoading = host::Responses<>;
/// Responses called when the load of each scene has completed.
using Ended = host::Responses<>;

/// Loads a designer-chosen set of scenes additively, one after the other, reporting
/// progress, and unloads another set. Both operations are for designer-bound responses;
/// their sequences run on this component and stop with it.
class SceneLoader : public host::Behaviour {
public:
    Loading loading;
    StartLoading start;
    Ended ended;
    /// The scenes to load, in order.
    std::vector<std::shared_ptr<SceneReference>> scenesLoad;
    /// The scenes to unload, in order.
    std::vector<std::shared_ptr<SceneReference>> scenesUnLoad;
    /// Working list of the scene names that passed the checks.
    std::vector<std::string> checkedScenes;

    /// Loads, additively and in order, every scene of scenesLoad that is in the build and
    /// not loaded yet; the others are only named in a debug line. Per scene: start, then
    /// loading with the progress at each frame's end until it is loaded, then ended.
    void LoadScene();
    /// Unloads, one after the other, every scene of scenesUnLoad that is loaded. The
    /// sequence walks checkedScenes itself, so a LoadScene started meanwhile ends it early.
    void UnLoadScene();

    /// The reported progress for a host load progress: the host stops at 0.9 until the
    /// scene activates, so 0.9 maps to 1; clamped to 0..1.
    static float ProgressFromHost(float hostProgress);

private:
    host::Sequence LoadSequence(std::vector<std::string> names);
    host::Sequence UnloadSequence();
};

}  // namespace Harlune::Common::SceneLoader

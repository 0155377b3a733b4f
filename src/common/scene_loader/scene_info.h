#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Harlune::Common::SceneLoader {

/// The scenes of the build, read from the running engine's build list.
class SceneInfo {
public:
    /// Every scene name of the build, in build-index order.
    static std::vector<std::string> GetAllSceneNameInBuild();
    /// The name of the scene at that build index; empty when there is none.
    static std::string GetNameFromIndex(int BuildIndex);
    /// The last part of a path without its extension: "Assets/Scenes/Game Play.scene" gives
    /// "Game Play". A last part without a "." is returned whole.
    static std::string GetSceneNameFromPath(std::string_view scenePath);
};

}  // namespace Harlune::Common::SceneLoader

#pragma once

#include <string>

namespace Harlune::Common::SceneLoader {

/// Names a scene for a SceneLoader: a data asset held by std::shared_ptr.
struct SceneReference {
    /// The scene's asset identifier; kept for the designers, no code reads it.
    std::string GUIDScene;
    std::string sceneName;
};

}  // namespace Harlune::Common::SceneLoader

/*
 * Lists the build's scenes by asking the scene manager for the name at each index, and cuts scene
 * names out of paths by text alone, without asking the engine.
 */
#include "common/scene_loader/scene_info.h"

#include "host/engine/scene_manager.h"

namespace Harlune::Common::SceneLoader {

std::vector<std::string> SceneInfo::GetAllSceneNameInBuild() {
    std::vector<std::string> names;
    const int count = host::SceneManager::sceneCountInBuildSettings();
    names.reserve(count);
    for (int i = 0; i < count; ++i) names.push_back(GetNameFromIndex(i));
    return names;
}

std::string SceneInfo::GetNameFromIndex(int BuildIndex) {
    return host::SceneManager::GetSceneNameByBuildIndex(BuildIndex);
}

std::string SceneInfo::GetSceneNameFromPath(std::string_view scenePath) {
    const size_t slash = scenePath.rfind('/');
    std::string_view file =
        slash == std::string_view::npos ? scenePath : scenePath.substr(slash + 1);
    // Searched after the folders are cut off, so a dot in a folder does not count: "a.b/Main"
    // gives "Main".
    const size_t dot = file.rfind('.');
    if (dot != std::string_view::npos) file = file.substr(0, dot);
    return std::string(file);
}

}  // namespace Harlune::Common::SceneLoader

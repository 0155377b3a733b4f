/*
 * Loads and unloads scenes one at a time through two sequences started on the component. Both
 * entry points first filter a designer list through the scene manager into checkedScenes. The load
 * sequence then works on names of its own, while the unload sequence keeps reading the shared
 * list.
 */
#include "common/scene_loader/scene_loader.h"

#include <algorithm>

#include "common/scene_loader/scene_info.h"
#include "host/engine/log.h"
#include "host/engine/scene_manager.h"

namespace Harlune::Common::SceneLoader {

float SceneLoader::ProgressFromHost(float hostProgress) {
    // A host progress of 0.45 reports 0.5, and 0.9 reports 1; the clamp keeps a final 1.0 from
    // reporting about 1.11.
    return std::clamp(hostProgress / 0.9f, 0.0f, 1.0f);
}

void SceneLoader::LoadScene() {
    // Only what passes this call's checks is loaded, never the names an UnLoadScene left in
    // the shared list; emptying it also ends a running unload sequence early.
    checkedScenes.clear();
    for (const auto& reference : scenesLoad) {
        if (!reference) continue;
        const std::string& name = reference->sceneName;
        const std::vector<std::string> build = SceneInfo::GetAllSceneNameInBuild();
        const bool inBuild = std::find(build.begin(), build.end(), name) != build.end();
        const bool loaded = host::SceneManager::IsLoaded(name);
        if (!loaded && inBuild) {
            checkedScenes.push_back(name);
        } else {
            host::Log::Debug(name + (loaded ? ":đã được load !" : ": không có trong build"));
        }
    }
    std::vector<std::string> names = std::move(checkedScenes);
    checkedScenes.clear();
    StartSequence(LoadSequence(std::move(names)));
}

// Takes the names by value so they live in the coroutine across its waits; a reference to
// LoadScene's local would dangle once that call returned.
host::Sequence SceneLoader::LoadSequence(std::vector<std::string> names) {
    // With nothing to load, neither start nor ended is invoked.
    if (names.empty()) co_return;
    size_t current = 0;
    start.Invoke();
    auto operation =
        host::SceneManager::LoadSceneAsync(names[current], host::LoadSceneMode::Additive);
    while (true) {
        if (operation->isDone) {
            ended.Invoke();
            // Each scene gets its own start and ended pair, and a load already done when checked
            // gets no loading call between them.
            if (++current == names.size()) co_return;
            start.Invoke();
            operation =
                host::SceneManager::LoadSceneAsync(names[current], host::LoadSceneMode::Additive);
            continue;  // the next load is checked at once
        }
        loading.Invoke(ProgressFromHost(operation->progress));
        co_await host::EndOfFrame();
    }
}

void SceneLoader::UnLoadScene() {
    checkedScenes.clear();
    for (const auto& reference : scenesUnLoad) {
        if (reference && host::SceneManager::IsLoaded(reference->sceneName)) {
            checkedScenes.push_back(reference->sceneName);
        }
    }
    StartSequence(UnloadSequence());
}

host::Sequence SceneLoader::UnloadSequence() {
    // Reads checkedScenes afresh at every step: a LoadScene meanwhile empties it.
    for (size_t i = 0; i < checkedScenes.size(); ++i) {
        // The loop tests the index against the current size after each wait, so an emptied list
        // ends it once the unload under way is done.
        auto operation = host::SceneManager::UnloadSceneAsync(checkedScenes[i]);
        while (!operation->isDone) co_await host::NextFrame();
    }
}

}  // namespace Harlune::Common::SceneLoader

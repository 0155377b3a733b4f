#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/responses.h"
#include "host/engine/scene.h"

namespace host {

enum class LoadSceneMode { Single, Additive };

/// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    /// 0 when requested, 0.9 once loaded and waiting for activation, 1 when done.
    float progress = 0;
    bool isDone = false;
};

/// The build list and the open scenes. Loads take two frames: the scene loads (progress 0.9),
/// then activates at the end of the next frame. Static calls act on the running engine.
class SceneManager {
public:
    /// Appends a scene to the build list (index order = build order).
    static void AddToBuild(std::string name, SceneBuilder builder);
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int index);

    /// Loads at once (the first scene of a run). An unknown name logs an error.
    static void LoadScene(std::string_view name);
    /// An unknown name logs an error and the operation never completes.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    static Scene* GetActiveScene();
    static Scene* GetSceneByName(std::string_view name);
    static bool IsLoaded(std::string_view name);
    /// Open scenes, oldest first (the persistent scene is not among them).
    static std::vector<Scene*> LoadedScenes();
    /// Where DontDestroyOnLoad objects live.
    static Scene& PersistentScene();
    /// The scene new objects go to when no parent is given: the one being built, else the
    /// active one.
    static Scene& CurrentScene();

    /// Called with the name of each scene that becomes active.
    static Responses<const std::string&>& activeSceneChanged();

    // Engine side.
    SceneManager();
    ~SceneManager();
    void ProcessOperations();  // once per frame, after destruction
    bool hasPendingOperations() const { return !pending_.empty(); }
    void UnloadAll();

private:
    struct BuildEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct Pending {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        int framesWaited = 0;
    };
    static SceneManager& Self();
    const BuildEntry* FindBuild(std::string_view name) const;
    void Activate(const BuildEntry& entry, LoadSceneMode mode);
    void Unload(Scene* scene);
    void SetActive(Scene* scene);

    std::vector<BuildEntry> build_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::deque<Pending> pending_;
    Responses<const std::string&> activeChanged_;
};

/// The scene object at a path of names from a root, e.g. "Canvas/TopBar/TxtCoin", in any
/// open scene (active scene first, then the others, then the persistent objects).
GameObject* FindObjectByPath(std::string_view path);
/// A new object in the current scene (see SceneManager::CurrentScene) or under parent.
GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);

}  // namespace host

/*
 * Opens and closes scenes and finds objects in them. LoadScene calls Activate at once, while the
 * asynchronous calls queue work that ProcessOperations carries out from the front. Activate runs a
 * scene's builder with building_ pointing at the new scene; CurrentScene looks there first, so
 * objects created without a parent during a build land in it. Unloading destroys the roots through
 * DestroyNow before the scene record is freed. The persistent scene sits outside scenes_, so
 * single-mode loads leave it alone.
 */
#include "host/engine/scene_manager.h"

#include <algorithm>

#include "host/engine/engine.h"
#include "host/engine/log.h"
#include "host/engine/object.h"

namespace host {

Scene::Scene(std::string sceneName, int index) : name_(std::move(sceneName)), buildIndex_(index) {}

Scene::~Scene() {
    // Objects go before the scene record so their destructors never see a dead scene.
    roots_.clear();
}

// The parent's scene wins over this one: called on scene A with a parent in B, the object joins B.
// The returned pointer does not own the object.
GameObject* Scene::CreateGameObject(std::string objectName, GameObject* parent) {
    HierarchyChanged();
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(objectName)));
    GameObject* raw = object.get();
    if (parent) {
        raw->transform.parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->transform.children_.push_back(std::move(object));
    } else {
        raw->scene_ = this;
        roots_.push_back(std::move(object));
    }
    return raw;
}

GameObject* Scene::FindRoot(std::string_view rootName) const {
    for (const auto& root : roots_)
        if (root->name == rootName) return root.get();
    return nullptr;
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Self() { return Engine::Current().scenes(); }

void SceneManager::AddToBuild(std::string name, SceneBuilder builder) {
    Self().build_.push_back({std::move(name), std::move(builder)});
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Self().build_.size()); }

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
    const auto& build = Self().build_;
    if (index < 0 || index >= static_cast<int>(build.size())) return {};
    return build[index].name;
}

// With duplicate names the first entry wins. The pointer leads into build_, so it goes stale when
// AddToBuild makes the vector grow; the queue therefore keeps names and looks them up again.
const SceneManager::BuildEntry* SceneManager::FindBuild(std::string_view name) const {
    for (const auto& entry : build_)
        if (entry.name == name) return &entry;
    return nullptr;
}

void SceneManager::LoadScene(std::string_view name) {
    SceneManager& self = Self();
    const BuildEntry* entry = self.FindBuild(name);
    if (!entry) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build list");
        return;
    }
    self.Activate(*entry, LoadSceneMode::Single);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    SceneManager& self = Self();
    auto op = std::make_shared<AsyncOperation>();
    if (!self.FindBuild(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build list");
        return op;
    }
    self.pending_.push_back({Pending::Kind::Load, std::string(name), mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    SceneManager& self = Self();
    auto op = std::make_shared<AsyncOperation>();
    // The name is not checked: unloading a scene that is not open still completes, having done
    // nothing.
    self.pending_.push_back({Pending::Kind::Unload, std::string(name), LoadSceneMode::Single, op});
    return op;
}

Scene* SceneManager::GetActiveScene() { return Self().active_; }

// A scene is found from the moment Activate puts it in scenes_, so its own builder already sees
// it.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& scene : Self().scenes_)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

bool SceneManager::IsLoaded(std::string_view name) { return GetSceneByName(name) != nullptr; }

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> result;
    for (const auto& scene : Self().scenes_) result.push_back(scene.get());
    return result;
}

Scene& SceneManager::PersistentScene() { return *Self().persistent_; }

Scene& SceneManager::CurrentScene() {
    SceneManager& self = Self();
    if (self.building_) return *self.building_;
    if (self.active_) return *self.active_;
    return *self.persistent_;
}

Responses<const std::string&>& SceneManager::activeSceneChanged() { return Self().activeChanged_; }

// Only the front operation advances per call: a load needs two calls and an unload one, so two
// queued loads need four.
void SceneManager::ProcessOperations() {
    if (pending_.empty()) return;
    Pending& front = pending_.front();
    if (front.kind == Pending::Kind::Unload) {
        if (Scene* scene = GetSceneByName(front.name)) Unload(scene);
        front.op->progress = 1;
        front.op->isDone = true;
        pending_.pop_front();
        return;
    }
    if (front.framesWaited == 0) {
        // Loaded; activation waits for the next frame's end.
        front.op->progress = 0.9f;
        front.framesWaited = 1;
        return;
    }
    // Taken off the queue first, because activation runs hooks and the builder, which may queue
    // operations of their own.
    Pending done = std::move(front);
    pending_.pop_front();
    if (const BuildEntry* entry = FindBuild(done.name)) Activate(*entry, done.mode);
    done.op->progress = 1;
    done.op->isDone = true;
}

void SceneManager::Activate(const BuildEntry& entry, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        while (!scenes_.empty()) Unload(scenes_.back().get());
    }
    const int index = static_cast<int>(&entry - build_.data());
    scenes_.push_back(std::make_unique<Scene>(entry.name, index));
    HierarchyChanged();
    Scene* scene = scenes_.back().get();
    building_ = scene;
    // Guarded logs what the builder throws, so building_ is cleared even then and the partly built
    // scene stays open.
    Guarded("building scene \"" + entry.name + "\"", [&] { entry.builder(*scene); });
    building_ = nullptr;
    // Comes after the build so that listeners find the scene's objects in place. An additive load
    // becomes active only when no scene is.
    if (mode == LoadSceneMode::Single || !active_) SetActive(scene);
}

// Roots go last to first, and the count is read anew each time because hooks may change the list.
// If the active scene goes, the oldest one left takes over and is announced; with none left,
// active_ stays null and listeners are not called.
void SceneManager::Unload(Scene* scene) {
    while (scene->rootCount() > 0) DestroyNow(scene->GetRoot(scene->rootCount() - 1));
    scene->loaded_ = false;
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == scene; });
    const bool wasActive = active_ == scene;
    if (it != scenes_.end()) scenes_.erase(it);
    HierarchyChanged();
    if (wasActive) {
        active_ = nullptr;
        if (!scenes_.empty()) SetActive(scenes_.front().get());
    }
}

void SceneManager::SetActive(Scene* scene) {
    // Set before the call, so a listener that asks for the active scene gets this one.
    active_ = scene;
    activeChanged_.Invoke(scene->name());
}

// Dropped operations keep isDone false. Unlike Unload, this announces no new active scene, and the
// persistent objects go last.
void SceneManager::UnloadAll() {
    pending_.clear();
    while (!scenes_.empty()) {
        Scene* scene = scenes_.back().get();
        while (scene->rootCount() > 0) DestroyNow(scene->GetRoot(scene->rootCount() - 1));
        scenes_.pop_back();
        HierarchyChanged();
    }
    active_ = nullptr;
    while (persistent_->rootCount() > 0)
        DestroyNow(persistent_->GetRoot(persistent_->rootCount() - 1));
}

GameObject* FindObjectByPath(std::string_view path) {
    std::vector<std::string_view> parts;
    // Empty parts are skipped: in "Canvas//TopBar" the slash at 7 makes end equal start, so only
    // the names at 0 and 8 are kept.
    for (size_t start = 0; start <= path.size();) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty()) return nullptr;
    std::vector<Scene*> order;
    Scene* active = SceneManager::GetActiveScene();
    if (active) order.push_back(active);
    for (Scene* scene : SceneManager::LoadedScenes())
        if (scene != active) order.push_back(scene);
    order.push_back(&SceneManager::PersistentScene());
    for (Scene* scene : order) {
        for (int r = 0; r < scene->rootCount(); ++r) {
            GameObject* node = scene->GetRoot(r);
            if (node->name != parts[0]) continue;
            // If the path breaks off under this root, node turns null and a later root of the same
            // name gets its turn.
            for (size_t i = 1; node && i < parts.size(); ++i) node = node->transform.Find(parts[i]);
            if (node) return node;
        }
    }
    return nullptr;
}

GameObject* CreateGameObject(std::string name, GameObject* parent) {
    if (parent) return parent->scene()->CreateGameObject(std::move(name), parent);
    return SceneManager::CurrentScene().CreateGameObject(std::move(name));
}

}  // namespace host

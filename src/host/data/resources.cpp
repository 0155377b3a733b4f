/*
 * Maps resource paths to files on disk and hands out one shared object per path. Roots and both
 * caches sit in a single process-wide registry, so roots have to be added before a load can find
 * anything under them. A load looks in the cache first, then resolves the path through the root
 * list, then builds and stores the object.
 */
#include "host/data/resources.h"

#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

namespace host {
namespace {

struct Root {
    std::string prefix;
    std::filesystem::path folder;
    ResourceKind kind;
};

struct Registry {
    std::vector<Root> roots;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::shared_ptr<SpriteLibraryAsset>, std::less<>> libraries;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// With roots "A/" and "A/B/", the path "A/B/c" picks "A/B/". The pointer refers into the roots
// vector, so use it before another root is added.
const Root* FindRoot(std::string_view path) {
    const Root* best = nullptr;
    for (const Root& root : TheRegistry().roots) {
        if (path.starts_with(root.prefix) &&
            (best == nullptr || root.prefix.size() > best->prefix.size())) {
            best = &root;
        }
    }
    return best;
}

/// The file behind path when it lies under a root of that kind.
std::optional<std::filesystem::path> FindFile(std::string_view path, ResourceKind kind) {
    const Root* root = FindRoot(path);
    if (root == nullptr || root->kind != kind) return std::nullopt;
    // The rest is joined as is: a prefix written without its final slash leaves "/hero", which is
    // absolute on POSIX and is refused below.
    const std::filesystem::path rest(path.substr(root->prefix.size()));
    // Paths come from saved text too: keep them inside the root's folder.
    if (rest.empty() || rest.is_absolute()) return std::nullopt;
    for (const auto& part : rest) {
        if (part == "..") return std::nullopt;
    }
    for (const char* extension : {".svg", ".png"}) {
        std::filesystem::path file = root->folder / rest;
        // Appending, not replacing, keeps dots in names: "hero.v2" becomes "hero.v2.svg".
        file += extension;
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

template <class T>
std::shared_ptr<T> LoadCached(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache,
                              std::string_view path) {
    // Only successes are stored, so a path that failed is looked up on disk again next time.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::optional<std::filesystem::path> file = FindFile(path, T::kind);
    if (!file) return nullptr;
    auto resource = std::make_shared<T>(std::string(path), *file);
    cache.emplace(std::string(path), resource);
    return resource;
}

}  // namespace

void Resources::AddRoot(std::string prefix, std::filesystem::path folder, ResourceKind kind) {
    for (Root& root : TheRegistry().roots) {
        if (root.prefix == prefix) {
            root.folder = std::move(folder);
            root.kind = kind;
            return;
        }
    }
    TheRegistry().roots.push_back({std::move(prefix), std::move(folder), kind});
}

// Sprites still held elsewhere stay alive through their own shared pointers.
void Resources::ClearRoots() { TheRegistry() = Registry{}; }

bool Resources::Exists(std::string_view path, ResourceKind kind) {
    return FindFile(path, kind).has_value();
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
    return LoadCached(TheRegistry().sprites, path);
}

std::shared_ptr<SpriteLibraryAsset> Resources::LoadSpriteLibrary(std::string_view path) {
    return LoadCached(TheRegistry().libraries, path);
}

}  // namespace host

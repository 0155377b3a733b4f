#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/engine/math.h"

namespace host {

/// What a resource root holds; a path under a root is only ever loaded as that kind.
enum class ResourceKind { Sprite, SpriteLibrary };

/// The edges of a sprite's art that a sliced Image keeps at their own size, in reference
/// pixels of the art measured in from each side.
struct SpriteBorder {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend bool operator==(SpriteBorder a, SpriteBorder b) = default;
};

/// A single image loaded by resource path. Shared by every holder for the whole run.
class Sprite {
public:
    static constexpr ResourceKind kind = ResourceKind::Sprite;

    Sprite(std::string resourcePath, std::filesystem::path sourceFile)
        : name(std::move(resourcePath)), file(std::move(sourceFile)) {}
    virtual ~Sprite() = default;

    /// The resource path it was loaded by ("Equipment/Skin/ic_shop/hero"); saved records
    /// write this text so that a later run loads the same sprite.
    std::string name;
    /// The source image on disk.
    std::filesystem::path file;
    /// One element of an SVG source by its id; empty means the whole document.
    std::string elementId;
    /// What a sliced Image keeps unstretched. Unset: the art's own, which an SVG document
    /// declares on its root as data-slice="left top right bottom" (or one number for all
    /// four); set it to override the art or to slice a PNG.
    std::optional<SpriteBorder> border;
};

/// A named set of character part images that dresses a character (one skin): one SVG
/// whose top-level groups (by id) are the parts, or categories; groups with an id directly
/// inside a category are its labels (alternative looks of that part).
class SpriteLibraryAsset {
public:
    static constexpr ResourceKind kind = ResourceKind::SpriteLibrary;

    SpriteLibraryAsset(std::string resourcePath, std::filesystem::path sourceFile);
    virtual ~SpriteLibraryAsset();

    /// The resource path it was loaded by ("Equipment/Skin/hero").
    std::string name;
    /// The source image on disk.
    std::filesystem::path file;

    /// The sprite of one part or label (an element id of the file): the same object every
    /// time, named "<name>#<part>". nullptr when the file has no such group. The file is
    /// read on the first question about its parts.
    std::shared_ptr<Sprite> GetSprite(std::string_view part) const;
    /// The sprite of a label of a category; an empty label means the category's own group.
    /// nullptr when the label is not one of the category's.
    std::shared_ptr<Sprite> GetSprite(std::string_view category, std::string_view label) const;
    /// The ids of the top-level groups, in file order ("cape", "arm_back", ..., "weapon").
    const std::vector<std::string>& Categories() const;
    /// The ids of the groups directly inside a category's group, in file order.
    std::vector<std::string> GetCategoryLabelNames(std::string_view category) const;
    /// Where a part's own origin (the translate() of its group, its joint) lies in the
    /// document, in reference pixels from the top-left corner, y down; nullopt for no part.
    std::optional<Vector2> PartOrigin(std::string_view part) const;
    /// The document's size in reference pixels; {0, 0} when the file cannot be read.
    Vector2 DocumentSize() const;

private:
    struct Parts;
    const Parts& ReadParts() const;
    mutable std::unique_ptr<Parts> parts_;
};

/// Resource loading by path. A path is "<prefix><rest>": the root with the longest prefix
/// that starts the path decides the folder and the kind, and the file is
/// "<folder>/<rest>.svg" (else ".png"). A missing file, a path under no root, or a root
/// of another kind gives an absent resource; that is normal and not logged. Loaded
/// resources are cached per path for the run, so the same path gives the same object.
/// Main thread only.
class Resources {
public:
    /// Declares a root. Add roots at start, before loading; adding a prefix again
    /// replaces its folder and kind.
    static void AddRoot(std::string prefix, std::filesystem::path folder, ResourceKind kind);
    /// Forgets every root and every cached resource (tests).
    static void ClearRoots();

    /// The resource at path as T (Sprite or SpriteLibraryAsset), or nullptr.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        if constexpr (std::is_same_v<T, Sprite>) {
            return LoadSprite(path);
        } else {
            static_assert(std::is_same_v<T, SpriteLibraryAsset>,
                          "Resources::Load loads Sprite or SpriteLibraryAsset");
            return LoadSpriteLibrary(path);
        }
    }

    /// True when path names a file under a root of that kind.
    static bool Exists(std::string_view path, ResourceKind kind);

private:
    static std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    static std::shared_ptr<SpriteLibraryAsset> LoadSpriteLibrary(std::string_view path);
};

}  // namespace host

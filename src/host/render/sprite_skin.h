#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/engine/object.h"

namespace host {

class Sprite;
class SpriteLibraryAsset;

/// Dresses a character: the sprite library (one skin) whose parts the SpriteResolvers on
/// this object and below it show. Swapping the library re-dresses them all at once.
class SpriteLibrary : public Behaviour {
public:
    const std::shared_ptr<SpriteLibraryAsset>& spriteLibraryAsset() const { return asset_; }
    /// Uses the library and re-dresses every resolver of this object and its children,
    /// inactive ones included, except those under another SpriteLibrary. nullptr undresses.
    void SetLibrary(std::shared_ptr<SpriteLibraryAsset> asset);
    /// The sprite of a label of a category in the library (empty label: the category's
    /// own part); nullptr without a library or such a part.
    std::shared_ptr<Sprite> GetSprite(std::string_view category, std::string_view label = {}) const;

private:
    std::shared_ptr<SpriteLibraryAsset> asset_;
};

/// Shows one part of the nearest SpriteLibrary (on this object or a parent) through the
/// SpriteRenderer on the same object. A part the library lacks shows nothing.
class SpriteResolver : public Behaviour {
public:
    /// Picks the part and shows it at once.
    void SetCategoryAndLabel(std::string category, std::string label = {});
    const std::string& GetCategory() const { return category_; }
    const std::string& GetLabel() const { return label_; }

    /// Sets the SpriteRenderer's sprite from the nearest library (nullptr when absent) and,
    /// with keepDocumentPlacement, places this object. Returns whether a sprite was found.
    bool ResolveSpriteToSpriteRenderer();

    /// Sprites are drawn centred on their object, while a part's art sits somewhere around
    /// its category's origin in the document (the translate() of that group: its joint).
    /// When set, each resolve moves this object so the art lies around the parent object
    /// as it lies around that origin: the parent is then the joint the part turns about.
    bool keepDocumentPlacement = false;

    void OnEnable() override;

private:
    std::string category_;
    std::string label_;
};

}  // namespace host

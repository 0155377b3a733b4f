/*
 * Finds the sprite for each resolver's category and label in the closest library at or above its
 * object, and hands it to the sprite renderer beside it. Enabling a resolver or picking its part
 * runs this lookup, and swapping a library repeats it down the hierarchy. No resolver remembers
 * its library, so each lookup climbs the parents afresh.
 */
#include "host/render/sprite_skin.h"

#include <utility>

#include "host/data/resources.h"
#include "host/render/sprite_art.h"
#include "host/render/sprite_renderer.h"

namespace host {
namespace {

void Redress(GameObject& object, const SpriteLibrary& library) {
    // Another library here serves this whole subtree, so the walk stops.
    if (SpriteLibrary* own = object.GetComponent<SpriteLibrary>(); own && own != &library) return;
    for (SpriteResolver* resolver : object.GetComponents<SpriteResolver>())
        resolver->ResolveSpriteToSpriteRenderer();
    for (int i = 0; i < object.transform.childCount(); ++i)
        Redress(*object.transform.GetChild(i), library);
}

const SpriteLibrary* NearestLibrary(const GameObject* object) {
    for (; object; object = object->transform.parent())
        if (const SpriteLibrary* library = object->GetComponent<SpriteLibrary>()) return library;
    return nullptr;
}

}  // namespace

void SpriteLibrary::SetLibrary(std::shared_ptr<SpriteLibraryAsset> asset) {
    asset_ = std::move(asset);
    // The resolvers read asset_ back through GetSprite, so it must be set before this walk.
    if (gameObject()) Redress(*gameObject(), *this);
}

std::shared_ptr<Sprite> SpriteLibrary::GetSprite(std::string_view category,
                                                 std::string_view label) const {
    return asset_ ? asset_->GetSprite(category, label) : nullptr;
}

void SpriteResolver::SetCategoryAndLabel(std::string category, std::string label) {
    category_ = std::move(category);
    label_ = std::move(label);
    ResolveSpriteToSpriteRenderer();
}

bool SpriteResolver::ResolveSpriteToSpriteRenderer() {
    GameObject* object = gameObject();
    if (!object) return false;
    SpriteRenderer* renderer = object->GetComponent<SpriteRenderer>();
    const SpriteLibrary* library = NearestLibrary(object);
    std::shared_ptr<Sprite> sprite = library ? library->GetSprite(category_, label_) : nullptr;
    if (sprite && keepDocumentPlacement) {
        const std::optional<Rect> bounds = SpriteBounds(*sprite);
        // A found sprite implies that both the library and its asset are non-null.
        const std::optional<Vector2> origin = library->spriteLibraryAsset()->PartOrigin(category_);
        if (bounds && origin) {
            Vector3& p = object->transform.localPosition;
            // Bounds x 100 and width 40 with origin x 88 give (100 + 20 - 88) / 64 = 0.5 units; y
            // is negated because document y runs down.
            p.x = (bounds->x + bounds->width / 2 - origin->x) / kReferencePixelsPerUnit;
            p.y = -(bounds->y + bounds->height / 2 - origin->y) / kReferencePixelsPerUnit;
        }
    }
    // Taken before the move below empties sprite.
    const bool found = sprite != nullptr;
    if (renderer) renderer->sprite = std::move(sprite);
    return found;
}

void SpriteResolver::OnEnable() { ResolveSpriteToSpriteRenderer(); }

}  // namespace host

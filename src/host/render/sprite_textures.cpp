#include "host/render/sprite_textures.h"

#include "host/data/resources.h"
#include "host/render/sprite_art.h"

namespace host {
namespace {

constexpr long long kUnusedFramesKept = 600;

}  // namespace

SpriteTextures::~SpriteTextures() {
    for (auto& [key, entry] : textures_) renderer_.DestroyTexture(entry.texture.id);
}

SpriteTexture SpriteTextures::Get(const Sprite& sprite, int widthPx, int heightPx) {
    if (!renderer_.drawsPixels() || widthPx <= 0 || heightPx <= 0) return {};
    Key key{sprite.file.string(), sprite.elementId, widthPx, heightPx};
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second.texture;
    }
    SpriteTexture texture;
    // A missing art is remembered as id 0 too, so it is looked for once, not every frame.
    if (const auto pixels = SpritePixels(sprite, widthPx, heightPx)) {
        texture = {renderer_.CreateTexture(*pixels), pixels->width, pixels->height};
    }
    textures_.emplace(std::move(key), Entry{texture, frame_});
    return texture;
}

void SpriteTextures::EndFrame() {
    ++frame_;
    std::erase_if(textures_, [this](auto& item) {
        if (frame_ - item.second.lastUsedFrame <= kUnusedFramesKept) return false;
        renderer_.DestroyTexture(item.second.texture.id);
        return true;
    });
}

}  // namespace host

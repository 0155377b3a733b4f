#include "host/render/sprite_textures.h"

#include <vector>

#include "host/data/resources.h"
#include "host/render/sprite_art.h"
#include "host/render/svg_rasterizer.h"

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
    if (deferring_) {
        // Kept by copy: the pass that noted it may let go of the sprite before Resolve.
        pending_.try_emplace(key, std::make_shared<const Sprite>(sprite));
        return {};
    }
    Make(key, sprite);
    return textures_.at(key).texture;
}

void SpriteTextures::Make(const Key& key, const Sprite& sprite) {
    SpriteTexture texture;
    // A missing art is remembered as id 0 too, so it is looked for once, not every frame.
    if (const auto pixels = SpritePixels(sprite, std::get<2>(key), std::get<3>(key))) {
        texture = {renderer_.CreateTexture(*pixels), pixels->width, pixels->height};
    }
    textures_.insert_or_assign(key, Entry{texture, frame_});
}

bool SpriteTextures::ResolvePending(int threads) {
    if (pending_.empty()) return false;
    std::vector<const Key*> svgKeys;
    std::vector<SvgRasterizer::Request> requests;
    for (const auto& [key, sprite] : pending_) {
        if (sprite->file.extension() != ".svg") {
            Make(key, *sprite);
            continue;
        }
        svgKeys.push_back(&key);
        requests.push_back({sprite->file, sprite->elementId, std::get<2>(key), std::get<3>(key)});
    }
    const auto images = SvgRasterizer::Shared().RasterizeMany(requests, threads);
    for (std::size_t i = 0; i < images.size(); ++i) {
        SpriteTexture texture;
        if (images[i])
            texture = {renderer_.CreateTexture(*images[i]), images[i]->width, images[i]->height};
        textures_.insert_or_assign(*svgKeys[i], Entry{texture, frame_});
    }
    pending_.clear();
    return true;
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

#include "host/render/sprite_textures.h"

#include <algorithm>
#include <vector>

#include "host/data/resources.h"
#include "host/render/sprite_art.h"
#include "host/render/svg_rasterizer.h"

namespace host {
namespace {

constexpr long long kUnusedFramesKept = 600;

}  // namespace

SpriteTextures::~SpriteTextures() {
    for (auto& [key, entry] : textures_) Free(entry);
}

SpriteTexture SpriteTextures::Get(const Sprite& sprite, int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) return {};
    return Find({sprite.file.string(), sprite.elementId, widthPx, heightPx, std::nullopt}, sprite);
}

SpriteTexture SpriteTextures::GetSliced(const Sprite& sprite, const SliceLayout& layout) {
    if (layout.width <= 0 || layout.height <= 0 || layout.sourceWidth <= 0 ||
        layout.sourceHeight <= 0)
        return {};
    return Find(
        {sprite.file.string(), sprite.elementId, layout.sourceWidth, layout.sourceHeight, layout},
        sprite);
}

SpriteTexture SpriteTextures::Find(Key key, const Sprite& sprite) {
    if (!renderer_.drawsPixels()) return {};
    if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second.texture;
    }
    if (deferring_) {
        // Kept by copy: the pass that noted it may let go of the sprite before Resolve.
        pending_.try_emplace(std::move(key), std::make_shared<const Sprite>(sprite));
        return {};
    }
    Make(key, sprite);
    return textures_.at(key).texture;
}

void SpriteTextures::Make(const Key& key, const Sprite& sprite) {
    Keep(key, SpritePixels(sprite, key.width, key.height));
}

void SpriteTextures::Keep(const Key& key, const std::shared_ptr<const PixelImage>& art) {
    SpriteTexture texture;
    // A missing art is remembered as id 0 too, so it is looked for once, not every frame.
    if (art && key.slices) {
        const PixelImage composed = ComposeSliced(*art, *key.slices);
        texture = {renderer_.CreateTexture(composed), composed.width, composed.height};
    } else if (art) {
        texture = {renderer_.CreateTexture(*art), art->width, art->height};
    }
    if (auto old = textures_.find(key); old != textures_.end()) Free(old->second);
    bytes_ += static_cast<long long>(texture.width) * texture.height * 4;
    textures_.insert_or_assign(key, Entry{texture, frame_});
}

void SpriteTextures::Free(const Entry& entry) {
    renderer_.DestroyTexture(entry.texture.id);
    bytes_ -= static_cast<long long>(entry.texture.width) * entry.texture.height * 4;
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
        requests.push_back({sprite->file, sprite->elementId, key.width, key.height});
    }
    const auto images = SvgRasterizer::Shared().RasterizeMany(requests, threads);
    for (std::size_t i = 0; i < images.size(); ++i) Keep(*svgKeys[i], images[i]);
    pending_.clear();
    return true;
}

void SpriteTextures::EndFrame() {
    ++frame_;
    std::erase_if(textures_, [this](auto& item) {
        if (frame_ - item.second.lastUsedFrame <= kUnusedFramesKept) return false;
        Free(item.second);
        return true;
    });
    if (bytes_ <= budgetBytes_) return;
    // Over the budget: the least recently used go first; what the last frame drew stays.
    std::vector<std::map<Key, Entry>::iterator> unused;
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.lastUsedFrame < frame_ - 1) unused.push_back(it);
    std::sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) {
        return a->second.lastUsedFrame < b->second.lastUsedFrame;
    });
    for (auto it : unused) {
        if (bytes_ <= budgetBytes_) break;
        Free(it->second);
        textures_.erase(it);
    }
}

}  // namespace host

#include "host/render/sprite_textures.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "host/data/resources.h"
#include "host/render/sprite_art.h"
#include "host/render/svg_rasterizer.h"

namespace host {
namespace {

constexpr long long kUnusedFramesKept = 600;
/// From this size on (a backdrop, a large panel) a texture's older sizes are not kept
/// waiting: each holds megabytes, and art seen at a new size is seldom seen at the old one
/// again soon (a zoom, a resize).
constexpr long long kLargeBytes = 1ll << 20;
/// New art drawn at once, at most (one larger image alone).
constexpr long long kBatchBytes = 4ll << 20;

long long Bytes(const SpriteTexture& texture) {
    return static_cast<long long>(texture.width) * texture.height * 4;
}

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
        if (preparing_) {
            it->second.heldWalk = walk_;
            // Drawn scaled meanwhile, it may hold its pixels whole now.
            it->second.texture.heldBytes = renderer_.textureBytes(it->second.texture.id);
        } else {
            it->second.lastUsedFrame = frame_;
        }
        return it->second.texture;
    }
    // Made ahead once already and let go, or left for the drawing libraries: it waits until
    // it is shown.
    if (preparing_ && (tooLargeToHold_.contains(key) || needsLibraries_.contains(key))) return {};
    if (postponing_ && !preparing_) {
        soon_.try_emplace(std::move(key), std::make_shared<const Sprite>(sprite));
        return {};
    }
    if (deferring_) {
        // Kept by copy: the pass that noted it may let go of the sprite before Resolve.
        pending_.try_emplace(std::move(key), std::make_shared<const Sprite>(sprite));
        return {};
    }
    Make(key, sprite);
    const auto made = textures_.find(key);
    return made != textures_.end() ? made->second.texture : SpriteTexture{};
}

void SpriteTextures::Make(const Key& key, const Sprite& sprite) {
    Keep(key, SpritePixels(sprite, key.width, key.height));
}

void SpriteTextures::Keep(const Key& key, const std::shared_ptr<const PixelImage>& art) {
    // Not missing: the disk lacks it and the drawing libraries are not open (see
    // SvgRasterizer::SetAhead).
    if (!art && preparing_ && SvgRasterizer::Shared().leftForLater()) {
        needsLibraries_.insert(key);
        return;
    }
    SpriteTexture texture;
    // A missing art is remembered as id 0 too, so it is looked for once, not every frame.
    if (art && key.slices) {
        const PixelImage composed = ComposeSliced(*art, *key.slices);
        texture = {renderer_.CreateTexture(composed), composed.width, composed.height};
    } else if (art) {
        texture = {renderer_.CreateTexture(*art), art->width, art->height};
    }
    texture.heldBytes = renderer_.textureBytes(texture.id);
    if (preparing_ && texture.heldBytes > kMostHeldBytes) {
        // Held for a popup not open, it would cost more memory than its first frame is worth.
        renderer_.DestroyTexture(texture.id);
        tooLargeToHold_.insert(key);
        return;
    }
    if (auto old = textures_.find(key); old != textures_.end()) Free(old->second);
    bytes_ += Bytes(texture);
    // Art made ahead is not drawn this frame: it must not free its other sizes that are.
    textures_.insert_or_assign(
        key, preparing_ ? Entry{texture, frame_ - 1, walk_} : Entry{texture, frame_});
}

void SpriteTextures::SetPreparing(bool preparing) {
    if (preparing && !preparing_) ++walk_;
    preparing_ = preparing;
}

long long SpriteTextures::heldBytes() const {
    long long bytes = 0;
    for (const auto& [key, entry] : textures_)
        if (Held(entry)) bytes += entry.texture.heldBytes;
    return bytes;
}

void SpriteTextures::Free(const Entry& entry) {
    renderer_.DestroyTexture(entry.texture.id);
    bytes_ -= Bytes(entry.texture);
}

bool SpriteTextures::ResolvePending(int threads, std::optional<long long> mostBytes,
                                    long long imageCostBytes) {
    if (pending_.empty()) return false;
    auto bytesOf = [](const Key& key) {
        const long long pixels =
            key.slices ? static_cast<long long>(key.slices->width) * key.slices->height
                       : static_cast<long long>(key.width) * key.height;
        return pixels * 4;
    };
    // What this call makes: everything, or the first few megabytes' worth. The largest
    // first: each image is held twice while it becomes a texture, and the fewer textures are
    // held by then, the lower that peak.
    std::vector<Noted::iterator> waiting;
    for (auto it = pending_.begin(); it != pending_.end(); ++it) waiting.push_back(it);
    std::stable_sort(waiting.begin(), waiting.end(), [&](const auto& a, const auto& b) {
        return bytesOf(a->first) > bytesOf(b->first);
    });
    // Each image may count a fixed cost too (its document walked, a surface set up, a file
    // written): twenty small images take as long to make as one large one.
    std::vector<Noted::iterator> chosen;
    long long chosenCost = 0;
    for (const auto& it : waiting) {
        const long long cost = bytesOf(it->first) + imageCostBytes;
        if (mostBytes && !chosen.empty() && chosenCost + cost > *mostBytes) break;
        chosen.push_back(it);
        chosenCost += cost;
    }
    // Large art about to be made at a new size: its old sizes go first, not after the new
    // one is made, so that both are not held at once.
    std::set<std::pair<std::string, std::string>> largeArt;
    for (const auto& it : chosen)
        if (bytesOf(it->first) >= kLargeBytes)
            largeArt.emplace(it->first.file, it->first.elementId);
    FreeOtherSizes(largeArt);

    // A single piece of vector art larger than the share (a backdrop) is drawn a band of
    // rows a call, and stays noted until whole.
    if (mostBytes && chosen.size() == 1 && !chosen[0]->first.slices &&
        chosen[0]->second->file.extension() == ".svg" && bytesOf(chosen[0]->first) > *mostBytes) {
        const Key& key = chosen[0]->first;
        const Sprite& sprite = *chosen[0]->second;
        const int rows = static_cast<int>(*mostBytes / (static_cast<long long>(key.width) * 4));
        SvgRasterizer& art = SvgRasterizer::Shared();
        auto image = art.RasterizeRows(sprite.file, sprite.elementId, key.width, key.height, rows);
        if (image || !art.drawingRows()) {  // whole, or no art to draw
            Keep(key, image);
            pending_.erase(chosen[0]);
        }
        return true;
    }
    MakeAll(chosen, threads);
    for (const auto& it : chosen) pending_.erase(it);
    return true;
}

void SpriteTextures::MakeAll(const std::vector<Noted::iterator>& chosen, int threads) {
    // Drawn in batches of a few megabytes, each made into textures before the next is drawn:
    // a screen of new art is never held twice over, as images and as textures.
    std::vector<const Key*> svgKeys;
    std::vector<SvgRasterizer::Request> requests;
    long long batchBytes = 0;
    auto flush = [&] {
        auto images = SvgRasterizer::Shared().RasterizeMany(requests, threads);
        for (std::size_t i = 0; i < images.size(); ++i) {
            Keep(*svgKeys[i], images[i]);
            // Its pixels are the texture's now: let go at once.
            images[i].reset();
        }
        svgKeys.clear();
        requests.clear();
        batchBytes = 0;
    };
    for (const auto& it : chosen) {
        const Key& key = it->first;
        const Sprite& sprite = *it->second;
        if (sprite.file.extension() != ".svg") {
            Make(key, sprite);
            continue;
        }
        const long long bytes = static_cast<long long>(key.width) * key.height * 4;
        if (!requests.empty() && batchBytes + bytes > kBatchBytes) flush();
        svgKeys.push_back(&key);
        requests.push_back({sprite.file, sprite.elementId, key.width, key.height});
        batchBytes += bytes;
    }
    if (!requests.empty()) flush();
}

SpriteTexture SpriteTextures::GetFor(int owner, const Sprite& sprite, int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0 || !renderer_.drawsPixels()) return {};
    Key key{sprite.file.string(), sprite.elementId, widthPx, heightPx, std::nullopt};
    Drawn& last = drawn_[owner];
    last.frame = frame_;
    if (last.width != widthPx || last.height != heightPx || last.file != key.file ||
        last.elementId != key.elementId) {
        if (!textures_.contains(key) && last.width > 0 && last.file == key.file &&
            last.elementId == key.elementId) {
            auto old =
                textures_.find({last.file, last.elementId, last.width, last.height, std::nullopt});
            if (old != textures_.end() && old->second.texture.id != 0) {
                old->second.lastUsedFrame = frame_;
                soon_.try_emplace(std::move(key), std::make_shared<const Sprite>(sprite));
                return old->second.texture;
            }
        }
        last = {key.file, key.elementId, widthPx, heightPx, frame_};
    }
    return Find(std::move(key), sprite);
}

bool SpriteTextures::ResolveSoon(int threads, long long mostBytes) {
    std::vector<Noted::iterator> chosen;
    long long chosenBytes = 0;
    for (auto it = soon_.begin(); it != soon_.end(); ++it) {
        if (textures_.contains(it->first)) continue;
        const long long bytes = static_cast<long long>(it->first.width) * it->first.height * 4;
        if (!chosen.empty() && chosenBytes + bytes > mostBytes) break;
        chosen.push_back(it);
        chosenBytes += bytes;
    }
    // The stand-ins stay until the new art is drawn in their place (EndFrame frees them).
    MakeAll(chosen, threads);
    soon_.clear();
    return !chosen.empty();
}

void SpriteTextures::FreeOtherSizes(const std::set<std::pair<std::string, std::string>>& art) {
    if (art.empty()) return;
    std::erase_if(textures_, [&](auto& item) {
        const Entry& entry = item.second;
        if (entry.lastUsedFrame == frame_ || Held(entry) || Bytes(entry.texture) < kLargeBytes ||
            !art.contains({item.first.file, item.first.elementId}))
            return false;
        Free(entry);
        return true;
    });
}

void SpriteTextures::FreeUnusedThisFrame() {
    tooLargeToHold_.clear();  // a new scene: its art is other art
    std::erase_if(textures_, [this](auto& item) {
        if (item.second.lastUsedFrame == frame_) return false;
        Free(item.second);
        return true;
    });
}

void SpriteTextures::EndFrame() {
    std::set<std::pair<std::string, std::string>> drawnLarge;
    for (const auto& [key, entry] : textures_)
        if (entry.lastUsedFrame == frame_ && Bytes(entry.texture) >= kLargeBytes)
            drawnLarge.emplace(key.file, key.elementId);
    FreeOtherSizes(drawnLarge);
    std::erase_if(textures_, [this](auto& item) {
        if (frame_ - item.second.lastUsedFrame < kUnusedFramesKept || Held(item.second))
            return false;
        Free(item.second);
        return true;
    });
    if (frame_ % 60 == 0)
        std::erase_if(drawn_, [this](const auto& item) { return frame_ - item.second.frame > 60; });
    ++frame_;
    if (bytes_ <= budgetBytes_) return;
    // Over the budget: the least recently used go first; what the last frame drew stays.
    std::vector<std::map<Key, Entry>::iterator> unused;
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.lastUsedFrame < frame_ - 1 && !Held(it->second)) unused.push_back(it);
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

#include "host/render/sprite_art.h"

#include <map>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "host/data/resources.h"
#include "host/engine/log.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

bool IsSvg(const Sprite& sprite) { return sprite.file.extension() == ".svg"; }

/// PNG art is small and rare (the art is vector); decoded images stay for the run.
std::shared_ptr<const PixelImage> LoadPng(const std::filesystem::path& file) {
    static std::map<std::string, std::shared_ptr<const PixelImage>> loaded;
    const std::string name = file.string();
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::shared_ptr<PixelImage> image;
    SDL_Surface* surface = IMG_Load(name.c_str());
    SDL_Surface* rgba =
        surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba) {
        image = std::make_shared<PixelImage>();
        image->width = rgba->w;
        image->height = rgba->h;
        image->rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                              static_cast<std::ptrdiff_t>(y) * rgba->pitch;
            std::copy(row, row + rgba->w * 4,
                      image->rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
        }
    } else {
        Log::Warning("art: cannot read " + name + ": " + IMG_GetError());
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (surface) SDL_FreeSurface(surface);
    return loaded.emplace(name, image).first->second;
}

}  // namespace

std::optional<Rect> SpriteBounds(const Sprite& sprite) {
    if (IsSvg(sprite)) return SvgRasterizer::Shared().Bounds(sprite.file, sprite.elementId);
    const auto image = LoadPng(sprite.file);
    if (!image) return std::nullopt;
    return Rect{0, 0, static_cast<float>(image->width), static_cast<float>(image->height)};
}

Vector2 SpriteNativeSize(const Sprite& sprite) {
    const std::optional<Rect> bounds = SpriteBounds(sprite);
    return bounds ? Vector2{bounds->width, bounds->height} : Vector2{};
}

std::shared_ptr<const PixelImage> SpritePixels(const Sprite& sprite, int widthPx, int heightPx) {
    if (IsSvg(sprite))
        return SvgRasterizer::Shared().Rasterize(sprite.file, sprite.elementId, widthPx, heightPx);
    return LoadPng(sprite.file);
}

// Lives with the art it measures, so that the interface model stays free of rasterizing.
void Image::SetNativeSize() {
    RectTransform* rect = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!sprite || !rect) return;
    const Vector2 size = SpriteNativeSize(*sprite);
    if (size.x > 0 && size.y > 0) rect->sizeDelta = size;
}

}  // namespace host

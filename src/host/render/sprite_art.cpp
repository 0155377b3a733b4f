#include "host/render/sprite_art.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "host/data/resources.h"
#include "host/engine/log.h"
#include "host/render/image_library.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace {

// The name's own ending, without splitting the path (asked for every sprite drawn).
bool IsSvg(const Sprite& sprite) {
    const std::string& name = sprite.file.native();
    constexpr std::string_view kEnding = ".svg";
    // "dir/.svg" is a file without an extension.
    return name.size() > kEnding.size() && name.ends_with(kEnding) &&
           name[name.size() - kEnding.size() - 1] != '/';
}

/// PNG art is small and rare (the art is vector); decoded images stay for the run.
std::shared_ptr<const PixelImage> LoadPng(const std::filesystem::path& file) {
    static std::map<std::string, std::shared_ptr<const PixelImage>> loaded;
    const std::string name = file.string();
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::shared_ptr<PixelImage> image;
    std::string problem;
    const ImageLibrary* images = ImageLibrary::Get(problem);
    SDL_Surface* surface = images ? images->IMG_Load(name.c_str()) : nullptr;
    if (images && !surface) problem = IMG_GetError();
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
            std::copy(row, row + static_cast<std::ptrdiff_t>(rgba->w) * 4,
                      image->rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
        }
    } else {
        Log::Warning("art: cannot read " + name + ": " +
                     (problem.empty() ? SDL_GetError() : problem));
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (surface) SDL_FreeSurface(surface);
    return loaded.emplace(name, image).first->second;
}

bool g_artMeasured = true;

}  // namespace

void SetArtMeasured(bool measured) { g_artMeasured = measured; }

std::optional<Rect> SpriteBounds(const Sprite& sprite) {
    if (!g_artMeasured) return std::nullopt;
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

std::optional<SpriteBorder> SpriteSliceBorder(const Sprite& sprite) {
    if (sprite.border) return sprite.border;
    // The document's border describes the document, not one element of it.
    if (!IsSvg(sprite) || !sprite.elementId.empty()) return std::nullopt;
    const auto edges = SvgRasterizer::Shared().SliceBorder(sprite.file);
    if (!edges) return std::nullopt;
    return SpriteBorder{(*edges)[0], (*edges)[1], (*edges)[2], (*edges)[3]};
}

namespace {

/// One axis of a slice layout, in pixels.
struct AxisPlan {
    int size = 0;
    int source = 0;
    int near = 0, far = 0;              // border pixels in the composed image
    int sourceNear = 0, sourceFar = 0;  // in the art
};

/// `native` reference pixels of art with borders near and far, seen at `scale`, composed
/// to `size` pixels; `svg` art is rasterized at the scale, other art keeps its pixels.
AxisPlan PlanAxis(float native, float near, float far, float scale, int size, bool svg) {
    // Borders wider than the art together are the whole art.
    if (near + far > native) {
        const float fit = native / (near + far);
        near *= fit;
        far *= fit;
    }
    // Corners never overlap: a rect smaller than both borders sees the art smaller.
    if ((near + far) * scale > static_cast<float>(size)) scale = size / (near + far);
    AxisPlan plan;
    plan.size = size;
    auto pixels = [](float v) { return static_cast<int>(std::lround(v)); };
    plan.near = std::min(pixels(near * scale), size);
    plan.far = std::min(pixels(far * scale), size - plan.near);
    if (svg) {
        plan.source = std::max(1, pixels(native * scale));
        plan.sourceNear = std::min(plan.near, plan.source);
        plan.sourceFar = std::min(plan.far, plan.source - plan.sourceNear);
        // A pixel of rounding can leave the art one short of the corners it must hold.
        plan.near = plan.sourceNear;
        plan.far = plan.sourceFar;
    } else {
        plan.source = std::max(1, pixels(native));
        plan.sourceNear = std::min(pixels(near), plan.source);
        plan.sourceFar = std::min(pixels(far), plan.source - plan.sourceNear);
    }
    return plan;
}

/// For each pixel of the composed axis, the art's pixel it shows.
std::vector<int> AxisMap(int size, int near, int far, int source, int sourceNear, int sourceFar) {
    std::vector<int> map(static_cast<std::size_t>(std::max(size, 0)));
    if (source <= 0) return map;
    // Pixel t of a piece `length` long shows the art's pixel under its centre.
    auto sample = [](int t, int length, int sourceLength) {
        return static_cast<int>((static_cast<long long>(2 * t + 1) * sourceLength) /
                                (2LL * length));
    };
    const int centre = size - near - far;
    const int sourceCentre = source - sourceNear - sourceFar;
    for (int t = 0; t < size; ++t) {
        int s;
        if (t < near) {
            s = sample(t, near, sourceNear);
        } else if (t >= size - far) {
            s = source - sourceFar + sample(t - (size - far), far, sourceFar);
        } else if (sourceCentre > 0) {
            s = sourceNear + sample(t - near, centre, sourceCentre);
        } else {
            s = sourceNear;  // art that is all border: its far border's first pixel spans the gap
        }
        map[static_cast<std::size_t>(t)] = std::clamp(s, 0, source - 1);
    }
    return map;
}

}  // namespace

std::optional<SliceLayout> PlanSlices(const Sprite& sprite, int widthPx, int heightPx,
                                      Vector2 artScale) {
    if (widthPx <= 0 || heightPx <= 0 || artScale.x <= 0 || artScale.y <= 0) return std::nullopt;
    const std::optional<SpriteBorder> border = SpriteSliceBorder(sprite);
    if (!border ||
        (border->left <= 0 && border->top <= 0 && border->right <= 0 && border->bottom <= 0))
        return std::nullopt;
    const std::optional<Rect> bounds = SpriteBounds(sprite);
    if (!bounds || bounds->width <= 0 || bounds->height <= 0) return std::nullopt;
    auto positive = [](float v) { return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f; };
    const bool svg = IsSvg(sprite);
    const AxisPlan x = PlanAxis(bounds->width, positive(border->left), positive(border->right),
                                artScale.x, widthPx, svg);
    const AxisPlan y = PlanAxis(bounds->height, positive(border->top), positive(border->bottom),
                                artScale.y, heightPx, svg);
    SliceLayout layout;
    layout.width = x.size;
    layout.height = y.size;
    layout.sourceWidth = x.source;
    layout.sourceHeight = y.source;
    layout.border = {x.near, y.near, x.far, y.far};
    layout.sourceBorder = {x.sourceNear, y.sourceNear, x.sourceFar, y.sourceFar};
    return layout;
}

PixelImage ComposeSliced(const PixelImage& art, const SliceLayout& layout) {
    PixelImage out;
    if (art.empty() || layout.width <= 0 || layout.height <= 0) return out;
    out.width = layout.width;
    out.height = layout.height;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    // The art as it came (a PNG keeps its size whatever was asked for).
    auto fit = [](int near, int far, int source) {
        near = std::clamp(near, 0, source);
        return std::pair{near, std::clamp(far, 0, source - near)};
    };
    const auto [sourceLeft, sourceRight] =
        fit(layout.sourceBorder.left, layout.sourceBorder.right, art.width);
    const auto [sourceTop, sourceBottom] =
        fit(layout.sourceBorder.top, layout.sourceBorder.bottom, art.height);
    const std::vector<int> columns = AxisMap(out.width, layout.border.left, layout.border.right,
                                             art.width, sourceLeft, sourceRight);
    const std::vector<int> rows = AxisMap(out.height, layout.border.top, layout.border.bottom,
                                          art.height, sourceTop, sourceBottom);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t* to = out.rgba.data() + y * rowBytes;
        // Stretched rows repeat one row of art: copy the row just made.
        if (y > 0 && rows[y] == rows[y - 1]) {
            std::memcpy(to, to - rowBytes, rowBytes);
            continue;
        }
        const std::uint8_t* from =
            art.rgba.data() + static_cast<std::size_t>(rows[y]) * art.width * 4;
        for (int x = 0; x < out.width; ++x)
            std::memcpy(to + static_cast<std::ptrdiff_t>(x) * 4,
                        from + static_cast<std::ptrdiff_t>(columns[x]) * 4, 4);
    }
    return out;
}

// Lives with the art it measures, so that the interface model stays free of rasterizing.
void Image::SetNativeSize() {
    RectTransform* rect = gameObject() ? gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!sprite || !rect) return;
    const Vector2 size = SpriteNativeSize(*sprite);
    if (size.x > 0 && size.y > 0) rect->sizeDelta = size;
}

}  // namespace host

#include "host/render/svg_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "host/engine/log.h"

namespace host {

struct SvgRasterizer::Document {
    RsvgHandle* handle = nullptr;  // null: the file could not be read; remembered so it warns once
    double width = 0;
    double height = 0;
    std::map<std::string, std::optional<Rect>, std::less<>> elements;

    ~Document() {
        if (handle) g_object_unref(handle);
    }
};

namespace {

std::string Fragment(std::string_view elementId) { return "#" + std::string(elementId); }

/// Cairo keeps premultiplied native-endian ARGB words; SDL wants straight RGBA bytes.
void Unpremultiply(const unsigned char* data, int stride, PixelImage& image) {
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    std::uint8_t* out = image.rgba.data();
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            auto straight = [a](std::uint32_t c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
            out[0] = straight((p >> 16) & 0xFF);
            out[1] = straight((p >> 8) & 0xFF);
            out[2] = straight(p & 0xFF);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
}

}  // namespace

SvgRasterizer::SvgRasterizer() = default;
SvgRasterizer::~SvgRasterizer() = default;

SvgRasterizer& SvgRasterizer::Shared() {
    static SvgRasterizer shared;
    return shared;
}

SvgRasterizer::Document* SvgRasterizer::Open(const std::filesystem::path& file) {
    const std::string name = file.string();
    if (auto it = documents_.find(name); it != documents_.end()) return it->second.get();
    auto document = std::make_unique<Document>();
    GError* error = nullptr;
    document->handle = rsvg_handle_new_from_file(name.c_str(), &error);
    if (!document->handle) {
        Log::Warning("art: cannot read " + name + ": " + (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
    } else {
        rsvg_handle_set_dpi(document->handle, 96);
        gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
        RsvgLength width{}, height{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(document->handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                             &viewBox);
        if (!rsvg_handle_get_intrinsic_size_in_pixels(document->handle, &document->width, &document->height) &&
            hasViewBox) {
            document->width = viewBox.width;
            document->height = viewBox.height;
        }
        if (document->width <= 0 || document->height <= 0) {
            Log::Warning("art: " + name + " has no size (width, height or viewBox)");
            g_object_unref(document->handle);
            document->handle = nullptr;
        }
    }
    return documents_.emplace(name, std::move(document)).first->second.get();
}

std::optional<Rect> SvgRasterizer::Bounds(const std::filesystem::path& file, std::string_view elementId) {
    Document* document = Open(file);
    if (!document->handle) return std::nullopt;
    if (elementId.empty()) return Rect{0, 0, static_cast<float>(document->width), static_cast<float>(document->height)};
    if (auto it = document->elements.find(elementId); it != document->elements.end()) return it->second;

    std::optional<Rect> bounds;
    const std::string fragment = Fragment(elementId);
    const RsvgRectangle viewport{0, 0, document->width, document->height};
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    if (!rsvg_handle_has_sub(document->handle, fragment.c_str())) {
        Log::Warning("art: " + file.string() + " has no element \"" + std::string(elementId) + "\"");
    } else if (!rsvg_handle_get_geometry_for_layer(document->handle, fragment.c_str(), &viewport, &ink, &logical,
                                                   &error)) {
        Log::Warning("art: cannot measure \"" + std::string(elementId) + "\" in " + file.string() + ": " +
                     (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
    } else if (ink.width <= 0 || ink.height <= 0) {
        Log::Warning("art: \"" + std::string(elementId) + "\" in " + file.string() + " paints nothing");
    } else {
        // Whole reference pixels, so that an element drawn at scale 1 lands on the pixel grid.
        const double left = std::floor(ink.x), top = std::floor(ink.y);
        bounds = Rect{static_cast<float>(left), static_cast<float>(top),
                      static_cast<float>(std::ceil(ink.x + ink.width) - left),
                      static_cast<float>(std::ceil(ink.y + ink.height) - top)};
    }
    document->elements.emplace(std::string(elementId), bounds);
    return bounds;
}

std::shared_ptr<const PixelImage> SvgRasterizer::Rasterize(const std::filesystem::path& file,
                                                           std::string_view elementId, int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) return nullptr;
    Key key{file.string(), std::string(elementId), widthPx, heightPx};
    if (auto it = images_.find(key); it != images_.end()) {
        recency_.splice(recency_.begin(), recency_, it->second.use);
        return it->second.image;
    }
    const std::optional<Rect> bounds = Bounds(file, elementId);
    if (!bounds) return nullptr;
    Document* document = Open(file);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPx, heightPx);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, widthPx / bounds->width, heightPx / bounds->height);
    cairo_translate(cr, -bounds->x, -bounds->y);
    const RsvgRectangle viewport{0, 0, document->width, document->height};
    GError* error = nullptr;
    const std::string fragment = Fragment(elementId);
    const bool drawn = elementId.empty()
                           ? rsvg_handle_render_document(document->handle, cr, &viewport, &error)
                           : rsvg_handle_render_layer(document->handle, cr, fragment.c_str(), &viewport, &error);
    if (!drawn) {
        Log::Warning("art: cannot draw " + file.string() + (elementId.empty() ? "" : " \"" + fragment + "\"") + ": " +
                     (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    auto image = std::make_shared<PixelImage>();
    image->width = widthPx;
    image->height = heightPx;
    Unpremultiply(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), *image);
    cairo_surface_destroy(surface);
    ++rasterized_;

    recency_.push_front(key);
    cachedBytes_ += image->rgba.size();
    images_.emplace(std::move(key), Cached{image, recency_.begin()});
    Trim();
    return image;
}

std::shared_ptr<const PixelImage> SvgRasterizer::RasterizeAtScale(const std::filesystem::path& file,
                                                                  std::string_view elementId, float scale) {
    const std::optional<Rect> bounds = Bounds(file, elementId);
    if (!bounds || scale <= 0) return nullptr;
    const int w = std::max(1, static_cast<int>(std::lround(bounds->width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(bounds->height * scale)));
    return Rasterize(file, elementId, w, h);
}

void SvgRasterizer::SetCacheBudget(std::size_t bytes) {
    budgetBytes_ = bytes;
    Trim();
}

void SvgRasterizer::Trim() {
    // The newest image stays even when it alone is over the budget: its caller holds it anyway.
    while (cachedBytes_ > budgetBytes_ && recency_.size() > 1) {
        auto it = images_.find(recency_.back());
        cachedBytes_ -= it->second.image->rgba.size();
        images_.erase(it);
        recency_.pop_back();
    }
}

void SvgRasterizer::Clear() {
    images_.clear();
    recency_.clear();
    cachedBytes_ = 0;
    documents_.clear();
    rasterized_ = 0;
}

}  // namespace host

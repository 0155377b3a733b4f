#include "host/render/svg_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "host/engine/log.h"
#include "host/render/art_cache.h"
#include "host/render/svg_slice_border.h"

// web/glue/vonk_art.js: the browser decodes each document (and each element with an id,
// alone) as an image when it is first measured or drawn, the program waiting meanwhile
// (vonk_art_bounds and vonk_art_draw suspend it), and the rest while the page is idle.
extern "C" int vonk_art_prepare(const char* folder);
extern "C" int vonk_art_size(const char* file, double* widthHeight);
extern "C" void vonk_art_want(const char* file, const char* elementId);
extern "C" int vonk_art_bounds(const char* file, const char* elementId, double* xywh);
extern "C" int vonk_art_draw(const char* file, const char* elementId, double x, double y,
                             double width, double height, int widthPx, int heightPx,
                             unsigned char* rgba);

namespace host {

struct SvgRasterizer::Document {
    bool readable = false;  // false: warned once, every request answers nothing
    double width = 0;
    double height = 0;
    std::map<std::string, std::optional<Rect>, std::less<>> elements;
    std::optional<std::array<float, 4>> slice;
};

SvgRasterizer::SvgRasterizer() = default;
SvgRasterizer::~SvgRasterizer() = default;

SvgRasterizer& SvgRasterizer::Shared() {
    static SvgRasterizer shared;
    return shared;
}

void SvgRasterizer::Prepare(const std::filesystem::path& folder) {
    const int documents = vonk_art_prepare(folder.c_str());
    Log::Debug("art: " + std::to_string(documents) + " documents under " + folder.string() +
               ", decoded when first drawn or while the page is idle");
}

SvgRasterizer::Document* SvgRasterizer::Open(const std::filesystem::path& file) {
    const std::string name = file.string();
    if (auto it = documents_.find(name); it != documents_.end()) return it->second.get();
    auto document = std::make_unique<Document>();
    double size[2] = {0, 0};
    if (!vonk_art_size(name.c_str(), size)) {
        Log::Warning("art: cannot read " + name + ": the browser could not decode it");
    } else if (size[0] <= 0 || size[1] <= 0) {
        Log::Warning("art: " + name + " has no size (width, height or viewBox)");
    } else {
        document->readable = true;
        document->width = size[0];
        document->height = size[1];
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        std::string problem;
        document->slice = ReadSliceBorder(text, problem);
        if (!problem.empty()) Log::Warning("art: " + name + ": " + problem);
    }
    return documents_.emplace(name, std::move(document)).first->second.get();
}

std::optional<std::array<float, 4>> SvgRasterizer::SliceBorder(const std::filesystem::path& file) {
    return Open(file)->slice;
}

std::optional<Rect> SvgRasterizer::Bounds(const std::filesystem::path& file,
                                          std::string_view elementId) {
    Document* document = Open(file);
    if (!document->readable) return std::nullopt;
    if (elementId.empty())
        return Rect{0, 0, static_cast<float>(document->width),
                    static_cast<float>(document->height)};
    if (auto it = document->elements.find(elementId); it != document->elements.end())
        return it->second;
    const std::string id(elementId);
    double ink[4] = {0, 0, 0, 0};
    std::optional<Rect> bounds;
    // The browser measures what the element paints, in whole reference pixels.
    if (!vonk_art_bounds(file.c_str(), id.c_str(), ink)) {
        Log::Warning("art: " + file.string() + " has no element \"" + id + "\"");
    } else if (ink[2] <= 0 || ink[3] <= 0) {
        Log::Warning("art: \"" + id + "\" in " + file.string() + " paints nothing");
    } else {
        bounds = Rect{static_cast<float>(ink[0]), static_cast<float>(ink[1]),
                      static_cast<float>(ink[2]), static_cast<float>(ink[3])};
    }
    document->elements.emplace(id, bounds);
    return bounds;
}

std::shared_ptr<const PixelImage> SvgRasterizer::Rasterize(const std::filesystem::path& file,
                                                           std::string_view elementId, int widthPx,
                                                           int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) return nullptr;
    const std::optional<Rect> bounds = Bounds(file, elementId);
    if (!bounds) return nullptr;
    auto image = std::make_shared<PixelImage>();
    image->width = widthPx;
    image->height = heightPx;
    image->rgba.resize(static_cast<std::size_t>(widthPx) * heightPx * 4);
    const std::string id(elementId);
    // The canvas hands back straight (not premultiplied) RGBA, as textures take it.
    if (!vonk_art_draw(file.c_str(), id.c_str(), bounds->x, bounds->y, bounds->width,
                       bounds->height, widthPx, heightPx, image->rgba.data())) {
        Log::Warning("art: cannot draw " + file.string() + (id.empty() ? "" : " \"" + id + "\""));
    }
    ++rasterized_;
    return image;
}

// One thread: the browser's canvas is the main thread's.
std::vector<std::shared_ptr<const PixelImage>> SvgRasterizer::RasterizeMany(
    const std::vector<Request>& requests, int) {
    std::vector<std::shared_ptr<const PixelImage>> images;
    images.reserve(requests.size());
    // Every image the batch needs decodes at once; the draws then wait once, not each in turn.
    for (const Request& r : requests) {
        const std::string id(r.elementId);
        vonk_art_want(r.file.c_str(), id.c_str());
    }
    for (const Request& r : requests)
        images.push_back(Rasterize(r.file, r.elementId, r.width, r.height));
    return images;
}

std::shared_ptr<const PixelImage> SvgRasterizer::RasterizeAtScale(const std::filesystem::path& file,
                                                                  std::string_view elementId,
                                                                  float scale) {
    const std::optional<Rect> bounds = Bounds(file, elementId);
    if (!bounds || scale <= 0) return nullptr;
    const int w = std::max(1, static_cast<int>(std::lround(bounds->width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(bounds->height * scale)));
    return Rasterize(file, elementId, w, h);
}

// The browser keeps no art on disk; its own HTTP cache holds the documents.
void SvgRasterizer::SetDiskCache(const std::filesystem::path&) {}

void SvgRasterizer::SetCacheBudget(std::size_t bytes) { budgetBytes_ = bytes; }

// The browser's images are not kept here: nothing to forget.
void SvgRasterizer::ForgetImages() {}

void SvgRasterizer::Clear() {
    documents_.clear();
    rasterized_ = 0;
}

// The browser draws a whole image onto its canvas in one call: there are no bands to spread
// over frames, so the image comes whole at the first call.
std::shared_ptr<const PixelImage> SvgRasterizer::RasterizeRows(const std::filesystem::path& file,
                                                               std::string_view elementId,
                                                               int widthPx, int heightPx,
                                                               int /*rows*/) {
    return Rasterize(file, elementId, widthPx, heightPx);
}

}  // namespace host

#include "host/render/svg_rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "host/engine/log.h"
#include "host/render/art_cache.h"
#include "host/render/svg_slice_border.h"
#include "host/render/vector_library.h"

namespace host {

struct SvgRasterizer::Document {
    RsvgHandle* handle = nullptr;  // null: the file could not be read; remembered so it warns once
    double width = 0;
    double height = 0;
    std::map<std::string, std::optional<Rect>, std::less<>> elements;
    std::optional<std::array<float, 4>> slice;
    std::string digest;  // of the file's bytes, naming its images in the disk cache

    ~Document() {
        if (handle) VectorLibrary::Get()->g_object_unref(handle);
    }
};

namespace {

std::string Fragment(std::string_view elementId) {
    std::string fragment = "#";
    fragment.append(elementId);
    return fragment;
}

/// Cairo keeps premultiplied native-endian ARGB words; SDL wants straight RGBA bytes. Turned
/// in place: each word is read whole before its bytes are written over it.
void Unpremultiply(PixelImage& image) {
    std::uint8_t* px = image.rgba.data();
    std::uint8_t* const end = px + image.rgba.size();
    for (; px != end; px += 4) {
        std::uint32_t p;
        std::memcpy(&p, px, 4);
        const std::uint32_t a = p >> 24;
        if (a == 0) continue;  // premultiplied: all four already zero
        if (a == 255) {        // most of any art: no division needed
            px[0] = static_cast<std::uint8_t>(p >> 16);
            px[1] = static_cast<std::uint8_t>(p >> 8);
            px[2] = static_cast<std::uint8_t>(p);
            px[3] = 255;
            continue;
        }
        auto straight = [a](std::uint32_t c) {
            return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
        };
        px[0] = straight((p >> 16) & 0xFF);
        px[1] = straight((p >> 8) & 0xFF);
        px[2] = straight(p & 0xFF);
        px[3] = static_cast<std::uint8_t>(a);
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
    // Read once: librsvg parses the bytes, and the slice border is looked up in them.
    std::string text;
    std::ifstream in(file, std::ios::binary);
    const bool readable = static_cast<bool>(in);
    if (readable) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const VectorLibrary* lib = VectorLibrary::Get();
    if (!lib) {
        // Warned once by the library itself; the art reads as missing.
    } else if (!readable) {
        Log::Warning("art: cannot read " + name + ": the file cannot be opened");
    } else {
        // The file stays the base, for any art it refers to by a relative path.
        GInputStream* stream = lib->g_memory_input_stream_new_from_data(
            text.data(), static_cast<gssize>(text.size()), nullptr);
        GFile* base = lib->g_file_new_for_path(name.c_str());
        GError* error = nullptr;
        document->handle = lib->rsvg_handle_new_from_stream_sync(
            stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
        lib->g_object_unref(base);
        lib->g_object_unref(stream);
        if (!document->handle)
            Log::Warning("art: cannot read " + name + ": " +
                         (error ? error->message : "unknown error"));
        if (error) lib->g_error_free(error);
    }
    if (document->handle) {
        lib->rsvg_handle_set_dpi(document->handle, 96);
        gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
        RsvgLength width{}, height{};
        RsvgRectangle viewBox{};
        lib->rsvg_handle_get_intrinsic_dimensions(document->handle, &hasWidth, &width, &hasHeight,
                                                  &height, &hasViewBox, &viewBox);
        if (!lib->rsvg_handle_get_intrinsic_size_in_pixels(document->handle, &document->width,
                                                           &document->height) &&
            hasViewBox) {
            document->width = viewBox.width;
            document->height = viewBox.height;
        }
        if (document->width <= 0 || document->height <= 0) {
            Log::Warning("art: " + name + " has no size (width, height or viewBox)");
            lib->g_object_unref(document->handle);
            document->handle = nullptr;
        }
    }
    if (document->handle) {
        if (disk_) document->digest = ArtCache::Digest(text);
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
    if (!document->handle) return std::nullopt;
    const VectorLibrary* lib = VectorLibrary::Get();  // there: the document was read with it
    if (elementId.empty())
        return Rect{0, 0, static_cast<float>(document->width),
                    static_cast<float>(document->height)};
    if (auto it = document->elements.find(elementId); it != document->elements.end())
        return it->second;

    std::optional<Rect> bounds;
    const std::string fragment = Fragment(elementId);
    const RsvgRectangle viewport{0, 0, document->width, document->height};
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    if (!lib->rsvg_handle_has_sub(document->handle, fragment.c_str())) {
        Log::Warning("art: " + file.string() + " has no element \"" + std::string(elementId) +
                     "\"");
    } else if (!lib->rsvg_handle_get_geometry_for_layer(document->handle, fragment.c_str(),
                                                        &viewport, &ink, &logical, &error)) {
        Log::Warning("art: cannot measure \"" + std::string(elementId) + "\" in " + file.string() +
                     ": " + (error ? error->message : "unknown error"));
        if (error) lib->g_error_free(error);
    } else if (ink.width <= 0 || ink.height <= 0) {
        Log::Warning("art: \"" + std::string(elementId) + "\" in " + file.string() +
                     " paints nothing");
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

/// Draws the art of bounds at exactly width × height. Safe on any thread as long as no
/// other thread uses the same document meanwhile; problems come back as text, for the
/// main thread to log.
std::shared_ptr<PixelImage> SvgRasterizer::Paint(Document& document, Rect bounds,
                                                 const std::string& elementId, int widthPx,
                                                 int heightPx, std::string& problem) {
    // Cairo draws straight into the image's own bytes (zeroed: the clear canvas), which are
    // then turned to straight RGBA in place: no second buffer to fill, copy and free.
    const VectorLibrary* lib = VectorLibrary::Get();  // there: the document was read with it
    auto image = std::make_shared<PixelImage>();
    image->width = widthPx;
    image->height = heightPx;
    image->rgba.resize(static_cast<std::size_t>(widthPx) * heightPx * 4);
    cairo_surface_t* surface = lib->cairo_image_surface_create_for_data(
        image->rgba.data(), CAIRO_FORMAT_ARGB32, widthPx, heightPx, widthPx * 4);
    cairo_t* cr = lib->cairo_create(surface);
    // Curves flattened to within a quarter pixel instead of a tenth: the difference does not
    // show through antialiasing, and stroking the art's round joins and caps costs a fifth less.
    lib->cairo_set_tolerance(cr, 0.25);
    lib->cairo_scale(cr, widthPx / bounds.width, heightPx / bounds.height);
    lib->cairo_translate(cr, -bounds.x, -bounds.y);
    const RsvgRectangle viewport{0, 0, document.width, document.height};
    GError* error = nullptr;
    const std::string fragment = Fragment(elementId);
    const bool drawn =
        elementId.empty() ? lib->rsvg_handle_render_document(document.handle, cr, &viewport, &error)
                          : lib->rsvg_handle_render_layer(document.handle, cr, fragment.c_str(),
                                                          &viewport, &error);
    if (!drawn) {
        problem = (elementId.empty() ? "" : "\"" + elementId + "\": ") +
                  (error ? error->message : "unknown error");
        if (error) lib->g_error_free(error);
    }
    lib->cairo_destroy(cr);
    lib->cairo_surface_finish(surface);
    lib->cairo_surface_destroy(surface);
    Unpremultiply(*image);
    return image;
}

SvgRasterizer::Made SvgRasterizer::Make(Document& document, Rect bounds,
                                        const std::string& elementId, int widthPx,
                                        int heightPx) const {
    Made made;
    std::string name;
    if (disk_) {
        name = ArtCache::Name(document.digest, elementId, widthPx, heightPx);
        made.image = disk_->Read(name, widthPx, heightPx, made.cacheProblem);
        if (made.image) return made;
    }
    made.image = Paint(document, bounds, elementId, widthPx, heightPx, made.drawProblem);
    made.drawn = true;
    if (disk_ && made.drawProblem.empty()) disk_->Write(name, *made.image, made.cacheProblem);
    return made;
}

void SvgRasterizer::Report(const std::filesystem::path& file, const Made& made) {
    if (made.drawn) ++rasterized_;
    if (!made.drawProblem.empty())
        Log::Warning("art: cannot draw " + file.string() + " " + made.drawProblem);
    if (!made.cacheProblem.empty()) Log::Warning("art: " + made.cacheProblem);
}

void SvgRasterizer::Keep(Key key, const std::shared_ptr<const PixelImage>& image) {
    // An image that would take a large part of the budget (a backdrop) is not kept: it goes
    // straight into a texture, and keeping it would only push out many small ones.
    if (image->rgba.size() > budgetBytes_ / 4) return;
    recency_.push_front(key);
    cachedBytes_ += image->rgba.size();
    images_.emplace(std::move(key), Cached{image, recency_.begin()});
    Trim();
}

const std::shared_ptr<const PixelImage>* SvgRasterizer::Find(const Key& key) {
    auto it = images_.find(key);
    if (it == images_.end()) return nullptr;
    recency_.splice(recency_.begin(), recency_, it->second.use);
    return &it->second.image;
}

std::shared_ptr<const PixelImage> SvgRasterizer::Rasterize(const std::filesystem::path& file,
                                                           std::string_view elementId, int widthPx,
                                                           int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) return nullptr;
    Key key{file.string(), std::string(elementId), widthPx, heightPx};
    if (const auto* cached = Find(key)) return *cached;
    const std::optional<Rect> bounds = Bounds(file, elementId);
    if (!bounds) return nullptr;
    Made made = Make(*Open(file), *bounds, std::string(elementId), widthPx, heightPx);
    Report(file, made);
    Keep(std::move(key), made.image);
    return made.image;
}

std::vector<std::shared_ptr<const PixelImage>> SvgRasterizer::RasterizeMany(
    const std::vector<Request>& requests, int threads) {
    std::vector<std::shared_ptr<const PixelImage>> images(requests.size());
    // What is not cached yet, grouped by document: a document is only ever drawn by one
    // thread at a time.
    struct Job {
        std::size_t index;
        Rect bounds;
        Made made;
    };
    std::map<Document*, std::vector<Job>> byDocument;
    // The same image asked for again is made once and handed out to both.
    std::map<Key, std::size_t> firstOf;
    std::vector<std::pair<std::size_t, std::size_t>> repeats;  // (request, the first like it)
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        if (r.width <= 0 || r.height <= 0) continue;
        Key key{r.file.string(), r.elementId, r.width, r.height};
        if (const auto* cached = Find(key)) {
            images[i] = *cached;
            continue;
        }
        if (const auto [first, fresh] = firstOf.try_emplace(std::move(key), i); !fresh) {
            repeats.emplace_back(i, first->second);
            continue;
        }
        if (const std::optional<Rect> bounds = Bounds(r.file, r.elementId))
            byDocument[Open(r.file)].push_back({i, *bounds, Made{}});
    }
    std::vector<std::pair<Document*, std::vector<Job>*>> groups;
    groups.reserve(byDocument.size());
    for (auto& [document, jobs] : byDocument) groups.emplace_back(document, &jobs);

    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t g = next++; g < groups.size(); g = next++) {
            for (Job& job : *groups[g].second) {
                const Request& r = requests[job.index];
                job.made = Make(*groups[g].first, job.bounds, r.elementId, r.width, r.height);
            }
        }
    };
    const int workers =
        std::clamp(threads, 1, static_cast<int>(std::max<std::size_t>(groups.size(), 1)));
    std::vector<std::thread> pool;
    for (int t = 1; t < workers; ++t) pool.emplace_back(work);
    work();  // the calling thread works too
    for (std::thread& worker : pool) worker.join();

    // Back on the calling thread: count, log, cache, hand out.
    for (auto& [document, jobs] : byDocument) {
        for (Job& job : jobs) {
            const Request& r = requests[job.index];
            Report(r.file, job.made);
            images[job.index] = std::move(job.made.image);
            Keep({r.file.string(), r.elementId, r.width, r.height}, images[job.index]);
        }
    }
    for (const auto& [request, first] : repeats) images[request] = images[first];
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

void SvgRasterizer::Prepare(const std::filesystem::path&) {}

void SvgRasterizer::SetDiskCache(const std::filesystem::path& folder) {
    disk_ = folder.empty() ? nullptr : std::make_unique<ArtCache>(folder);
    if (disk_ && !disk_->usable()) disk_.reset();
    documents_.clear();  // their digests are made only with a disk cache
}

void SvgRasterizer::SetCacheBudget(std::size_t bytes) {
    budgetBytes_ = bytes;
    Trim();
}

void SvgRasterizer::Trim() {
    while (cachedBytes_ > budgetBytes_) {
        auto it = images_.find(recency_.back());
        cachedBytes_ -= it->second.image->rgba.size();
        images_.erase(it);
        recency_.pop_back();
    }
}

void SvgRasterizer::ForgetImages() {
    images_.clear();
    recency_.clear();
    cachedBytes_ = 0;
}

void SvgRasterizer::Clear() {
    ForgetImages();
    documents_.clear();
    rasterized_ = 0;
}

}  // namespace host

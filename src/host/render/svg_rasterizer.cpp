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
    std::string file;
    // Parsed only when something must be measured or drawn: with a disk cache that holds its
    // measures and images, never (and librsvg is then never opened at all).
    RsvgHandle* handle = nullptr;
    bool parsed = false;    // librsvg has read it (handle null: it could not)
    bool readable = false;  // it has a size: its art can be measured and drawn (else warned once)
    double width = 0;
    double height = 0;
    struct Element {
        std::optional<Rect> bounds;
        std::string warning;  // why there are none
        bool warned = false;  // said in this run
    };
    std::map<std::string, Element, std::less<>> elements;
    bool measuresChanged = false;  // measured anew: to be kept in the disk cache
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
SvgRasterizer::~SvgRasterizer() { SaveMeasures(false); }

SvgRasterizer& SvgRasterizer::Shared() {
    static SvgRasterizer shared;
    return shared;
}

namespace {

std::string ReadFile(const std::filesystem::path& file, bool& readable) {
    std::ifstream in(file, std::ios::binary);
    readable = static_cast<bool>(in);
    return readable ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

}  // namespace

SvgRasterizer::Document* SvgRasterizer::Open(const std::filesystem::path& file) {
    const std::string name = file.string();
    if (auto it = documents_.find(name); it != documents_.end()) return it->second.get();
    auto document = std::make_unique<Document>();
    document->file = name;
    // Read once: digested to name its art on disk, and the slice border is looked up in it.
    bool readable = false;
    const std::string text = ReadFile(file, readable);
    if (!readable) {
        Log::Warning("art: cannot read " + name + ": the file cannot be opened");
    } else if (disk_) {
        document->digest = ArtCache::Digest(text);
        std::string problem;
        if (auto measures = disk_->ReadMeasures(document->digest, problem)) {
            document->readable = true;
            document->width = measures->width;
            document->height = measures->height;
            for (auto& [id, element] : measures->elements)
                document->elements.emplace(
                    id, Document::Element{element.bounds, std::move(element.warning)});
        }
        if (!problem.empty()) Log::Warning("art: " + problem);
    }
    if (readable && !document->readable) {
        // Kept for none: asked again when it may be parsed, it is read and parsed then.
        if (!MayParse()) {
            if (!unknown_) unknown_ = std::make_unique<Document>();
            return unknown_.get();
        }
        Parse(*document, text);
    }
    if (document->readable) {
        std::string problem;
        document->slice = ReadSliceBorder(text, problem);
        if (!problem.empty()) Log::Warning("art: " + name + ": " + problem);
    }
    return documents_.emplace(name, std::move(document)).first->second.get();
}

void SvgRasterizer::Parse(Document& document, const std::string& text) {
    document.parsed = true;
    const std::string& name = document.file;
    const VectorLibrary* lib = VectorLibrary::Get();
    if (!lib) return;  // warned once by the library itself; the art reads as missing
    ++parsed_;
    // The file stays the base, for any art it refers to by a relative path.
    GInputStream* stream = lib->g_memory_input_stream_new_from_data(
        text.data(), static_cast<gssize>(text.size()), nullptr);
    GFile* base = lib->g_file_new_for_path(name.c_str());
    GError* error = nullptr;
    document.handle = lib->rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE,
                                                            nullptr, &error);
    lib->g_object_unref(base);
    lib->g_object_unref(stream);
    if (!document.handle) {
        Log::Warning("art: cannot read " + name + ": " +
                     (error ? error->message : "unknown error"));
        if (error) lib->g_error_free(error);
        return;
    }
    lib->rsvg_handle_set_dpi(document.handle, 96);
    if (document.readable) return;  // its size came from the disk cache
    gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    lib->rsvg_handle_get_intrinsic_dimensions(document.handle, &hasWidth, &width, &hasHeight,
                                              &height, &hasViewBox, &viewBox);
    if (!lib->rsvg_handle_get_intrinsic_size_in_pixels(document.handle, &document.width,
                                                       &document.height) &&
        hasViewBox) {
        document.width = viewBox.width;
        document.height = viewBox.height;
    }
    if (document.width <= 0 || document.height <= 0) {
        Log::Warning("art: " + name + " has no size (width, height or viewBox)");
        lib->g_object_unref(document.handle);
        document.handle = nullptr;
        return;
    }
    document.readable = true;
    document.measuresChanged = true;
}

bool SvgRasterizer::MayParse() {
    if (ahead_ && disk_ && parsed_ == 0) {
        leftForLater_ = true;
        return false;
    }
    return true;
}

bool SvgRasterizer::EnsureParsed(Document& document) {
    if (!document.parsed) {
        if (!MayParse()) return false;
        bool readable = false;
        const std::string text = ReadFile(document.file, readable);
        if (readable) {
            Parse(document, text);
        } else {
            document.parsed = true;
            Log::Warning("art: cannot read " + document.file + ": the file cannot be opened");
        }
    }
    return document.handle != nullptr;
}

void SvgRasterizer::SaveMeasures(bool report) {
    if (!disk_) return;
    for (auto& [name, document] : documents_) {
        if (!document->measuresChanged || !document->readable) continue;
        document->measuresChanged = false;
        ArtCache::Measures measures{document->width, document->height, {}};
        for (const auto& [id, element] : document->elements)
            measures.elements.emplace(id, ArtCache::ElementBounds{element.bounds, element.warning});
        std::string problem;
        disk_->WriteMeasures(document->digest, measures, problem);
        if (report && !problem.empty()) Log::Warning("art: " + problem);
    }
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
    if (auto it = document->elements.find(elementId); it != document->elements.end()) {
        Document::Element& known = it->second;
        // Measured in an earlier run: its warning is still said once in this one.
        if (!known.warned && !known.warning.empty()) Log::Warning(known.warning);
        known.warned = true;
        return known.bounds;
    }
    if (!EnsureParsed(*document)) return std::nullopt;
    const VectorLibrary* lib = VectorLibrary::Get();  // there: the document was read with it

    Document::Element element;
    const std::string fragment = Fragment(elementId);
    const RsvgRectangle viewport{0, 0, document->width, document->height};
    RsvgRectangle ink{}, logical{};
    GError* error = nullptr;
    if (!lib->rsvg_handle_has_sub(document->handle, fragment.c_str())) {
        element.warning =
            "art: " + file.string() + " has no element \"" + std::string(elementId) + "\"";
    } else if (!lib->rsvg_handle_get_geometry_for_layer(document->handle, fragment.c_str(),
                                                        &viewport, &ink, &logical, &error)) {
        element.warning = "art: cannot measure \"" + std::string(elementId) + "\" in " +
                          file.string() + ": " + (error ? error->message : "unknown error");
        if (error) lib->g_error_free(error);
    } else if (ink.width <= 0 || ink.height <= 0) {
        element.warning =
            "art: \"" + std::string(elementId) + "\" in " + file.string() + " paints nothing";
    } else {
        // Whole reference pixels, so that an element drawn at scale 1 lands on the pixel grid.
        const double left = std::floor(ink.x), top = std::floor(ink.y);
        element.bounds = Rect{static_cast<float>(left), static_cast<float>(top),
                              static_cast<float>(std::ceil(ink.x + ink.width) - left),
                              static_cast<float>(std::ceil(ink.y + ink.height) - top)};
    }
    if (!element.warning.empty()) Log::Warning(element.warning);
    element.warned = true;
    document->measuresChanged = true;
    return document->elements.emplace(std::string(elementId), std::move(element))
        .first->second.bounds;
}

/// Draws the art of bounds at exactly width × height. Safe on any thread as long as no
/// other thread uses the same document meanwhile; problems come back as text, for the
/// main thread to log.
std::shared_ptr<PixelImage> SvgRasterizer::Paint(Document& document, Rect bounds,
                                                 const std::string& elementId, int widthPx,
                                                 int heightPx, std::string& problem) {
    // Cairo draws straight into the image's own bytes (zeroed: the clear canvas), which are
    // then turned to straight RGBA in place: no second buffer to fill, copy and free.
    auto image = std::make_shared<PixelImage>();
    image->width = widthPx;
    image->height = heightPx;
    image->rgba.resize(static_cast<std::size_t>(widthPx) * heightPx * 4);
    for (int row = 0; row < heightPx; row += BandRows(widthPx, heightPx))
        PaintRows(document, bounds, elementId, *image, row,
                  std::min(heightPx, row + BandRows(widthPx, heightPx)), problem);
    Unpremultiply(*image);
    return image;
}

int SvgRasterizer::BandRows(int widthPx, int heightPx) {
    return static_cast<long long>(widthPx) * heightPx * 4 >= kBandedBytes ? kBandRows : heightPx;
}

void SvgRasterizer::PaintRows(Document& document, Rect bounds, const std::string& elementId,
                              PixelImage& image, int firstRow, int endRow, std::string& problem) {
    const VectorLibrary* lib = VectorLibrary::Get();  // there: the document was read with it
    const int widthPx = image.width, heightPx = image.height;
    // The band is a surface of its own over the image's rows, the drawing moved up onto it by
    // whole pixels. (A gradient comes out a step of 8 bits apart from one drawn on a surface
    // of another height, so large art is always drawn in the same bands.)
    cairo_surface_t* surface = lib->cairo_image_surface_create_for_data(
        image.rgba.data() + static_cast<std::size_t>(firstRow) * widthPx * 4, CAIRO_FORMAT_ARGB32,
        widthPx, endRow - firstRow, widthPx * 4);
    cairo_t* cr = lib->cairo_create(surface);
    lib->cairo_translate(cr, 0, -firstRow);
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
    if (!drawn && problem.empty()) {
        problem = (elementId.empty() ? "" : "\"" + elementId + "\": ") +
                  (error ? error->message : "unknown error");
    }
    if (error) lib->g_error_free(error);
    lib->cairo_destroy(cr);
    lib->cairo_surface_finish(surface);
    lib->cairo_surface_destroy(surface);
}

SvgRasterizer::Made SvgRasterizer::Make(Document& document, Rect bounds,
                                        const std::string& elementId, int widthPx,
                                        int heightPx) const {
    Made made;
    std::string name;
    if (disk_) {
        name = disk_->Name(document.digest, elementId, widthPx, heightPx);
        made.image = disk_->Read(name, widthPx, heightPx, made.cacheProblem);
        if (made.image) return made;
    }
    if (!document.handle) {
        // Not parsed yet (the main thread does that), or it could not be: no art.
        made.unparsed = !document.parsed;
        return made;
    }
    made.image = Paint(document, bounds, elementId, widthPx, heightPx, made.drawProblem);
    made.drawn = true;
    if (disk_ && made.drawProblem.empty()) disk_->Write(name, *made.image, made.cacheProblem);
    return made;
}

SvgRasterizer::Made SvgRasterizer::MakeHere(Document& document, Rect bounds,
                                            const std::string& elementId, int widthPx,
                                            int heightPx) {
    Made made = Make(document, bounds, elementId, widthPx, heightPx);
    if (!made.unparsed) return made;
    // Not on disk (or damaged there): drawn after all.
    EnsureParsed(document);
    std::string problem = std::move(made.cacheProblem);
    made = Make(document, bounds, elementId, widthPx, heightPx);
    if (!made.cacheProblem.empty()) problem += (problem.empty() ? "" : "; ") + made.cacheProblem;
    made.cacheProblem = std::move(problem);
    return made;
}

void SvgRasterizer::Report(const std::filesystem::path& file, const Made& made) {
    if (made.drawn) ++rasterized_;
    if (!made.drawProblem.empty())
        Log::Warning("art: cannot draw " + file.string() + " " + made.drawProblem);
    if (!made.cacheProblem.empty()) Log::Warning("art: " + made.cacheProblem);
}

void SvgRasterizer::Keep(Key key, const std::shared_ptr<const PixelImage>& image) {
    if (!image) return;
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
    Made made = MakeHere(*Open(file), *bounds, std::string(elementId), widthPx, heightPx);
    Report(file, made);
    Keep(std::move(key), made.image);
    SaveMeasures(true);
    return made.image;
}

std::shared_ptr<const PixelImage> SvgRasterizer::RasterizeRows(const std::filesystem::path& file,
                                                               std::string_view elementId,
                                                               int widthPx, int heightPx,
                                                               int rows) {
    if (widthPx <= 0 || heightPx <= 0) return nullptr;
    Key key{file.string(), std::string(elementId), widthPx, heightPx};
    if (const auto* cached = Find(key)) return *cached;
    if (!banded_ || banded_->key != key) {
        banded_.reset();
        const std::optional<Rect> bounds = Bounds(file, elementId);
        if (!bounds) return nullptr;
        Document& document = *Open(file);
        // Read from the disk, or not drawable at all: nothing to draw in bands.
        if ((disk_ && disk_->Holds(disk_->Name(document.digest, elementId, widthPx, heightPx),
                                   widthPx, heightPx)) ||
            !EnsureParsed(document))
            return Rasterize(file, elementId, widthPx, heightPx);
        banded_ = std::make_unique<Banded>();
        banded_->key = key;
        banded_->bounds = *bounds;
        banded_->image = std::make_shared<PixelImage>();
        banded_->image->width = widthPx;
        banded_->image->height = heightPx;
        banded_->image->rgba.resize(static_cast<std::size_t>(widthPx) * heightPx * 4);
    }
    Banded& banded = *banded_;
    Document& document = *Open(file);
    // Whole bands, as Paint draws them, so that the pixels are the same.
    const int band = BandRows(widthPx, heightPx);
    const int end = std::min(heightPx, banded.rowsDone + std::max(band, rows / band * band));
    for (int row = banded.rowsDone; row < end; row += band)
        PaintRows(document, banded.bounds, std::string(elementId), *banded.image, row,
                  std::min(end, row + band), banded.problem);
    banded.rowsDone = end;
    if (end < heightPx) return nullptr;

    Made made;
    made.image = std::move(banded.image);
    made.drawn = true;
    made.drawProblem = std::move(banded.problem);
    banded_.reset();
    Unpremultiply(*made.image);
    if (disk_ && made.drawProblem.empty())
        disk_->Write(disk_->Name(document.digest, elementId, widthPx, heightPx), *made.image,
                     made.cacheProblem);
    Report(file, made);
    Keep(std::move(key), made.image);
    SaveMeasures(true);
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

    // A document whose art is not all on disk is parsed here, before its group is drawn on a
    // helper thread (parsing logs, and the log is this thread's).
    for (auto& [document, jobs] : groups) {
        if (document->parsed || !disk_) continue;
        for (const Job& job : *jobs) {
            const Request& r = requests[job.index];
            if (!disk_->Holds(disk_->Name(document->digest, r.elementId, r.width, r.height),
                              r.width, r.height)) {
                Log::Debug("art: " + r.file.string() + " is parsed to draw \"" + r.elementId +
                           "\" at " + std::to_string(r.width) + "x" + std::to_string(r.height));
                EnsureParsed(*document);
                break;
            }
        }
    }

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
            // Found damaged on disk after all: drawn here.
            if (job.made.unparsed)
                job.made = MakeHere(*document, job.bounds, r.elementId, r.width, r.height);
            Report(r.file, job.made);
            images[job.index] = std::move(job.made.image);
            Keep({r.file.string(), r.elementId, r.width, r.height}, images[job.index]);
        }
    }
    for (const auto& [request, first] : repeats) images[request] = images[first];
    SaveMeasures(true);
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
    SaveMeasures(true);
    images_.clear();
    recency_.clear();
    cachedBytes_ = 0;
}

void SvgRasterizer::Clear() {
    ForgetImages();  // the measures kept on disk first
    banded_.reset();
    documents_.clear();
    rasterized_ = 0;
    parsed_ = 0;
}

}  // namespace host

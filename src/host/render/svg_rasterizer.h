#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "host/engine/math.h"
#include "host/render/renderer.h"

namespace host {

class ArtCache;

/// Turns SVG art into pixels with librsvg and cairo: a whole document, or one element of
/// it by id, at any pixel size. Documents are read once and parsed only when something must
/// be measured or drawn that the disk cache does not hold, then kept for the run; images are
/// cached per (file, element, size) up to a memory budget, least recently used dropped first
/// (an image over a quarter of the budget is not cached at all), and with a disk cache also
/// between runs.
/// Main thread only.
class SvgRasterizer {
public:
    SvgRasterizer();
    ~SvgRasterizer();
    SvgRasterizer(const SvgRasterizer&) = delete;
    SvgRasterizer& operator=(const SvgRasterizer&) = delete;

    /// The instance that drawing and native sizes share.
    static SvgRasterizer& Shared();

    /// Where the art lies in its document, in reference pixels (origin top-left, y down):
    /// the whole document's size, or the element's painted bounds (strokes included) rounded
    /// out to whole pixels. nullopt (warned once) for a missing or broken file, an unknown
    /// id, or an element that paints nothing.
    std::optional<Rect> Bounds(const std::filesystem::path& file, std::string_view elementId);

    /// The slice border the document declares on its root element, read once with it:
    /// data-slice="left top right bottom" in reference pixels, or one number for all four.
    /// nullopt when it declares none, or a malformed one (warned once).
    std::optional<std::array<float, 4>> SliceBorder(const std::filesystem::path& file);

    /// The art of Bounds stretched to exactly widthPx × heightPx, straight alpha; nullptr
    /// when Bounds has none or the size is not positive.
    std::shared_ptr<const PixelImage> Rasterize(const std::filesystem::path& file,
                                                std::string_view elementId, int widthPx,
                                                int heightPx);
    /// The same at a scale in screen pixels per reference pixel (size rounded, at least 1).
    std::shared_ptr<const PixelImage> RasterizeAtScale(const std::filesystem::path& file,
                                                       std::string_view elementId, float scale);

    /// Rasterize for art too large to draw in one go (a backdrop while a cover hides it):
    /// each call draws about `rows` more rows of it (whole bands of kBandRows, at least one),
    /// or all of it at once when it is smaller than kBandedBytes or the disk cache holds it. The
    /// image once whole (the pixels, caches and reports of Rasterize), nullptr while rows are left.
    /// One image is drawn this way at a time: asking for another forgets the rows drawn of the
    /// last.
    std::shared_ptr<const PixelImage> RasterizeRows(const std::filesystem::path& file,
                                                    std::string_view elementId, int widthPx,
                                                    int heightPx, int rows);
    /// Whether RasterizeRows has rows left to draw of an image.
    bool drawingRows() const { return banded_ != nullptr; }

    /// Art of this size and more is always drawn in bands of kBandRows rows (see
    /// RasterizeRows), each on a surface of its own: the pixels come out the same however
    /// many bands a call draws.
    static constexpr long long kBandedBytes = 1ll << 20;
    static constexpr int kBandRows = 256;

    /// One image to make: the art of Bounds(file, elementId) at width × height pixels.
    struct Request {
        std::filesystem::path file;
        std::string elementId;
        int width = 0;
        int height = 0;
    };
    /// Makes many images at once, as Rasterize would (same cache, same results, in request
    /// order), drawing on up to `threads` threads: the calling thread and helpers, one
    /// document per thread at a time. For a frame that needs a lot of new art at once.
    std::vector<std::shared_ptr<const PixelImage>> RasterizeMany(
        const std::vector<Request>& requests, int threads);

    /// Before anything is drawn: names the art under folder to a platform that decodes it
    /// ahead of use. The browser decodes a document when it is first measured or drawn (the
    /// program waiting for it there) and the ones not drawn yet while the page is idle.
    /// Nothing on the desktop.
    void Prepare(const std::filesystem::path& folder);

    /// Keeps drawn images on disk in folder too, and reads them back from there in later
    /// runs instead of drawing them (see ArtCache); an empty path keeps none.
    void SetDiskCache(const std::filesystem::path& folder);

    /// Set while art is made ahead of need (a popup not opened yet): with a disk cache, as
    /// long as librsvg has parsed nothing in this run, a document that would have to be
    /// parsed is not, its art
    /// comes back missing and nothing of it is remembered, so that a start whose art is all on
    /// disk does not open the drawing libraries for art nobody has asked to see.
    void SetAhead(bool ahead) {
        ahead_ = ahead;
        leftForLater_ = false;
    }
    /// Whether art was left unmade that way since SetAhead.
    bool leftForLater() const { return leftForLater_; }

    /// Images actually drawn so far (misses of both caches), for tests and benchmarks.
    int rasterizedCount() const { return rasterized_; }
    /// Documents librsvg has parsed so far: those whose measures or images the disk cache
    /// lacked (tests, benchmarks).
    int parsedCount() const { return parsed_; }
    /// Bytes of images cached now.
    std::size_t cachedBytes() const { return cachedBytes_; }
    /// Bytes of cached images allowed; lowering it drops images at once.
    void SetCacheBudget(std::size_t bytes);
    /// Forgets every document and image (tests, benchmarks).
    void Clear();
    /// Forgets the cached images, keeping the documents (a scene change).
    void ForgetImages();

private:
    struct Document;
    using Key = std::tuple<std::string, std::string, int, int>;
    struct Cached {
        std::shared_ptr<const PixelImage> image;
        std::list<Key>::iterator use;
    };

    /// An image as one job makes it: read from the disk cache or drawn (and kept there),
    /// with problems as text for the main thread to log.
    struct Made {
        std::shared_ptr<PixelImage> image;
        bool drawn = false;
        bool unparsed = false;  // not on disk, and the document is not parsed yet
        std::string drawProblem;
        std::string cacheProblem;
    };

    /// The document of the file, read and digested once; its measures come from the disk
    /// cache when it holds them, else librsvg parses it now.
    Document* Open(const std::filesystem::path& file);
    /// librsvg reads the document's text (once), and measures its size unless known.
    void Parse(Document& document, const std::string& text);
    /// Parses the document unless done; whether librsvg holds it now.
    bool EnsureParsed(Document& document);
    /// Whether a document may be parsed now (see SetAhead).
    bool MayParse();
    /// Keeps what was measured anew in the disk cache; problems logged when report is set.
    void SaveMeasures(bool report);
    /// Safe on any thread under Paint's rule; an image it cannot make without parsing comes
    /// back unparsed.
    Made Make(Document& document, Rect bounds, const std::string& elementId, int widthPx,
              int heightPx) const;
    /// Make on the main thread, parsing the document when needed.
    Made MakeHere(Document& document, Rect bounds, const std::string& elementId, int widthPx,
                  int heightPx);
    /// Back on the main thread: counts and logs what Make did.
    void Report(const std::filesystem::path& file, const Made& made);
    static std::shared_ptr<PixelImage> Paint(Document& document, Rect bounds,
                                             const std::string& elementId, int widthPx,
                                             int heightPx, std::string& problem);
    /// The rows of a band for an image of that size.
    static int BandRows(int widthPx, int heightPx);
    /// Draws rows [firstRow, endRow) of the image (its full size) as Paint draws them, in
    /// cairo's premultiplied words, over what they hold; a problem is kept when none is yet.
    static void PaintRows(Document& document, Rect bounds, const std::string& elementId,
                          PixelImage& image, int firstRow, int endRow, std::string& problem);
    const std::shared_ptr<const PixelImage>* Find(const Key& key);
    void Keep(Key key, const std::shared_ptr<const PixelImage>& image);
    void Trim();

    std::map<std::string, std::unique_ptr<Document>> documents_;
    std::map<Key, Cached> images_;
    std::list<Key> recency_;  // most recently used first
    std::size_t cachedBytes_ = 0;
    // Textures hold the pixels drawn; this is for reuse (a sliced art's source drawn for several
    // layouts), kept small since what it holds is held twice.
    std::size_t budgetBytes_ = 2u << 20;
    int rasterized_ = 0;
    int parsed_ = 0;
    bool ahead_ = false;
    bool leftForLater_ = false;
    /// What Open gives for a document that may not be parsed now: nothing known of it.
    std::unique_ptr<Document> unknown_;
    std::unique_ptr<ArtCache> disk_;
    /// The image RasterizeRows is drawing.
    struct Banded {
        Key key;
        Rect bounds;
        std::shared_ptr<PixelImage> image;
        int rowsDone = 0;
        std::string problem;
    };
    std::unique_ptr<Banded> banded_;
};

}  // namespace host

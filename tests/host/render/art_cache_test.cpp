/*
 * Checks that drawn images and measured bounds kept in a folder serve a later rasterizer
 * unchanged, and that what is damaged, missing or out of date is made again. In most tests a first
 * rasterizer fills the folder, the test may then alter files, and a new rasterizer pointed at the
 * same folder gets the same requests. Its counts of parsed documents and drawn images tell whether
 * the answers came from the disk. Two tests use the cache object directly, for the note about
 * libraries and for the size budget.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/log.h"
#include "host/render/art_cache.h"
#include "host/render/render_fixture.h"
#include "host/render/svg_rasterizer.h"
#include "support/temp_folder.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

// The colour fills only the left rectangle. The colours passed in are equally long, so rewriting
// the file with another one leaves its size as it was.
std::string Document(const char* colour) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)") +
           R"(<rect id="left" width="20" height="20" fill=")" + colour + R"("/>)" +
           R"(<circle id="right" cx="30" cy="10" r="8" fill="#0000ff" fill-opacity="0.5"/></svg>)";
}

class ArtCacheTest : public testing::Test {
protected:
    /// The files of one kind: ".art" (images) or ".bounds" (measures).
    std::vector<fs::path> CachedFiles(const char* suffix = ".art") const {
        // Directory order is not specified, so a caller may take the first entry only when one
        // file of that kind is there.
        std::vector<fs::path> files;
        for (const auto& item : fs::directory_iterator(cache))
            if (item.path().extension() == suffix) files.push_back(item.path());
        return files;
    }

    // Must stay declared before the two paths, whose initialisers use it: members are built in
    // order of declaration.
    test::TempFolder folder;
    fs::path art = folder.WriteFile("art.svg", Document("#ff0000"));
    fs::path cache = folder.Path() / "art-cache";
    LogCapture log;
};

}  // namespace

TEST_F(ArtCacheTest, ALaterRunMeasuresAndReadsItsArtWithoutParsingIt) {
    std::vector<PixelImage> drawn;
    std::vector<std::optional<Rect>> bounds;
    {
        SvgRasterizer earlier;
        earlier.SetDiskCache(cache);
        for (const char* id : {"", "left", "right"}) {
            drawn.push_back(*earlier.Rasterize(art, id, 37, 23));
            bounds.push_back(earlier.Bounds(art, id));
        }
        EXPECT_FALSE(earlier.Bounds(art, "missing"));
        EXPECT_EQ(earlier.rasterizedCount(), 3);
        EXPECT_EQ(earlier.parsedCount(), 1);
    }
    EXPECT_EQ(CachedFiles().size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no element \"missing\""), 1);

    SvgRasterizer later;
    later.SetDiskCache(cache);
    std::vector<SvgRasterizer::Request> requests;
    for (const char* id : {"", "left", "right"}) requests.push_back({art, id, 37, 23});
    const auto images = later.RasterizeMany(requests, 3);
    EXPECT_EQ(later.rasterizedCount(), 0) << "every image came from the disk";
    for (std::size_t i = 0; i < images.size(); ++i) {
        ASSERT_TRUE(images[i]);
        EXPECT_EQ(images[i]->width, 37);
        EXPECT_EQ(images[i]->rgba, drawn[i].rgba) << "image " << i;
        EXPECT_EQ(later.Bounds(art, requests[i].elementId), bounds[i]) << "image " << i;
    }
    // A missing element is remembered, and still said once in this run.
    EXPECT_FALSE(later.Bounds(art, "missing"));
    EXPECT_FALSE(later.Bounds(art, "missing"));
    // The log is not cleared between the runs: one warning is the first rasterizer's, the other
    // comes from the second, which was asked twice.
    EXPECT_EQ(log.Count(LogLevel::Warning, "no element \"missing\""), 2);
    EXPECT_EQ(later.parsedCount(), 0) << "nothing needed the document parsed";

    // One pixel wider than the kept image, which therefore does not answer; drawing, unlike
    // reading from the disk, needs the document parsed.
    later.Rasterize(art, "left", 38, 23);
    EXPECT_EQ(later.rasterizedCount(), 1) << "another size is drawn";
    EXPECT_EQ(later.parsedCount(), 1);
}

TEST_F(ArtCacheTest, ABackdropIsKeptAsRunsAndReadBackTheSame) {
    // Large, and mostly runs of one colour; the circle's soft edge breaks them.
    const fs::path backdrop = folder.WriteFile(
        "backdrop.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="512">)"
                        R"(<rect width="1024" height="300" fill="#336699"/>)"
                        R"(<circle cx="500" cy="300" r="120" fill="#ffcc00"/></svg>)");
    PixelImage drawn;
    {
        SvgRasterizer earlier;
        earlier.SetDiskCache(cache);
        drawn = *earlier.Rasterize(backdrop, "", 1024, 512);
    }
    ASSERT_EQ(CachedFiles().size(), 1u);
    // The pixels take 1024 x 512 x 4 = 2,097,152 bytes, so the file must stay under 104,857.
    EXPECT_LT(fs::file_size(CachedFiles()[0]), drawn.rgba.size() / 20);
    SvgRasterizer later;
    later.SetDiskCache(cache);
    const auto read = later.Rasterize(backdrop, "", 1024, 512);
    EXPECT_EQ(later.rasterizedCount(), 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rgba, drawn.rgba);

    // Runs that do not add up to the image are damage, like any other.
    fs::resize_file(CachedFiles()[0], fs::file_size(CachedFiles()[0]) - 8);
    SvgRasterizer damaged;
    damaged.SetDiskCache(cache);
    EXPECT_EQ(damaged.Rasterize(backdrop, "", 1024, 512)->rgba, drawn.rgba);
    EXPECT_EQ(damaged.rasterizedCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1);
}

TEST_F(ArtCacheTest, DamagedOrMissingPiecesAreMeasuredOrDrawnAgain) {
    PixelImage truth;
    std::optional<Rect> truthBounds;
    {
        SvgRasterizer earlier;
        earlier.SetDiskCache(cache);
        truth = *earlier.Rasterize(art, "right", 16, 16);
        truthBounds = earlier.Bounds(art, "right");
    }
    ASSERT_EQ(CachedFiles(".bounds").size(), 1u);
    const fs::path measures = CachedFiles(".bounds")[0];
    const fs::path image = CachedFiles()[0];
    const auto text = [&] {
        std::ifstream in(measures, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Opening for output empties the file, and the temporary stream closes at the end of the
    // statement, so the bytes are written out before a rasterizer looks.
    auto write = [&](const std::string& bytes) {
        std::ofstream(measures, std::ios::binary) << bytes;
    };
    std::string changedNumber = text;
    // Flipping the lowest bit turns a digit into its neighbour, such as 4 into 5 or 9 into 8, so
    // the text keeps its length and still reads as a number.
    changedNumber[changedNumber.rfind("e ") + 2] ^= 1;  // a digit of the bounds, checksum as was
    // The three numbers are what the rasterizer opened after the damage must count. Bad measures
    // cost a parse and a warning while the image still comes from the disk (1, 0, 1). A lost file
    // is not damage and gives no warning; with both files gone, one parse serves measuring and
    // drawing (1, 1, 0).
    struct Case {
        const char* what;
        std::function<void()> damage;
        int parsed;
        int drawn;
        int warnings;
    } cases[] = {
        {"measures cut short", [&] { write(text.substr(0, text.size() - 6)); }, 1, 0, 1},
        {"a number changed", [&] { write(changedNumber); }, 1, 0, 1},
        {"not measures at all", [&] { write("<svg/>"); }, 1, 0, 1},
        {"the image gone", [&] { fs::remove(image); }, 1, 1, 0},
        {"both gone", [&] { fs::remove(image), fs::remove(measures); }, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Whole again, then damaged.
            SvgRasterizer repair;
            repair.SetDiskCache(cache);
            repair.Rasterize(art, "right", 16, 16);
        }
        c.damage();
        // Cleared after the repair and the damage, so that only warnings from the next rasterizer
        // are counted.
        log.Clear();
        SvgRasterizer later;
        later.SetDiskCache(cache);
        EXPECT_EQ(later.Bounds(art, "right"), truthBounds);
        const auto right = later.Rasterize(art, "right", 16, 16);
        ASSERT_TRUE(right);
        EXPECT_EQ(right->rgba, truth.rgba);
        EXPECT_EQ(later.parsedCount(), c.parsed);
        EXPECT_EQ(later.rasterizedCount(), c.drawn);
        EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), c.warnings);
    }
    // The last case removed both files, so what is read here was written by that case's own
    // rasterizer.
    SvgRasterizer whole;
    whole.SetDiskCache(cache);
    whole.Rasterize(art, "right", 16, 16);
    EXPECT_EQ(whole.parsedCount(), 0) << "what was damaged was kept whole again";
}

TEST_F(ArtCacheTest, TheLibrariesAreOpenedOnlyWhenTheirNoteNoLongerHolds) {
    // Each temporary opens the cache anew and is gone at the end of its statement. The first
    // leaves the note behind, which the openings after it rely on.
    EXPECT_TRUE(ArtCache(cache).openedLibraries()) << "a new folder";
    const std::string name = ArtCache(cache).Name("digest", "left", 10, 10);
    EXPECT_FALSE(ArtCache(cache).openedLibraries());

    const fs::path note = cache / "libraries.note";
    std::string text;
    {
        std::ifstream in(note);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A library file replaced (an upgrade): its mark no longer matches.
    std::string replaced = text;
    replaced.insert(replaced.rfind('\n'), "1");
    std::ofstream(note) << replaced;
    EXPECT_TRUE(ArtCache(cache).openedLibraries());
    EXPECT_FALSE(ArtCache(cache).openedLibraries()) << "noted again";
    // The libraries themselves are the same, so the name must be too, or art kept earlier would no
    // longer be found.
    EXPECT_EQ(ArtCache(cache).Name("digest", "left", 10, 10), name);

    // Another search path may find other libraries.
    const char* path = std::getenv("LD_LIBRARY_PATH");
    // Copied before the variable is set, because the text getenv points to may not survive that.
    const std::string saved = path ? path : "";
    ::setenv("LD_LIBRARY_PATH", (saved + ":/nowhere").c_str(), 1);
    EXPECT_TRUE(ArtCache(cache).openedLibraries());
    ::setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
    // An empty value is not the same as none, so a variable that was absent at the start is
    // removed again.
    if (!path) ::unsetenv("LD_LIBRARY_PATH");
}

TEST_F(ArtCacheTest, AChangedFileIsDrawnAnew) {
    {
        SvgRasterizer earlier;
        earlier.SetDiskCache(cache);
        ASSERT_TRUE(Near(earlier.Rasterize(art, "left", 20, 20)->At(10, 10), kRed));
    }
    folder.WriteFile("art.svg", Document("#00ff00"));
    SvgRasterizer later;
    later.SetDiskCache(cache);
    const auto left = later.Rasterize(art, "left", 20, 20);
    EXPECT_EQ(later.rasterizedCount(), 1);
    EXPECT_TRUE(Near(left->At(10, 10), kGreen)) << left->At(10, 10);
}

TEST_F(ArtCacheTest, ADamagedImageIsRemovedDrawnAgainAndKeptWhole) {
    {
        SvgRasterizer earlier;
        earlier.SetDiskCache(cache);
        earlier.Rasterize(art, "left", 20, 20);
    }
    ASSERT_EQ(CachedFiles().size(), 1u);
    const fs::path file = CachedFiles()[0];
    const auto whole = fs::file_size(file);
    // Cut short, cut inside the header, or whole with a pixel gone wrong.
    for (const std::uintmax_t size : {whole - 7, std::uintmax_t{3}, whole}) {
        SCOPED_TRACE(size);
        if (size == whole) {
            // Opened for reading as well, since opening for writing alone would empty the file.
            // Only the byte five from the end changes and the length stays right, so a check of
            // the size would miss it.
            std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
            bytes.seekp(static_cast<std::streamoff>(whole - 5));
            bytes.put('\x11');
        } else {
            fs::resize_file(file, size);
        }
        log.Clear();
        SvgRasterizer later;
        later.SetDiskCache(cache);
        const auto left = later.Rasterize(art, "left", 20, 20);
        EXPECT_EQ(later.rasterizedCount(), 1);
        EXPECT_TRUE(Near(left->At(10, 10), kRed));
        EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1);
        // The next pass damages this same file and counts on its full length.
        EXPECT_EQ(fs::file_size(file), whole) << "drawn again and kept whole";
    }
}

TEST_F(ArtCacheTest, WithoutAWritableFolderArtIsStillDrawn) {
    SvgRasterizer rasterizer;
    rasterizer.SetDiskCache(folder.UnwritablePath());
    // Checked before anything is drawn: the folder is tried as soon as it is set.
    EXPECT_EQ(log.Count(LogLevel::Warning, "cannot keep drawn art"), 1);
    const auto left = rasterizer.Rasterize(art, "left", 20, 20);
    ASSERT_TRUE(left);
    EXPECT_TRUE(Near(left->At(10, 10), kRed));
}

TEST_F(ArtCacheTest, OverTheBudgetTheLeastRecentlyUsedGoWhenTheCacheOpens) {
    PixelImage image;
    image.width = image.height = 16;
    image.rgba.assign(16 * 16 * 4, 200);
    const auto now = fs::file_time_type::clock::now();
    std::string problem;
    {
        const ArtCache filling(cache);
        for (int i = 0; i < 4; ++i) {
            filling.Write("image" + std::to_string(i), image, problem);
            // Times are set by hand, from four hours ago for image0 to one hour ago for image3,
            // because files written moments apart might not be told apart.
            fs::last_write_time(cache / ("image" + std::to_string(i) + ".art"),
                                now - std::chrono::hours(4 - i));
        }
        // Read recently: now the newest of all.
        ASSERT_TRUE(filling.Read("image0", 16, 16, problem));
    }
    const std::uintmax_t each = fs::file_size(cache / "image0.art");
    // Room for two of the four. From the least recent use on, the order is image1, image2, image3,
    // image0, so the first two go.
    const ArtCache trimmed(cache, 2 * each);
    EXPECT_TRUE(trimmed.Read("image0", 16, 16, problem));
    EXPECT_FALSE(trimmed.Read("image1", 16, 16, problem));
    EXPECT_FALSE(trimmed.Read("image2", 16, 16, problem));
    EXPECT_TRUE(trimmed.Read("image3", 16, 16, problem));
    // An entry trimmed away is a plain miss: the read returns nothing and reports no problem.
    EXPECT_TRUE(problem.empty()) << problem;
}

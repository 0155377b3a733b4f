/*
 * Turns SVG documents, or single elements picked by id, into pixel images and checks their bounds,
 * pixels, caching and failures. An empty id stands for the whole document. Much of the checking
 * goes through rasterizedCount, which rises when an image is really drawn and stays put when one
 * comes from memory or disk. Drawing in one go, in a batch and in bands of rows must give
 * identical bytes, so the plain Rasterize call of a separate rasterizer serves as the reference.
 * Failures return nothing, and the captured log shows how often they were reported.
 */
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/log.h"
#include "host/render/render_fixture.h"
#include "host/render/svg_rasterizer.h"
#include "support/temp_folder.h"

using namespace host;

namespace {

// A 100×50 document: a red square "body", a blue circle "head" inside a moved group,
// a stroked "frame", and a half-transparent "glass".
constexpr const char* kDocument =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">
  <rect id="body" x="10" y="10" width="20" height="20" fill="#ff0000"/>
  <g transform="translate(40 0)"><circle id="head" cx="30" cy="25" r="15" fill="#0000ff"/></g>
  <rect id="frame" x="40" y="30" width="10" height="10" fill="none" stroke="#00ff00" stroke-width="4"/>
  <rect id="glass" x="0" y="40" width="10" height="10" fill="#ff0000" fill-opacity="0.5"/>
</svg>)svg";

// Each test gets a new rasterizer, so its counts start from zero and no image is cached yet. The
// folder is declared before the file because members are initialised in that order and the file is
// written into it.
class SvgRasterizerTest : public testing::Test {
protected:
    test::TempFolder folder;
    std::filesystem::path file = folder.WriteFile("parts.svg", kDocument);
    SvgRasterizer rasterizer;
    LogCapture log;
};

// The assertion returns from this helper when there is no value, which keeps the next line from
// reading an empty optional.
void ExpectRect(std::optional<Rect> r, Rect expected) {
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, expected);
}

}  // namespace

TEST_F(SvgRasterizerTest, BoundsAreWhereElementsSitInTheirDocument) {
    ExpectRect(rasterizer.Bounds(file, ""), {0, 0, 100, 50});
    ExpectRect(rasterizer.Bounds(file, "body"), {10, 10, 20, 20});
    // The centre is x 30 + 40 = 70 and the radius 15, so the circle runs from 55 to 85 across and
    // from 10 to 40 down.
    ExpectRect(rasterizer.Bounds(file, "head"), {55, 10, 30, 30});   // through its group's move
    // Half of the 4 px stroke lies outside the shape: 40 - 2 = 38, and 10 + 2 + 2 = 14 wide.
    ExpectRect(rasterizer.Bounds(file, "frame"), {38, 28, 14, 14});  // the stroke counts
}

TEST_F(SvgRasterizerTest, AnElementByIdIsCutOutAtTheAskedSize) {
    const auto body = rasterizer.Rasterize(file, "body", 40, 40);
    ASSERT_TRUE(body);
    ASSERT_EQ(body->width, 40);
    ASSERT_EQ(body->height, 40);
    // The 20×20 square fills its own bounds, so at twice the size even the edge pixels must be
    // pure red, with no margin or blending.
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 40; x += 3)
            ASSERT_TRUE(Near(body->At(x, y), kRed)) << x << "," << y << body->At(x, y);

    const auto head = rasterizer.Rasterize(file, "head", 60, 60);
    ASSERT_TRUE(head);
    EXPECT_TRUE(Near(head->At(30, 30), kBlue));
    // At 60×60 the circle has radius 30 around (30, 30), and the corner pixel is about 41 px away
    // from that centre.
    EXPECT_EQ(head->At(1, 1).a, 0) << "outside the circle is transparent";
    EXPECT_EQ(head->At(1, 1).r, 0) << "and holds no colour";

    const auto whole = rasterizer.Rasterize(file, "", 200, 100);
    ASSERT_TRUE(whole);
    // The document is doubled here, so (40, 40) is the body's centre at (20, 20), (140, 50) is the
    // head's at (70, 25), and (100, 10) falls on empty ground at (50, 5).
    EXPECT_TRUE(Near(whole->At(40, 40), kRed));
    EXPECT_TRUE(Near(whole->At(140, 50), kBlue));
    EXPECT_EQ(whole->At(100, 10).a, 0);
}

TEST_F(SvgRasterizerTest, HalfTransparentArtKeepsItsColourWithStraightAlpha) {
    const auto glass = rasterizer.Rasterize(file, "glass", 10, 10);
    ASSERT_TRUE(glass);
    const Color c = glass->At(5, 5);
    EXPECT_NEAR(c.r, 1, 0.01) << "premultiplied pixels would show half red";
    EXPECT_NEAR(c.g, 0, 0.01);
    EXPECT_NEAR(c.a, 0.5, 0.01);
}

TEST_F(SvgRasterizerTest, ImagesAreCachedPerElementAndSize) {
    const auto first = rasterizer.Rasterize(file, "body", 20, 20);
    EXPECT_EQ(rasterizer.rasterizedCount(), 1);
    EXPECT_EQ(rasterizer.Rasterize(file, "body", 20, 20), first)
        << "same element and size: same image";
    // A scale is turned into a pixel size before the cache is searched, so both ways of asking
    // share one entry. Scale 2.5 below gives 20 × 2.5 = 50 px.
    EXPECT_EQ(rasterizer.RasterizeAtScale(file, "body", 1), first)
        << "scale 1 of 20×20 is the same size";
    EXPECT_EQ(rasterizer.rasterizedCount(), 1);

    const auto larger = rasterizer.RasterizeAtScale(file, "body", 2.5f);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->width, 50);
    rasterizer.Rasterize(file, "head", 20, 20);
    EXPECT_EQ(rasterizer.rasterizedCount(), 3) << "another size or element is drawn anew";

    // Over the budget the least recently used go first; asked again, they are redrawn.
    rasterizer.Rasterize(file, "body", 20, 20);  // now the most recent
    // Room for exactly one 20×20 image at 4 bytes a pixel. The body used just before survives,
    // while the head and the 50×50 body are dropped.
    rasterizer.SetCacheBudget(20 * 20 * 4);
    rasterizer.Rasterize(file, "body", 20, 20);
    EXPECT_EQ(rasterizer.rasterizedCount(), 3);
    rasterizer.Rasterize(file, "head", 20, 20);
    EXPECT_EQ(rasterizer.rasterizedCount(), 4);

    // An image that would take over a quarter of the budget is handed out, never kept: it
    // would only push out the small ones.
    rasterizer.SetCacheBudget(4 * 40 * 40 * 4);
    rasterizer.Rasterize(file, "body", 20, 20);
    // Read after the small image is asked for, so it doesn't matter whether that call had to draw
    // it again.
    const int before = rasterizer.rasterizedCount();
    // A quarter of the budget is 40 × 40 × 4 = 6400 bytes and this image takes 41 × 41 × 4 = 6724,
    // so both calls draw it.
    ASSERT_TRUE(rasterizer.Rasterize(file, "body", 41, 41));
    ASSERT_TRUE(rasterizer.Rasterize(file, "body", 41, 41));
    EXPECT_EQ(rasterizer.rasterizedCount(), before + 2);
    rasterizer.Rasterize(file, "body", 20, 20);
    EXPECT_EQ(rasterizer.rasterizedCount(), before + 2) << "the small one was not pushed out";
}

TEST_F(SvgRasterizerTest, ManyImagesAtOnceMatchOneByOneAndShareTheCache) {
    const auto other = folder.WriteFile(
        "other.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">
        <circle cx="4" cy="4" r="3" fill="#00ff00" opacity="0.5"/></svg>)");
    // The batch mixes a repeated request, an element that doesn't exist and a width of zero with
    // good ones, so that gaps and duplicates can't shift the results.
    const std::vector<SvgRasterizer::Request> requests = {
        {file, "body", 20, 20}, {file, "head", 30, 30}, {file, "", 100, 50},    {other, "", 16, 16},
        {file, "body", 20, 20}, {file, "tail", 10, 10}, {file, "glass", 0, 10}, {other, "", 9, 7},
    };
    const auto images = rasterizer.RasterizeMany(requests, 4);
    ASSERT_EQ(images.size(), requests.size());
    // The reference images come from a rasterizer of its own, so they can't be served from the
    // cache the batch has filled.
    SvgRasterizer alone;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto& r = requests[i];
        const auto expected = alone.Rasterize(r.file, r.elementId, r.width, r.height);
        // Results keep the order of the requests, with a null where a request fails. Comparing
        // nulls first lets the bytes be read only when both images exist.
        ASSERT_EQ(images[i] == nullptr, expected == nullptr) << "request " << i;
        if (expected) {
            EXPECT_EQ(images[i]->rgba, expected->rgba) << "request " << i;
        }
    }
    EXPECT_EQ(images[0], images[4]) << "the same request twice gives one image";
    // Eight requests less one repeat, one missing element and one zero width leave five images to
    // draw.
    EXPECT_EQ(rasterizer.rasterizedCount(), 5);
    EXPECT_EQ(rasterizer.Rasterize(file, "head", 30, 30), images[1]) << "and they are cached";
    EXPECT_EQ(rasterizer.rasterizedCount(), 5);
}

TEST_F(SvgRasterizerTest, ArtDrawnInBandsOfRowsIsTheArtDrawnWhole) {
    // The game's own backdrops (a gradient, curves crossing every band) and the test document.
    const std::filesystem::path world = std::filesystem::path(VONK_ASSETS_DIR) / "world";
    struct Case {
        std::filesystem::path file;
        std::string elementId;
        int width, height, rows;
        int calls;  ///< whole bands of 256 rows a call; small art at once
    };
    // The rows asked for are rounded down to whole bands of 256, but to no less than one band. For
    // 1080 rows, 300 gives one band a call and so five calls; for 1090 rows, 600 gives two bands,
    // 512 rows, and so three calls.
    const Case cases[] = {
        {world / "background/sky.svg", "", 1920, 1080, 300, 5},
        {world / "background/sky.svg", "", 1940, 1090, 600, 3},
        {world / "background/hills_far.svg", "", 1920, 600, 100, 3},
        {world / "background/hills_near.svg", "", 640, 173, 16, 1},
        {file, "head", 61, 59, 1, 1},
    };
    for (const Case& c : cases) {
        SvgRasterizer whole;
        const auto expected = whole.Rasterize(c.file, c.elementId, c.width, c.height);
        ASSERT_TRUE(expected) << c.file;
        std::shared_ptr<const PixelImage> banded;
        int calls = 0;
        // The limit ends the loop if the image never gets finished, and the assertion after it
        // then reports the failure.
        while (!banded && calls < 20) {
            banded = rasterizer.RasterizeRows(c.file, c.elementId, c.width, c.height, c.rows);
            ++calls;
            // A null result means more rows are to come, so the flag must be set exactly as long
            // as no image has been returned.
            EXPECT_EQ(rasterizer.drawingRows(), banded == nullptr);
        }
        ASSERT_TRUE(banded) << c.file;
        EXPECT_EQ(calls, c.calls) << c.file << " " << c.width;
        EXPECT_EQ(banded->rgba, expected->rgba) << c.file << " " << c.width;
    }
}

// Only one image can be in progress at a time. Asking for a different one drops the rows drawn so
// far, so callers must stay with one image until it is complete.
TEST_F(SvgRasterizerTest, ArtInBandsStartsAgainWhenAnotherImageIsAskedForMeanwhile) {
    const auto sky = std::filesystem::path(VONK_ASSETS_DIR) / "world/background/sky.svg";
    EXPECT_FALSE(rasterizer.RasterizeRows(sky, "", 1920, 1080, 256));
    EXPECT_TRUE(rasterizer.drawingRows());
    // Its 40 rows fit in a single band, although only 20 were asked for.
    EXPECT_TRUE(rasterizer.RasterizeRows(file, "body", 40, 40, 20)) << "small art comes whole";
    EXPECT_FALSE(rasterizer.drawingRows()) << "the backdrop's rows are forgotten";
    // Null is also the answer for art that can't be found, and drawingRows tells this apart from
    // an image still being drawn.
    EXPECT_FALSE(rasterizer.RasterizeRows(file, "tail", 40, 40, 20)) << "no such art";
    EXPECT_FALSE(rasterizer.drawingRows());
    // Only the body counts: the abandoned backdrop was never finished and the missing element
    // never drawn.
    EXPECT_EQ(rasterizer.rasterizedCount(), 1);
}

TEST_F(SvgRasterizerTest, ArtDrawnInBandsIsKeptOnDiskAndReadBackWhole) {
    const auto hills = std::filesystem::path(VONK_ASSETS_DIR) / "world/background/hills_far.svg";
    rasterizer.SetDiskCache(folder.Path() / "art-cache");
    // Counting starts at 1 because the call that returns the image ends the loop before the
    // increment. Its 600 rows make three bands, so three calls.
    int calls = 1;
    for (; !rasterizer.RasterizeRows(hills, "", 1920, 600, 256) && calls < 10; ++calls) {
    }
    EXPECT_EQ(calls, 3);
    // A second rasterizer has nothing in memory, so what it returns without drawing must come from
    // the folder the first one filled.
    SvgRasterizer later;
    later.SetDiskCache(folder.Path() / "art-cache");
    // One call is enough here, where drawing the same image took three.
    const auto image = later.RasterizeRows(hills, "", 1920, 600, 256);
    ASSERT_TRUE(image) << "read whole from the disk";
    EXPECT_EQ(later.rasterizedCount(), 0);
    EXPECT_EQ(image->rgba, SvgRasterizer().Rasterize(hills, "", 1920, 600)->rgba);
}

TEST_F(SvgRasterizerTest, MissingArtGivesNothingAndWarnsOnce) {
    const auto missingFile = folder / "nowhere.svg";
    const auto broken = folder.WriteFile("broken.svg", "<svg");
    // The second round repeats the same failures. The missing file is asked for four times through
    // two different methods, yet one warning covers them.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(rasterizer.Bounds(missingFile, ""));
        EXPECT_FALSE(rasterizer.Rasterize(missingFile, "", 10, 10));
        EXPECT_FALSE(rasterizer.Rasterize(broken, "", 10, 10));
        EXPECT_FALSE(rasterizer.Rasterize(file, "tail", 10, 10));
    }
    // The body exists, so the zero width alone makes this fail.
    EXPECT_FALSE(rasterizer.Rasterize(file, "body", 0, 10));
    EXPECT_EQ(log.Count(LogLevel::Warning, "nowhere.svg"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "broken.svg"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no element \"tail\""), 1);
    EXPECT_EQ(rasterizer.rasterizedCount(), 0);
}

// The attribute takes one number for all four sides or four separate ones, divided by spaces or
// commas and in either kind of quotes. Malformed values give no border and a warning, while a
// missing attribute gives no border silently.
TEST_F(SvgRasterizerTest, TheRootsSliceBorderIsReadWithTheDocument) {
    using Border = std::optional<std::array<float, 4>>;
    struct Case {
        // Just the opening tag and what precedes it; the shared body supplies a shape and the
        // closing tag.
        const char* name;
        const char* document;
        Border border;
        bool warns;
    };
    const char* body = R"(<rect width="10" height="10"/></svg>)";
    const Case cases[] = {
        {"four",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" data-slice="1 2 3 4">)",
         std::array<float, 4>{1, 2, 3, 4}, false},
        {"one", R"(<svg width="40" height="20" data-slice=" 8 ">)",
         std::array<float, 4>{8, 8, 8, 8}, false},
        {"commas", "<svg width=\"40\"\n   data-slice='1.5,2, 3 4' height=\"20\">",
         std::array<float, 4>{1.5f, 2, 3, 4}, false},
        {"after a declaration and a comment",
         R"(<?xml version="1.0"?><!-- panel --><svg width="40" height="20" data-slice="5 6 7 8">)",
         std::array<float, 4>{5, 6, 7, 8}, false},
        {"none", R"(<svg width="40" height="20">)", std::nullopt, false},
        {"another attribute", R"(<svg width="40" height="20" my-data-slice="5">)", std::nullopt,
         false},
        {"three numbers", R"(<svg width="40" height="20" data-slice="1 2 3">)", std::nullopt, true},
        {"negative", R"(<svg width="40" height="20" data-slice="4 -1 4 4">)", std::nullopt, true},
        {"words", R"(<svg width="40" height="20" data-slice="4px">)", std::nullopt, true},
    };
    for (const Case& c : cases) {
        // The count below matches the attribute's name and not the file, so warnings from earlier
        // cases must be gone.
        log.Clear();
        const auto path =
            folder.WriteFile(std::string(c.name) + ".svg", std::string(c.document) + body);
        // Reading twice shows that the answer stays the same and that a bad value is reported only
        // the first time.
        for (int i = 0; i < 2; ++i) EXPECT_EQ(rasterizer.SliceBorder(path), c.border) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Warning, "data-slice"), c.warns ? 1 : 0) << c.name;
    }
    const auto child = folder.WriteFile(
        "child.svg",
        R"(<svg width="40" height="20"><g data-slice="4"><rect width="4" height="4"/></g></svg>)");
    EXPECT_EQ(rasterizer.SliceBorder(child), std::nullopt) << "only the root's counts";
    EXPECT_EQ(rasterizer.SliceBorder(folder / "nowhere.svg"), std::nullopt);
}

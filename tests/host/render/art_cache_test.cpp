#include <chrono>
#include <filesystem>
#include <fstream>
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

std::string Document(const char* colour) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)") +
           R"(<rect id="left" width="20" height="20" fill=")" + colour + R"("/>)" +
           R"(<circle id="right" cx="30" cy="10" r="8" fill="#0000ff" fill-opacity="0.5"/></svg>)";
}

class ArtCacheTest : public testing::Test {
protected:
    std::vector<fs::path> CachedFiles() const {
        std::vector<fs::path> files;
        for (const auto& item : fs::directory_iterator(cache)) files.push_back(item.path());
        return files;
    }

    test::TempFolder folder;
    fs::path art = folder.WriteFile("art.svg", Document("#ff0000"));
    fs::path cache = folder.Path() / "art-cache";
    LogCapture log;
};

}  // namespace

TEST_F(ArtCacheTest, ALaterRunReadsTheSamePixelsInsteadOfDrawing) {
    std::vector<PixelImage> drawn;
    {
        SvgRasterizer earlier;
        earlier.SetDiskCache(cache);
        for (const char* id : {"", "left", "right"})
            drawn.push_back(*earlier.Rasterize(art, id, 37, 23));
        EXPECT_EQ(earlier.rasterizedCount(), 3);
    }
    EXPECT_EQ(CachedFiles().size(), 3u);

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
    }
    later.Rasterize(art, "left", 38, 23);
    EXPECT_EQ(later.rasterizedCount(), 1) << "another size is drawn";
    EXPECT_TRUE(log.Lines().empty());

    // A backdrop-size image is drawn every time and never written.
    const auto files = CachedFiles().size();
    later.Rasterize(art, "", 1024, 256);
    EXPECT_EQ(CachedFiles().size(), files);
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
        EXPECT_EQ(fs::file_size(file), whole) << "drawn again and kept whole";
    }
}

TEST_F(ArtCacheTest, WithoutAWritableFolderArtIsStillDrawn) {
    SvgRasterizer rasterizer;
    rasterizer.SetDiskCache(folder.UnwritablePath());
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
            fs::last_write_time(cache / ("image" + std::to_string(i) + ".art"),
                                now - std::chrono::hours(4 - i));
        }
        // Read recently: now the newest of all.
        ASSERT_TRUE(filling.Read("image0", 16, 16, problem));
    }
    const std::uintmax_t each = fs::file_size(cache / "image0.art");
    const ArtCache trimmed(cache, 2 * each);
    EXPECT_TRUE(trimmed.Read("image0", 16, 16, problem));
    EXPECT_FALSE(trimmed.Read("image1", 16, 16, problem));
    EXPECT_FALSE(trimmed.Read("image2", 16, 16, problem));
    EXPECT_TRUE(trimmed.Read("image3", 16, 16, problem));
    EXPECT_TRUE(problem.empty()) << problem;
}

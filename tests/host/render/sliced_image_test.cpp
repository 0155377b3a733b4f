#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/render/render_fixture.h"
#include "host/render/sprite_art.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

using namespace host;

namespace {

// 100×60 art sliced 20 16 24 12 (left top right bottom): a blue rounded body, a yellow
// band along the top and a green one down the left (both crossing their corners), a red
// dot in the top-left corner and a white one in the bottom-right.
constexpr const char* kPlate =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" data-slice="20 16 24 12">
  <rect id="body" width="100" height="60" rx="12" fill="#3060c0"/>
  <rect y="4" width="100" height="4" fill="#ffd000"/>
  <rect x="3" width="3" height="60" fill="#20c040"/>
  <circle cx="9" cy="10" r="5" fill="#ff0000"/>
  <circle cx="91" cy="53" r="4" fill="#ffffff"/>
</svg>)";
constexpr float kLeft = 20, kTop = 16, kRight = 24, kBottom = 12;

/// The art's pixel as drawn over the black background.
Color OverBlack(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, 1}; }

class SlicedImageTest : public RenderTest {
protected:
    /// A sliced image of the plate whose top-left corner is at topLeft reference units from
    /// the screen's top-left, under parent or else a new canvas over the whole screen.
    Image* MakePlate(Vector2 topLeft, Vector2 size, GameObject* parent = nullptr) {
        if (!parent) {
            canvas = CreateGameObject("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<RectTransform>()->Stretch();
            parent = canvas;
        }
        GameObject* o = CreateGameObject("Plate", parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
        rect->anchoredPosition = {topLeft.x, -topLeft.y};
        rect->sizeDelta = size;
        auto* image = o->AddComponent<Image>();
        image->sprite = plate;
        image->type = Image::Type::Sliced;
        return image;
    }

    std::shared_ptr<Sprite> plate = SvgSprite("plate", kPlate);
    GameObject* canvas = nullptr;
};

/// Where a sliced image landed: its pixel rectangle and the art at the scale its corners
/// were drawn at, with their sizes.
struct Drawn {
    int left, top, width, height;
    std::shared_ptr<const PixelImage> art;
    int cornerLeft, cornerTop, cornerRight, cornerBottom;
};

/// Every pixel of the four corners is the art's own; returns how many differ.
int CornerMismatches(const PixelImage& frame, const Drawn& d, std::string& first) {
    const PixelImage& art = *d.art;
    struct Block {
        int frameX, frameY, artX, artY, w, h;
    };
    const Block blocks[] = {
        {d.left, d.top, 0, 0, d.cornerLeft, d.cornerTop},
        {d.left + d.width - d.cornerRight, d.top, art.width - d.cornerRight, 0, d.cornerRight,
         d.cornerTop},
        {d.left, d.top + d.height - d.cornerBottom, 0, art.height - d.cornerBottom, d.cornerLeft,
         d.cornerBottom},
        {d.left + d.width - d.cornerRight, d.top + d.height - d.cornerBottom,
         art.width - d.cornerRight, art.height - d.cornerBottom, d.cornerRight, d.cornerBottom},
    };
    int mismatches = 0;
    for (const Block& b : blocks) {
        for (int y = 0; y < b.h; ++y) {
            for (int x = 0; x < b.w; ++x) {
                const Color seen = frame.At(b.frameX + x, b.frameY + y);
                const Color expected = OverBlack(art.At(b.artX + x, b.artY + y));
                if (Near(seen, expected)) continue;
                if (mismatches++ == 0) {
                    std::ostringstream out;
                    out << "frame " << b.frameX + x << "," << b.frameY + y << " is " << seen
                        << ", art " << b.artX + x << "," << b.artY + y << " is " << expected;
                    first = out.str();
                }
            }
        }
    }
    return mismatches;
}

}  // namespace

TEST(SliceComposition, CornersAreCopiedAndTheRestStretchesAlongItsSide) {
    // Each art pixel holds its own column in red and its row in green, so the composed
    // image tells which art pixel each of its pixels came from.
    auto art = [](int w, int h) {
        PixelImage image;
        image.width = w;
        image.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(x),
                                                     static_cast<std::uint8_t>(y), 0, 255});
        return image;
    };
    struct Case {
        const char* name;
        int source, sourceNear, sourceFar;  // art pixels along the axis, its borders
        int size, near, far;                // the same in the composed image
        std::vector<int> expected;          // the art pixel each composed one shows
    };
    const Case cases[] = {
        {"stretched centre", 6, 2, 1, 10, 2, 1, {0, 1, 2, 2, 3, 3, 3, 4, 4, 5}},
        {"squeezed centre", 8, 2, 2, 6, 2, 2, {0, 1, 3, 5, 6, 7}},
        {"no centre left", 6, 2, 1, 3, 2, 1, {0, 1, 5}},
        {"art that is all border", 4, 2, 2, 7, 2, 2, {0, 1, 2, 2, 2, 2, 3}},
        {"resampled corners (PNG art)", 6, 2, 2, 8, 4, 1, {0, 0, 1, 1, 2, 3, 3, 5}},
    };
    for (const Case& c : cases) {
        // The same case across and down: the axes are planned alike.
        SliceLayout layout;
        layout.width = c.size;
        layout.height = c.size;
        layout.sourceWidth = c.source;
        layout.sourceHeight = c.source;
        layout.border = {c.near, c.near, c.far, c.far};
        layout.sourceBorder = {c.sourceNear, c.sourceNear, c.sourceFar, c.sourceFar};
        const PixelImage composed = ComposeSliced(art(c.source, c.source), layout);
        ASSERT_EQ(composed.width, c.size) << c.name;
        ASSERT_EQ(composed.height, c.size) << c.name;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                const std::uint8_t* p =
                    &composed.rgba[(static_cast<std::size_t>(y) * c.size + x) * 4];
                ASSERT_EQ(int{p[0]}, c.expected[x]) << c.name << " column " << x << " row " << y;
                ASSERT_EQ(int{p[1]}, c.expected[y]) << c.name << " row " << y << " column " << x;
            }
        }
    }
}

TEST_F(SlicedImageTest, CornersAreTheArtsOwnAtTheCanvasScaleWhateverTheRect) {
    struct Case {
        int screenW, screenH;
        Vector2 size;  // reference units
    };
    const Case cases[] = {
        {1920, 1080, {300, 200}},  // larger both ways
        {1920, 1080, {100, 60}},   // the art's own size
        {2400, 1080, {420, 90}},   // long and low
        {1280, 720, {300, 120}},   // a smaller canvas scale
        {1280, 720, {64, 44}},     // just over the borders
        // Smaller than the two borders: the art at the scale where they fill the rect.
        {1920, 1080, {30, 20}},
        {1920, 1080, {30, 200}},
        {1280, 720, {1, 1}},
    };
    for (const Case& c : cases) {
        Open(c.screenW, c.screenH);
        const float scale = std::min(c.screenW / 1920.0f, c.screenH / 1080.0f);
        MakePlate({120, 120}, c.size);
        const PixelImage frame = Draw();
        const std::string label = std::to_string(c.screenW) + "x" + std::to_string(c.screenH) +
                                  " rect " + std::to_string(static_cast<int>(c.size.x)) + "x" +
                                  std::to_string(static_cast<int>(c.size.y));

        Drawn d;
        d.left = d.top = static_cast<int>(std::lround(120 * scale));
        d.width = static_cast<int>(std::lround(c.size.x * scale));
        d.height = static_cast<int>(std::lround(c.size.y * scale));
        const float sx = std::min(scale, d.width / (kLeft + kRight));
        const float sy = std::min(scale, d.height / (kTop + kBottom));
        d.art = SvgRasterizer::Shared().Rasterize(plate->file, "",
                                                  static_cast<int>(std::lround(100 * sx)),
                                                  static_cast<int>(std::lround(60 * sy)));
        ASSERT_TRUE(d.art);
        d.cornerLeft = static_cast<int>(std::lround(kLeft * sx));
        d.cornerTop = static_cast<int>(std::lround(kTop * sy));
        d.cornerRight =
            std::min(static_cast<int>(std::lround(kRight * sx)), d.width - d.cornerLeft);
        d.cornerBottom =
            std::min(static_cast<int>(std::lround(kBottom * sy)), d.height - d.cornerTop);

        std::string first;
        EXPECT_EQ(CornerMismatches(frame, d, first), 0) << label << ": " << first;

        // Nothing lands outside the rect (looked for in a margin around it).
        int outside = 0;
        for (int y = d.top - 16; y < d.top + d.height + 16; ++y) {
            for (int x = d.left - 16; x < d.left + d.width + 16; ++x) {
                const bool inside =
                    x >= d.left && x < d.left + d.width && y >= d.top && y < d.top + d.height;
                if (!inside && !Near(frame.At(x, y), kBlack)) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << label << ": pixels drawn outside the rect";

        const int centreW = d.width - d.cornerLeft - d.cornerRight;
        const int centreH = d.height - d.cornerTop - d.cornerBottom;
        if (centreW > 2 && centreH > 2) {
            // The edges stretch along their side only: the top edge keeps the art's rows,
            // the left edge its columns, all along; the centre is the body's colour.
            const PixelImage& art = *d.art;
            for (int x : {0, centreW / 2, centreW - 1}) {
                for (int y = 0; y < d.cornerTop; ++y) {
                    EXPECT_TRUE(Near(frame.At(d.left + d.cornerLeft + x, d.top + y),
                                     OverBlack(art.At(art.width / 2, y))))
                        << label << " top edge, column " << x << " row " << y;
                }
            }
            for (int y : {0, centreH / 2, centreH - 1}) {
                for (int x = 0; x < d.cornerLeft; ++x) {
                    EXPECT_TRUE(Near(frame.At(d.left + x, d.top + d.cornerTop + y),
                                     OverBlack(art.At(x, art.height / 2))))
                        << label << " left edge, row " << y << " column " << x;
                }
            }
            EXPECT_TRUE(Near(frame.At(d.left + d.width / 2, d.top + d.height / 2),
                             OverBlack(art.At(art.width / 2, art.height / 2))))
                << label << " centre";
        }
        DestroyNow(canvas);
    }
}

TEST_F(SlicedImageTest, AParentsScaleTweenReusesTheComposedArtAndSettlesCrisp) {
    canvas = CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    GameObject* popup = CreateGameObject("Popup", canvas);
    popup->AddComponent<RectTransform>()->Stretch();  // zooms about the screen's centre
    MakePlate({600, 300}, {600, 300}, popup);

    SvgRasterizer& art = SvgRasterizer::Shared();
    SpriteTextures& textures = system->textures();
    popup->transform.localScale = {0.9f, 0.9f, 1};
    Draw();
    const int rasterizedAtStart = art.rasterizedCount();
    const int texturesAtStart = textures.count();
    for (int i = 1; i <= 30; ++i) {
        const float scale = 0.9f + 0.003f * i;  // a popup opening, up to 0.99
        popup->transform.localScale = {scale, scale, 1};
        system->DrawFrame();
    }
    EXPECT_LE(art.rasterizedCount() - rasterizedAtStart, 2)
        << "a changing scale must not rasterize every frame";
    EXPECT_LE(textures.count() - texturesAtStart, 2) << "nor compose every frame";

    popup->transform.localScale = {1, 1, 1};  // opened
    const int rasterizedOpen = art.rasterizedCount();
    for (int i = 0; i < 12; ++i) system->DrawFrame();
    EXPECT_LE(art.rasterizedCount() - rasterizedOpen, 1);

    // The settled panel is the art's own at scale 1: corners exact, 600×300 at (600, 300).
    const PixelImage frame = Draw();
    Drawn d{600, 300, 600, 300, art.Rasterize(plate->file, "", 100, 60), 20, 16, 24, 12};
    std::string first;
    EXPECT_EQ(CornerMismatches(frame, d, first), 0) << first;
}

TEST_F(SlicedImageTest, ASpritesOwnBorderOverridesItsArtsAndElementsHaveNone) {
    EXPECT_EQ(SpriteSliceBorder(*plate), (SpriteBorder{20, 16, 24, 12}));
    const auto plain = SvgSprite(
        "plain",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)");
    EXPECT_FALSE(SpriteSliceBorder(*plain));
    EXPECT_FALSE(PlanSlices(*plain, 50, 50, {1, 1})) << "no border: drawn as a simple image";
    plain->border = SpriteBorder{2, 3, 4, 5};
    EXPECT_EQ(SpriteSliceBorder(*plain), (SpriteBorder{2, 3, 4, 5}));
    const auto part = SvgSprite("plate_body", kPlate, "body");
    EXPECT_FALSE(SpriteSliceBorder(*part)) << "the document's border is not an element's";
}

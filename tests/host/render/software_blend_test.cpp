// The CPU drawing paths of the software renderer: rotated art skips its empty margins
// without changing a pixel and draws the same four pixels at a time, art of few colours held as
// spans draws exactly as its words, and a clear put off for a covering backdrop never leaves an old
// frame behind.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/render/sdl/software_blend.h"
#include "render_fixture.h"

namespace {

using host::Color;
using host::PixelImage;
using host::SoftwareImage;
using host::Vector2;

/// A w×h image, every pixel transparent.
PixelImage Transparent(int w, int h) {
    PixelImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    return image;
}

/// A w×h transparent image with a block of varied, partly transparent colours at (x, y).
PixelImage Block(int w, int h, int x, int y, int size) {
    PixelImage image = Transparent(w, h);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            std::uint8_t* p = &image.rgba[((y + row) * w + x + column) * 4];
            p[0] = static_cast<std::uint8_t>(40 + column * 20);
            p[1] = static_cast<std::uint8_t>(200 - row * 15);
            p[2] = 90;
            p[3] = static_cast<std::uint8_t>(row == 0 || column == 0 ? 128 : 255);
        }
    return image;
}

/// A w×h image of one opaque colour.
PixelImage Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    PixelImage image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r;
        image.rgba[i + 1] = g;
        image.rgba[i + 2] = b;
        image.rgba[i + 3] = 255;
    }
    return image;
}

struct Surface {
    Surface() : surface(SDL_CreateRGBSurfaceWithFormat(0, 160, 160, 32, SDL_PIXELFORMAT_RGB888)) {
        SDL_FillRect(surface, nullptr, 0x203040);
    }
    ~Surface() { SDL_FreeSurface(surface); }
    std::uint32_t At(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
    SDL_Surface* surface;
};

TEST(SoftwareBlendTest, RotatedArtSkipsItsEmptyMarginsWithoutChangingAPixel) {
    // A 12-pixel block in the corner of a 64×48 canvas, drawn once knowing where the block
    // is and once as if the whole canvas were painted: the two frames must be identical.
    const SoftwareImage framed = SoftwareImage::From(Block(64, 48, 44, 6, 12));
    EXPECT_EQ(framed.paintedLeft, 44);
    EXPECT_EQ(framed.paintedRight, 56);
    EXPECT_EQ(framed.paintedTop, 6);
    EXPECT_EQ(framed.paintedBottom, 18);
    SoftwareImage whole = framed;
    whole.paintedLeft = whole.paintedTop = 0;
    whole.paintedRight = whole.width;
    whole.paintedBottom = whole.height;
    struct Case {
        float degrees;
        bool flipX, flipY;
        float scale;
    };
    for (const Case c :
         {Case{30, false, false, 1}, Case{-75, true, false, 1.5f}, Case{140, false, true, 2.3f},
          Case{200, true, true, 0.75f}, Case{90, false, false, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.degrees << "° flip " << c.flipX << c.flipY);
        Surface a, b;
        for (auto [surface, image] : {std::pair<Surface*, const SoftwareImage*>{&a, &framed},
                                      std::pair<Surface*, const SoftwareImage*>{&b, &whole}})
            host::software_blend::DrawTransformed(
                surface->surface, host::software_blend::Clip::All(surface->surface), *image,
                {70.3f, 81.6f}, {64 * c.scale, 48 * c.scale}, c.degrees, c.flipX, c.flipY, 1,
                {1, 1, 1, 1});
        int painted = 0, differing = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x) {
                if (b.At(x, y) != 0x203040) ++painted;
                if (a.At(x, y) != b.At(x, y)) ++differing;
            }
        EXPECT_GT(painted, 20);
        EXPECT_EQ(differing, 0);
    }
}

// Fully opaque runs of a row are copied, transparent gaps skipped and opaque art is
// resampled without blending: shortcuts that must give exactly the pixels of blending every
// pixel.
TEST(SoftwareBlendTest, OpaqueShortcutsDrawExactlyWhatBlendingDoes) {
    PixelImage art = Block(64, 48, 4, 6, 40);
    auto setAlpha = [&art](int fromX, int toX, int fromY, int toY, std::uint8_t a) {
        for (int y = fromY; y < toY; ++y)
            for (int x = fromX; x < toX; ++x) art.rgba[(y * 64 + x) * 4 + 3] = a;
    };
    setAlpha(15, 16, 20, 30, 90);  // a seam in some rows
    setAlpha(24, 32, 30, 36, 0);   // a gap wide enough to skip
    setAlpha(40, 43, 36, 38, 0);   // one too narrow to be worth it
    const SoftwareImage fast = SoftwareImage::From(art);
    EXPECT_EQ(fast.solidStart[10], 5);
    EXPECT_EQ(fast.solidEnd[10], 44);
    EXPECT_EQ(fast.solidStart[25], 16) << "the longer of the two runs either side of the seam";
    using Run = SoftwareImage::Run;
    auto runsOf = [&fast](int y) {
        return std::vector<Run>(fast.runs.begin() + fast.runsBegin[y],
                                fast.runs.begin() + fast.runsEnd[y]);
    };
    EXPECT_EQ(runsOf(10), (std::vector<Run>{{4, 5, false}, {5, 44, true}}));
    EXPECT_EQ(runsOf(25), (std::vector<Run>{{4, 16, false}, {16, 44, true}}))
        << "an opaque stretch too short to copy blends with the edge beside it";
    EXPECT_EQ(runsOf(32), (std::vector<Run>{{4, 5, false}, {5, 24, true}, {32, 44, false}}));
    EXPECT_EQ(runsOf(37), (std::vector<Run>{{4, 5, false}, {5, 40, true}, {43, 44, false}}));
    EXPECT_EQ(runsOf(2), std::vector<Run>{}) << "above the block";
    // The same picture blending every pixel of every row.
    SoftwareImage blended = fast;
    blended.runs.assign(1, Run{0, 64, false});
    std::fill(blended.runsBegin.begin(), blended.runsBegin.end(), 0);
    std::fill(blended.runsEnd.begin(), blended.runsEnd.end(), 1);
    struct Case {
        bool flipX, flipY;
        float opacity;
        int columns;
        host::software_blend::Clip clip;
    };
    const host::software_blend::Clip all{0, 0, 160, 160};
    for (const Case c :
         {Case{false, false, 1, 64, all}, Case{true, false, 1, 64, all},
          Case{false, true, 1, 50, all}, Case{true, true, 1, 30, all},
          Case{false, false, 0.6f, 64, all}, Case{true, true, 0.6f, 40, all},
          Case{false, false, 1, 64, {20, 0, 17, 160}}, Case{true, false, 1, 64, {31, 10, 9, 30}}}) {
        SCOPED_TRACE(testing::Message() << "flip " << c.flipX << c.flipY << " columns " << c.columns
                                        << " clip x " << c.clip.x);
        Surface a, b;
        host::software_blend::DrawImage(a.surface, c.clip, 13, 21, fast, c.columns, c.flipX,
                                        c.flipY, c.opacity);
        host::software_blend::DrawImage(b.surface, c.clip, 13, 21, blended, c.columns, c.flipX,
                                        c.flipY, c.opacity);
        // The colours: an XRGB target's fourth byte shows nowhere (and the renderer's own
        // pixels are all opaque, blended or not).
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x)
                ASSERT_EQ(a.At(x, y) & 0xFFFFFF, b.At(x, y) & 0xFFFFFF) << x << "," << y;
    }
    // Scaled: a solid picture drawn as opaque and as if it had see-through pixels.
    const SoftwareImage solid = SoftwareImage::From(Block(40, 40, 0, 0, 40));
    SoftwareImage seeThrough = solid;
    seeThrough.opaque = false;
    ASSERT_FALSE(solid.opaque) << "Block's edge is half transparent";
    PixelImage full = Block(40, 40, 0, 0, 40);
    for (std::size_t i = 3; i < full.rgba.size(); i += 4) full.rgba[i] = 255;
    const SoftwareImage opaque = SoftwareImage::From(full);
    ASSERT_TRUE(opaque.opaque);
    SoftwareImage asIfNot = opaque;
    asIfNot.opaque = false;
    for (const Vector2 size : {Vector2{52.5f, 47}, Vector2{31, 29.5f}, Vector2{90, 20}}) {
        Surface a, b;
        host::software_blend::DrawTransformed(a.surface, all, opaque, {70.3f, 66.6f}, size, 0,
                                              false, true, 1, {1, 1, 1, 1});
        host::software_blend::DrawTransformed(b.surface, all, asIfNot, {70.3f, 66.6f}, size, 0,
                                              false, true, 1, {1, 1, 1, 1});
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
    }
}

TEST(SoftwareBlendTest, NothingPaintedDrawsNothingAtAnyAngle) {
    const SoftwareImage empty = SoftwareImage::From(Block(16, 16, 0, 0, 0));
    Surface s;
    host::software_blend::DrawTransformed(s.surface, host::software_blend::Clip::All(s.surface),
                                          empty, {80, 80}, {64, 64}, 33, false, false, 1,
                                          {1, 1, 1, 1});
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) ASSERT_EQ(s.At(x, y), 0x203040u) << x << "," << y;
}

// Turned art is drawn four pixels at a time where the processor allows: each pixel must be
// exactly what the one-at-a-time loop gives, at any angle, size, mirroring, tint and clip, over
// a background of varied colours, with art whose texels are empty, half and fully opaque.
TEST(SoftwareBlendTest, TurnedArtDrawsTheSamePixelsFourAtATime) {
    using host::software_blend::Clip;
    struct Restore {
        ~Restore() { host::software_blend::SetWideVectors(true); }
    } restore;
    if (!host::software_blend::SetWideVectors(true)) GTEST_SKIP() << "no wide vectors here";
    // Premultiplied-valid art of many colours: an empty margin, a block of varied alpha and
    // a fully opaque stripe.
    PixelImage art = Block(45, 37, 6, 4, 28);
    for (int y = 30; y < 34; ++y)
        for (int x = 0; x < 45; ++x) {
            std::uint8_t* p = &art.rgba[(y * 45 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 5);
            p[1] = 17;
            p[2] = static_cast<std::uint8_t>(255 - x * 3);
            p[3] = static_cast<std::uint8_t>(x % 3 == 0 ? 255 : 60 + x * 4);
        }
    const SoftwareImage image = SoftwareImage::From(art);
    const SoftwareImage dot = SoftwareImage::From(Block(1, 1, 0, 0, 1));
    const SoftwareImage strip = SoftwareImage::From(Block(3, 40, 0, 0, 3));
    struct Case {
        const SoftwareImage* image;
        float degrees;
        Vector2 size;
        bool flipX, flipY;
        Color tint;
        Clip clip;
    };
    const Clip all{0, 0, 160, 160};
    const Color plain{1, 1, 1, 1};
    for (const Case c : {
             Case{&image, 30, {45, 37}, false, false, plain, all},
             Case{&image, -75, {90, 51}, true, false, plain, all},
             Case{&image, 140, {20, 33}, false, true, {0.9f, 0.4f, 0.2f, 1}, all},
             Case{&image, 200, {61, 70}, true, true, {1, 1, 1, 0.45f}, all},
             Case{&image, 90, {45, 37}, false, false, {0.3f, 0.8f, 1, 0.7f}, all},
             Case{&image, 0.5f, {47, 36}, false, false, plain, all},
             Case{&image, 12, {130, 110}, false, false, plain, {37, 20, 3, 120}},
             Case{&image, -33, {70, 60}, true, false, plain, {50, 75, 66, 7}},
             Case{&dot, 45, {9, 9}, false, false, plain, all},
             Case{&strip, 71, {6, 120}, false, true, {0.5f, 1, 0.5f, 1}, all},
         }) {
        SCOPED_TRACE(testing::Message()
                     << c.degrees << "° " << c.size.x << "×" << c.size.y << " flip " << c.flipX
                     << c.flipY << " clip " << c.clip.x << "," << c.clip.y << " " << c.clip.width
                     << "×" << c.clip.height);
        Surface wide, plainLoops;
        for (Surface* s : {&wide, &plainLoops})
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 160; ++x)
                    static_cast<std::uint32_t*>(s->surface->pixels)[y * s->surface->pitch / 4 + x] =
                        static_cast<std::uint32_t>((x * 7) << 16 | (y * 3) << 8 | ((x + y) & 0xFF));
        host::software_blend::SetWideVectors(true);
        host::software_blend::DrawTransformed(wide.surface, c.clip, *c.image, {80.4f, 79.7f},
                                              c.size, c.degrees, c.flipX, c.flipY, 1, c.tint);
        host::software_blend::SetWideVectors(false);
        host::software_blend::DrawTransformed(plainLoops.surface, c.clip, *c.image, {80.4f, 79.7f},
                                              c.size, c.degrees, c.flipX, c.flipY, 1, c.tint);
        int changed = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 160; ++x) {
                ASSERT_EQ(wide.At(x, y), plainLoops.At(x, y)) << x << "," << y;
                changed += wide.At(x, y) != static_cast<std::uint32_t>(
                                                (x * 7) << 16 | (y * 3) << 8 | ((x + y) & 0xFF));
            }
        EXPECT_GT(changed, 0);
    }
}

/// Art of few colours, as backdrops are: an opaque vertical gradient in bands of equal rows
/// with a cloud (when `sky`), else hills over clear sky: a jagged ridge with half-transparent
/// pixels along it and a transparent gap.
PixelImage FewColours(int w, int h, bool sky) {
    PixelImage image = Transparent(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            const auto band = static_cast<std::uint8_t>(y / 3 * 2);
            if (sky) {
                const bool cloud = x >= 30 && x < 90 && y >= 20 && y < 40;
                const bool rim = cloud && (x == 30 || x == 89 || y == 20 || y == 39);
                p[0] = cloud ? (rim ? 200 : 250) : band;
                p[1] = cloud ? 250 : static_cast<std::uint8_t>(100 + band / 2);
                p[2] = 240;
                p[3] = 255;
                continue;
            }
            const int ridge = h / 2 + (x % 40 < 20 ? x % 20 : 20 - x % 20);
            if (y < ridge || (x >= 100 && x < 115)) continue;
            p[0] = 30;
            p[1] = static_cast<std::uint8_t>(120 + band / 3);
            p[2] = 40;
            p[3] = y == ridge ? 128 : 255;
        }
    return image;
}

// Backdrops are held as spans of one colour instead of words: every way of drawing them
// gives exactly the pixels their words give, and they take a small part of the bytes.
TEST(SoftwareBlendTest, ArtOfFewColoursHeldAsSpansDrawsExactlyAsItsWords) {
    using host::software_blend::Clip;
    for (const bool sky : {true, false}) {
        SCOPED_TRACE(sky ? "sky" : "hills");
        const PixelImage art = FewColours(150, 120, sky);
        const SoftwareImage spanned = SoftwareImage::From(art, 0);
        const SoftwareImage words = SoftwareImage::From(art, SIZE_MAX);
        ASSERT_TRUE(spanned.spanned());
        ASSERT_FALSE(words.spanned());
        EXPECT_EQ(spanned.opaque, sky);
        EXPECT_LT(spanned.spans.size() * sizeof(SoftwareImage::Span), words.argb.size());
        struct Case {
            int x, y;
            bool flipX, flipY;
            float opacity;
            int columns;
            Clip clip;
        };
        const Clip all{0, 0, 160, 160};
        for (const Case c :
             {Case{5, 20, false, false, 1, 150, all}, Case{-37, -11, false, false, 1, 150, all},
              Case{30, 45, true, false, 1, 150, all},
              Case{12, 3, false, true, 1, 150, {41, 7, 63, 90}},
              Case{20, 30, true, true, 0.55f, 150, all}, Case{8, 16, false, false, 1, 70, all},
              Case{-20, 25, true, false, 1, 90, {3, 30, 100, 40}},
              Case{14, 9, false, false, 0.3f, 111, {60, 0, 45, 160}}}) {
            SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y << " flip " << c.flipX
                                            << c.flipY << " opacity " << c.opacity);
            Surface a, b;
            host::software_blend::DrawImage(a.surface, c.clip, c.x, c.y, spanned, c.columns,
                                            c.flipX, c.flipY, c.opacity);
            host::software_blend::DrawImage(b.surface, c.clip, c.x, c.y, words, c.columns, c.flipX,
                                            c.flipY, c.opacity);
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 160; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
        }
        EXPECT_EQ(spanned.ToStraight().rgba, words.ToStraight().rgba);
        // Seen scaled or turned, the spans become the words again.
        SoftwareImage expanded = spanned;
        expanded.Expand();
        EXPECT_FALSE(expanded.spanned());
        EXPECT_EQ(expanded.argb, words.argb);
        EXPECT_EQ(expanded.rowStart, words.rowStart);
    }
    // Art of many colours gains nothing from spans and keeps its words.
    EXPECT_FALSE(SoftwareImage::From(Block(64, 48, 0, 0, 48), 0).spanned());
}

class DeferredClearTest : public RenderTest {
protected:
    /// A frame cleared to the colour, then showing the image at (x, y) at its own size.
    PixelImage Frame(Color clear, const PixelImage& image, float x, float y) {
        const host::TextureId texture = renderer->CreateTexture(image);
        renderer->Clear(clear);
        host::TextureDraw draw;
        draw.texture = texture;
        draw.destination = {x, y, static_cast<float>(image.width),
                            static_cast<float>(image.height)};
        renderer->DrawTexture(draw);
        renderer->EndFrame();
        PixelImage frame = renderer->ReadPixels();
        renderer->DestroyTexture(texture);
        return frame;
    }
};

TEST_F(DeferredClearTest, ACoveringBackdropReplacesTheClearAndAnythingLessStillClears) {
    Open(64, 48);
    // A backdrop over the whole output: the frame is the backdrop.
    PixelImage frame = Frame(kBlue, Solid(64, 48, 255, 0, 0), 0, 0);
    EXPECT_TRUE(Near(frame.At(0, 0), kRed));
    EXPECT_TRUE(Near(frame.At(63, 47), kRed));
    // One pixel short of covering (or a backdrop with holes): the last frame must not
    // show through what it leaves.
    frame = Frame(kBlue, Solid(64, 48, 0, 255, 0), 1, 0);
    EXPECT_TRUE(Near(frame.At(0, 20), kBlue));
    EXPECT_TRUE(Near(frame.At(1, 20), kGreen));
    frame = Frame(kBlack, Block(64, 48, 10, 10, 12), 0, 0);
    EXPECT_TRUE(Near(frame.At(0, 0), kBlack));
    EXPECT_TRUE(Near(frame.At(63, 47), kBlack));
    // A frame that draws nothing at all is still cleared.
    renderer->Clear(kGreen);
    renderer->EndFrame();
    EXPECT_TRUE(Near(renderer->ReadPixels().At(30, 30), kGreen));
}

}  // namespace

namespace {

/// Frames drawn by one renderer that keeps its last frame, checked against the same frames
/// drawn whole by a fresh renderer: redrawing only what changed must never show anything else.
class IncrementalFramesTest : public RenderTest {
protected:
    struct Piece {
        int image;  // index into images
        host::Rect at;
        float degrees = 0;
        float alpha = 1;
        bool flipX = false;
    };
    struct Frame {
        std::vector<Piece> pieces;
        host::Rect shade;  // a translucent rectangle over the pieces
        std::string label;
        bool dim = false;          // a translucent fill over the whole target, then
        std::vector<Piece> popup;  // pieces over it
    };

    void SetUp() override {
        RenderTest::SetUp();
        Open(200, 150);
        images = {Solid(200, 150, 90, 160, 230), Block(24, 24, 0, 0, 24), Block(40, 30, 10, 4, 16),
                  Block(16, 16, 2, 2, 12), Block(110, 50, 0, 0, 50)};
    }
    static void DrawOn(host::SdlRenderer& target, const std::vector<host::TextureId>& textures,
                       const Frame& frame) {
        auto place = [&](const Piece& p) {
            host::TextureDraw draw;
            draw.texture = textures[p.image];
            draw.destination = p.at;
            draw.rotationDegrees = p.degrees;
            draw.color.a = p.alpha;
            draw.flipX = p.flipX;
            target.DrawTexture(draw);
        };
        target.Clear({0.1f, 0.1f, 0.1f, 1});
        for (const Piece& p : frame.pieces) place(p);
        if (frame.shade.width > 0) target.FillRect(frame.shade, {0, 0, 0, 0.4f});
        if (!frame.label.empty()) {
            host::TextDraw text;
            text.text = frame.label;
            text.box = {20, 100, 160, 40};
            text.pixelSize = 24;
            target.DrawText(text);
        }
        if (frame.dim) target.FillRect({-5, -5, 210, 160}, {0, 0, 0, 0.62f});
        for (const Piece& p : frame.popup) place(p);
        target.EndFrame();
    }
    /// A backdrop and a sprite under a dim, and a panel over it.
    static Frame PopupOverScene() {
        Frame frame;
        frame.pieces = std::vector<Piece>{{0, {0, 0, 200, 150}}, {1, {10, 40, 24, 24}}};
        frame.dim = true;
        frame.popup = std::vector<Piece>{{4, {40, 50, 110, 50}}};
        return frame;
    }
    std::vector<host::TextureId> Textures(host::SdlRenderer& target) {
        std::vector<host::TextureId> ids;
        for (const PixelImage& image : images) ids.push_back(target.CreateTexture(image));
        return ids;
    }
    /// The frame drawn whole on a new target: what a frame drawn over the last must equal.
    std::vector<std::uint8_t> WholeRedraw(const Frame& frame) {
        auto fresh = host::SdlRenderer::Offscreen(200, 150);
        fresh->SetFont(std::string(VONK_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf");
        DrawOn(*fresh, Textures(*fresh), frame);
        return fresh->ReadPixels().rgba;
    }

    std::vector<PixelImage> images;
};

TEST_F(IncrementalFramesTest, RedrawingWhatChangedShowsExactlyTheWholeFrame) {
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame;
    frame.pieces = std::vector<Piece>{{0, {0, 0, 200, 150}},
                                      {1, {30, 40, 24, 24}},
                                      {2, {90, 60, 40, 30}, 0, 0.7f},
                                      {3, {140, 20, 16, 16}, 25},
                                      {1, {60, 90, 36, 36}, 0, 1, true}};
    frame.label = "12,345";
    std::uint32_t seed = 7;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int n = 0; n < 60; ++n) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        // Each frame changes a little: a piece moves, turns, fades or swaps places with
        // the next, the shade comes and goes, the label counts; some frames change nothing.
        switch (next(7)) {
            case 0:
                frame.pieces[1 + next(4)].at.x += static_cast<float>(next(9) - 4) * 1.5f;
                break;
            case 1:
                frame.pieces[3].degrees += 7.5f;
                break;
            case 2:
                frame.pieces[2].alpha = 0.3f + 0.1f * static_cast<float>(next(7));
                break;
            case 3:
                std::swap(frame.pieces[1 + next(3)], frame.pieces[4]);
                break;
            case 4:
                frame.shade = frame.shade.width > 0 ? host::Rect{} : host::Rect{50, 30, 70, 50};
                break;
            case 5:
                frame.label = std::to_string(12345 + n);
                break;
            default:
                break;  // the same frame again
        }
        DrawOn(*renderer, kept, frame);
        const PixelImage incremental = renderer->ReadPixels();

        auto fresh = host::SdlRenderer::Offscreen(200, 150);
        fresh->SetFont(std::string(VONK_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf");
        DrawOn(*fresh, Textures(*fresh), frame);
        const PixelImage whole = fresh->ReadPixels();
        ASSERT_EQ(incremental.rgba, whole.rgba);
    }
}

TEST_F(IncrementalFramesTest, AStillFrameDrawsNothingAndASmallChangeDrawsLittle) {
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame;
    frame.pieces = std::vector<Piece>{
        {0, {0, 0, 200, 150}}, {1, {30, 40, 24, 24}}, {3, {140, 20, 16, 16}, 25}};
    frame.label = "PLAY";
    DrawOn(*renderer, kept, frame);
    EXPECT_EQ(renderer->redrawnPixels(), 200 * 150) << "the first frame is drawn whole";
    DrawOn(*renderer, kept, frame);
    EXPECT_EQ(renderer->redrawnPixels(), 0);
    frame.pieces[1].at.x += 3;  // a 24-pixel sprite steps 3 pixels
    DrawOn(*renderer, kept, frame);
    EXPECT_GT(renderer->redrawnPixels(), 24 * 24);
    EXPECT_LT(renderer->redrawnPixels(), 30 * 30);
    frame.pieces.push_back({2, {0, 0, 40, 30}});  // a new draw: everything again
    DrawOn(*renderer, kept, frame);
    EXPECT_EQ(renderer->redrawnPixels(), 200 * 150);
}

// Under a dim, the scene is kept as drawn: a popup zooming in over it draws only itself on
// a copy of it, what changes hidden under the popup's panel costs nothing until it shows,
// and whatever changes shows exactly as a whole redraw would.
TEST_F(IncrementalFramesTest, APopupOverADimDrawsOnlyItselfOverTheSceneKeptBeneath) {
    images.push_back(Solid(120, 60, 240, 200, 40));  // the panel, solid when drawn unscaled
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame;
    frame.pieces = std::vector<Piece>{{0, {0, 0, 200, 150}},
                                      {1, {10, 40, 24, 24}},
                                      {2, {90, 60, 40, 30}, 0, 0.7f},
                                      {3, {170, 20, 16, 16}, 25}};
    frame.label = "PLAY";
    frame.dim = true;
    frame.popup = std::vector<Piece>{{5, {70, 55, 60, 30}}, {3, {92, 64, 16, 16}, 10}};
    struct Step {
        const char* what;
        std::function<void(Frame&)> change;
        bool onlyThePopup;  // no draw under the dim is carried out again
    };
    const Step steps[] = {
        {"the panel zooms in",
         [](Frame& f) {
             f.popup[0].at = {40, 40, 120, 60};
         },
         true},
        {"its badge turns", [](Frame& f) { f.popup[1].degrees = 40; }, true},
        {"a sprite hidden by the panel moves", [](Frame& f) { f.pieces[2].at.x += 4; }, true},
        {"the panel shrinks off where it moved",
         [](Frame& f) {
             f.popup[0].at = {150, 100, 40, 20};
         },
         false},
        {"a sprite beside the panel moves", [](Frame& f) { f.pieces[1].at.x += 6; }, false},
        {"the label under the dim changes", [](Frame& f) { f.label = "PLAY 2"; }, false},
        {"the panel grows over most of the screen",
         [](Frame& f) {
             f.popup[0].at = {5, 5, 190, 140};
         },
         true},
        {"nothing changes", [](Frame&) {}, true},
        {"the dim goes", [](Frame& f) { f.dim = false; }, false},
        {"and comes back", [](Frame& f) { f.dim = true; }, false},
        {"and stays: the scene is kept", [](Frame&) {}, false},
        {"the badge turns again", [](Frame& f) { f.popup[1].degrees = 80; }, true},
    };
    // The frame that draws a new dim draws as without it; the next one keeps the scene.
    DrawOn(*renderer, kept, frame);
    DrawOn(*renderer, kept, frame);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(frame);
        DrawOn(*renderer, kept, frame);
        if (step.onlyThePopup) {
            EXPECT_LE(renderer->redrawnDraws(), 4) << "the two popup pieces, in two areas at most";
        }
        ASSERT_EQ(renderer->ReadPixels().rgba, WholeRedraw(frame));
    }
}

// A solid cover over the popup (the loading panel while a scene's art is made beneath it)
// hides the scene everywhere: no copy of it is held meanwhile, a still frame draws nothing,
// and once the cover goes the scene is kept again, until the popup closes.
TEST_F(IncrementalFramesTest, ACoverOverAPopupHoldsNoCopyOfTheSceneBeneath) {
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame = PopupOverScene();
    DrawOn(*renderer, kept, frame);
    DrawOn(*renderer, kept, frame);
    EXPECT_EQ(renderer->sceneCopyBytes(), 200 * 150 * 4) << "a popup over the scene keeps it";
    frame.popup.push_back({0, {0, 0, 200, 150}});  // the cover, opaque over all of it
    DrawOn(*renderer, kept, frame);
    EXPECT_EQ(renderer->sceneCopyBytes(), 0);
    DrawOn(*renderer, kept, frame);
    EXPECT_EQ(renderer->sceneCopyBytes(), 0);
    EXPECT_EQ(renderer->redrawnPixels(), 0) << "a still frame under the cover";
    frame.popup.pop_back();
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(testing::Message() << "frame " << n << " after the cover went");
        if (n == 2) frame.popup[0].at.x += 5;  // the popup moves over the copy
        DrawOn(*renderer, kept, frame);
        ASSERT_EQ(renderer->ReadPixels().rgba, WholeRedraw(frame));
    }
    EXPECT_EQ(renderer->sceneCopyBytes(), 200 * 150 * 4);
    frame.dim = false;  // the popup closes
    frame.popup.clear();
    DrawOn(*renderer, kept, frame);
    EXPECT_EQ(renderer->sceneCopyBytes(), 0);
}

// A cover fading in over the popup (the loading panel on its way to the next scene) changes
// every pixel each frame: no copy of the scene is held while it fades, each frame still shows
// exactly what a whole redraw would, and once it has gone the popup keeps the scene again.
TEST_F(IncrementalFramesTest, ACoverFadingOverAPopupHoldsNoCopyOfTheScene) {
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame = PopupOverScene();
    DrawOn(*renderer, kept, frame);
    DrawOn(*renderer, kept, frame);
    ASSERT_EQ(renderer->sceneCopyBytes(), 200 * 150 * 4);
    frame.popup.push_back({0, {0, 0, 200, 150}, 0, 0});
    struct Step {
        float coverAlpha;  // negative: the cover is gone
        bool copyKept;
    };
    const Step steps[] = {{0.1f, false}, {0.4f, false}, {0.4f, false},
                          {0.8f, false}, {-1, true},    {-1, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "cover at " << step.coverAlpha);
        if (step.coverAlpha >= 0) {
            frame.popup.back().alpha = step.coverAlpha;
        } else if (frame.popup.size() > 1) {
            frame.popup.pop_back();
        }
        DrawOn(*renderer, kept, frame);
        EXPECT_EQ(renderer->sceneCopyBytes() > 0, step.copyKept);
        ASSERT_EQ(renderer->ReadPixels().rgba, WholeRedraw(frame));
    }
}

// While the scene's art is still being made (a first start's images held whole until they
// are textures) a popup zooming in holds no copy of the scene beneath its dim, each frame
// still shows exactly what a whole redraw would, and once the art is made the copy is kept.
TEST_F(IncrementalFramesTest, APopupHoldsNoCopyOfTheSceneWhileArtIsBeingMade) {
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame = PopupOverScene();
    struct Step {
        bool artInMaking;
        bool copyKept;
    };
    // The frame a dim is first drawn keeps nothing; a copy held goes once art is made again.
    const Step steps[] = {{true, false}, {true, false}, {true, false}, {false, true},
                          {false, true}, {true, false}, {false, true}};
    for (std::size_t n = 0; n < std::size(steps); ++n) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        frame.popup[0].at.x += 2;  // the popup zooms in: drawn anew every frame
        renderer->SetArtInMaking(steps[n].artInMaking);
        DrawOn(*renderer, kept, frame);
        EXPECT_EQ(renderer->sceneCopyBytes() > 0, steps[n].copyKept);
        ASSERT_EQ(renderer->ReadPixels().rgba, WholeRedraw(frame));
    }
}

// A popup that stays still while the scene beneath its dim sways needs no copy of the scene:
// it goes soon, and comes back when the popup moves; every frame shows exactly what
// a whole redraw would.
TEST_F(IncrementalFramesTest, AStillPopupLetsTheCopyOfTheSceneGoUntilItMoves) {
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame = PopupOverScene();
    auto drawAndCompare = [&] {
        DrawOn(*renderer, kept, frame);
        ASSERT_EQ(renderer->ReadPixels().rgba, WholeRedraw(frame));
    };
    DrawOn(*renderer, kept, frame);
    DrawOn(*renderer, kept, frame);
    EXPECT_GT(renderer->sceneCopyBytes(), 0);
    for (int n = 0; n < 70; ++n) {
        frame.pieces[1].at.x += n % 2 ? 2 : -2;  // the scene sways beneath the dim
        if (n % 10 == 0) {
            ASSERT_NO_FATAL_FAILURE(drawAndCompare()) << "frame " << n;
        } else {
            DrawOn(*renderer, kept, frame);
        }
    }
    EXPECT_EQ(renderer->sceneCopyBytes(), 0) << "after a still popup's seventy frames";
    ASSERT_NO_FATAL_FAILURE(drawAndCompare());
    frame.popup[0].at.x += 6;  // the popup moves: the copy is made again
    ASSERT_NO_FATAL_FAILURE(drawAndCompare());
    // From what the screen shows beside the popup: only around the popup is drawn again.
    EXPECT_LT(renderer->redrawnPixels(), 200 * 150 / 3);
    frame.popup[0].at.x += 6;
    ASSERT_NO_FATAL_FAILURE(drawAndCompare());
    EXPECT_GT(renderer->sceneCopyBytes(), 0);
}

// Rows that later solid art covers from side to side (two ground tiles, one mirrored) are
// drawn from that art up: what lies beneath is skipped, what lies above still shows.
TEST_F(IncrementalFramesTest, RowsUnderSolidArtAreDrawnFromItUpExactly) {
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame;
    frame.pieces =
        std::vector<Piece>{{0, {0, 0, 200, 150}},          {1, {20, 70, 24, 24}},
                           {4, {-10, 60, 110, 110}},       {4, {100, 60, 110, 110}, 0, 1, true},
                           {2, {80, 50, 40, 30}, 0, 0.7f}, {3, {150, 90, 16, 16}, 25}};
    frame.shade = {0, 95, 200, 30};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        DrawOn(*renderer, kept, frame);
        auto fresh = host::SdlRenderer::Offscreen(200, 150);
        DrawOn(*fresh, Textures(*fresh), frame);
        ASSERT_EQ(renderer->ReadPixels().rgba, fresh->ReadPixels().rgba);
        // The tiles step down: the covered rows move, and the earlier frame lies beneath.
        for (int tile : {2, 3}) frame.pieces[tile].at.y += 7;
        frame.pieces[4].at.x -= 9;
    }
}

// Backdrops leave out what later solid art paints over (the sky behind hills and ground):
// every frame, as the art moves, is exactly what painting every piece in order gives.
TEST_F(IncrementalFramesTest, BackdropsBehindSolidArtShowExactlyWhatPaintingAllGives) {
    images.push_back(FewColours(200, 100, false));  // 5: hills, solid below a jagged ridge
    images.push_back(Solid(50, 40, 200, 120, 40));  // 6: a ground tile
    images.push_back(Solid(20, 90, 30, 30, 30));    // 7: a post too narrow to leave out
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame;
    frame.pieces = std::vector<Piece>{
        {0, {0, 0, 200, 150}},
        {5, {-30, 50, 200, 100}},
        {5, {170, 50, 200, 100}, 0, 1, true},
        {6, {0, 110, 50, 40}},
        {6, {50, 110, 50, 40}},
        {6, {120, 97, 50, 40}},
        {7, {100, 20, 20, 90}},
        {1, {60, 80, 24, 24}},
        {2, {130, 60, 40, 30}, 0, 0.7f},
        {6, {10, 5, 50, 40}, 0, 0.5f},
    };
    // The plain way: every pixel of every piece laid down in order.
    auto painted = [this](const Frame& f) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 150, 32, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(s, nullptr, 0x1A1A1A);
        for (const Piece& p : f.pieces) {
            const SoftwareImage image = SoftwareImage::From(images[p.image]);
            host::software_blend::DrawImage(s, host::software_blend::Clip::All(s),
                                            static_cast<int>(p.at.x), static_cast<int>(p.at.y),
                                            image, image.width, p.flipX, false, p.alpha);
        }
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                for (int shift : {16, 8, 0})
                    rgb.push_back(
                        static_cast<const std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] >>
                            shift &
                        0xFF);
        SDL_FreeSurface(s);
        return rgb;
    };
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(testing::Message() << "frame " << n);
        DrawOn(*renderer, kept, frame);
        const PixelImage shown = renderer->ReadPixels();
        std::vector<std::uint8_t> rgb;
        for (std::size_t i = 0; i < shown.rgba.size(); i += 4)
            rgb.insert(rgb.end(), shown.rgba.begin() + i, shown.rgba.begin() + i + 3);
        const std::vector<std::uint8_t> expected = painted(frame);
        for (std::size_t i = 0; i < rgb.size(); ++i)
            ASSERT_EQ(rgb[i], expected[i]) << "pixel " << i / 3 % 200 << "," << i / 3 / 200;
        // The hills scroll, a tile sinks, the post walks: what each hides moves.
        frame.pieces[1].at.x -= 13;
        frame.pieces[2].at.x -= 13;
        frame.pieces[5].at.y += 5;
        frame.pieces[6].at.x += 11;
    }
}

// A picture painted in one corner of its texture (a blade in its box), turning: only around
// what is painted is drawn again, and nothing it leaves or reaches is missed.
TEST_F(IncrementalFramesTest, ATurningPictureRedrawsAroundWhatIsPainted) {
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame;
    frame.pieces = std::vector<Piece>{{0, {0, 0, 200, 150}}, {2, {60, 40, 80, 60}, 10}};
    DrawOn(*renderer, kept, frame);
    for (const float degrees : {40.0f, 95.0f, 170.0f, 250.0f, 330.0f}) {
        SCOPED_TRACE(testing::Message() << degrees << "°");
        frame.pieces[1].degrees = degrees;
        frame.pieces[1].flipX = degrees > 200;
        DrawOn(*renderer, kept, frame);
        EXPECT_GT(renderer->redrawnPixels(), 0);
        EXPECT_LT(renderer->redrawnPixels(), 100 * 100) << "the quad's whole turning circle";
        auto fresh = host::SdlRenderer::Offscreen(200, 150);
        DrawOn(*fresh, Textures(*fresh), frame);
        ASSERT_EQ(renderer->ReadPixels().rgba, fresh->ReadPixels().rgba);
    }
}

// A disc turning about its centre (the fortune wheel spinning) paints nothing beyond its own
// circle: each step draws again only the square around it, not the square around the
// circle its corners would sweep, and still shows exactly what a whole redraw does.
TEST_F(IncrementalFramesTest, ATurningDiscRedrawsOnlyTheSquareAroundIt) {
    PixelImage disc = Transparent(60, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - 30,
                        dy = static_cast<float>(y) + 0.5f - 30;
            if (dx * dx + dy * dy > 30 * 30) continue;
            std::uint8_t* p = &disc.rgba[(y * 60 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 4);  // a pattern, so that turning shows
            p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = static_cast<std::uint8_t>(x < 30 ? 200 : 40);
            p[3] = 255;
        }
    images.push_back(disc);
    const int wheel = static_cast<int>(images.size()) - 1;
    const std::vector<host::TextureId> kept = Textures(*renderer);
    for (const float size : {60.0f, 90.0f}) {  // drawn at its own size and enlarged
        SCOPED_TRACE(testing::Message() << size << " px");
        Frame frame;
        frame.pieces = std::vector<Piece>{{0, {0, 0, 200, 150}},
                                          {wheel, {100 - size / 2, 75 - size / 2, size, size}}};
        DrawOn(*renderer, kept, frame);
        for (const float degrees : {10.0f, 45.0f, 100.0f, 222.5f, 315.0f}) {
            SCOPED_TRACE(testing::Message() << degrees << "°");
            frame.pieces[1].degrees = degrees;
            DrawOn(*renderer, kept, frame);
            const float side = size + 8 * size / 60 + 4;  // the taps' reach, whole pixels
            EXPECT_GT(renderer->redrawnPixels(), size * size * 3 / 4);
            EXPECT_LE(renderer->redrawnPixels(), side * side);
            auto fresh = host::SdlRenderer::Offscreen(200, 150);
            DrawOn(*fresh, Textures(*fresh), frame);
            ASSERT_EQ(renderer->ReadPixels().rgba, fresh->ReadPixels().rgba);
        }
    }
}

// A slow sway (an idle hero's weapon) is drawn again only once it has moved far enough to
// see; until then the screen keeps exactly the frame it shows, and the moves add up.
TEST_F(IncrementalFramesTest, MovesTooSmallToSeeAddUpUntilTheyAreDrawn) {
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame;
    frame.pieces = std::vector<Piece>{
        {0, {0, 0, 200, 150}}, {1, {30.2f, 40, 24, 24}}, {3, {140, 20, 16, 16}, 25}};
    DrawOn(*renderer, kept, frame);
    const Frame shown = frame;
    auto drawn = [&](const Frame& f) {
        auto fresh = host::SdlRenderer::Offscreen(200, 150);
        DrawOn(*fresh, Textures(*fresh), f);
        return fresh->ReadPixels().rgba;
    };
    struct Step {
        const char* what;
        float dx, degrees;
        bool redrawn;
    };
    // The plain copy lands on whole pixels; the turned piece is resampled.
    for (const Step& step :
         {Step{"a copy moved within its pixel", 0.25f, 0, false},
          Step{"a turned piece nudged", 0, 0.05f, false}, Step{"nudged again", 0, 0.05f, false},
          Step{"the nudges add up to a visible turn", 0, 2, true},
          Step{"a copy moved onto the next pixel", 0.2f, 0, true}}) {
        SCOPED_TRACE(step.what);
        frame.pieces[1].at.x += step.dx;
        frame.pieces[2].degrees += step.degrees;
        DrawOn(*renderer, kept, frame);
        EXPECT_EQ(renderer->redrawnPixels() > 0, step.redrawn);
        if (!step.redrawn) {
            EXPECT_EQ(renderer->ReadPixels().rgba, drawn(shown));
        }
    }
    EXPECT_EQ(renderer->ReadPixels().rgba, drawn(frame)) << "once drawn, the frame is exact";
}

// Only frames that changed pixels reach the display, and of those only the areas drawn
// again; a draw outside a frame and a window uncovered send the whole output.
TEST_F(IncrementalFramesTest, OnlyWhatChangedIsSentToTheDisplay) {
    const std::vector<host::TextureId> kept = Textures(*renderer);
    Frame frame;
    frame.pieces = std::vector<Piece>{{0, {0, 0, 200, 150}}, {1, {30, 40, 24, 24}}};
    auto show = [&] {
        DrawOn(*renderer, kept, frame);
        renderer->Present();
        return renderer->presentedFrames();
    };
    auto sentPixels = [&] {
        long long pixels = 0;
        for (const auto& area : renderer->presentedAreas())
            pixels += static_cast<long long>(area.width) * area.height;
        return pixels;
    };
    const host::software_blend::Clip all{0, 0, 200, 150};
    EXPECT_EQ(show(), 1) << "the first frame is shown";
    EXPECT_EQ(renderer->presentedAreas(), std::vector{all});
    EXPECT_EQ(show(), 1) << "the same frame again is not";
    EXPECT_TRUE(renderer->presentedAreas().empty());
    frame.pieces[1].at.x += 3;
    EXPECT_EQ(show(), 2) << "a moved sprite is shown";
    // Where it was and where it is, and nothing far from it.
    EXPECT_GE(sentPixels(), 27 * 24);
    EXPECT_LE(sentPixels(), 30 * 28);
    for (const auto& area : renderer->presentedAreas()) {
        EXPECT_LE(area.x, 30);
        EXPECT_GE(area.x + area.width, 57);
        EXPECT_LE(area.y, 40);
        EXPECT_GE(area.y + area.height, 64);
    }
    EXPECT_EQ(show(), 2);
    renderer->FillRect({0, 0, 10, 10}, {1, 0, 0, 1});  // outside a frame: drawn at once
    renderer->Present();
    EXPECT_EQ(renderer->presentedFrames(), 3);
    EXPECT_EQ(renderer->presentedAreas(), std::vector{all});
    renderer->RedrawWhole();
    EXPECT_EQ(show(), 4) << "asked to redraw whole, the frame is shown again";
    EXPECT_EQ(renderer->presentedAreas(), std::vector{all});
    EXPECT_EQ(show(), 4);
}

// A label that shrinks to fit fits whichever box each frame gives it, and grows back to its
// size in a wide one: the fitted size is remembered per box, not per words.
TEST_F(IncrementalFramesTest, AShrinkingLabelFitsEachBoxItIsGiven) {
    auto inkWidth = [&](float boxWidth) {
        renderer->Clear(kBlack);
        host::TextDraw text;
        text.text = "COINS 12345";
        text.box = {20, 50, boxWidth, 40};
        text.pixelSize = 24;
        text.color = {1, 1, 1, 1};
        text.shrinkToFit = true;
        renderer->DrawText(text);
        renderer->EndFrame();
        const PixelImage frame = renderer->ReadPixels();
        int left = frame.width, right = -1;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x)
                if (frame.At(x, y).r > 0.2f) left = std::min(left, x), right = std::max(right, x);
        return right < left ? 0 : right - left + 1;
    };
    const int full = inkWidth(170);
    ASSERT_GT(full, 100);
    for (const float width : {80.0f, 40.0f, 170.0f, 80.0f}) {
        SCOPED_TRACE(width);
        const int ink = inkWidth(width);
        EXPECT_LE(ink, width + 1);
        EXPECT_GT(ink, width > full ? full - 1 : width / 2) << "as large as fits";
    }
}

}  // namespace

// A backdrop the renderer holds as spans still draws scaled and turned (a stand-in while a
// zoom settles), from its words made again.
TEST_F(DeferredClearTest, ABackdropHeldAsSpansDrawsScaledAndTurned) {
    const PixelImage art = FewColours(600, 600, true);  // 0.5 MB of words in distinct rows
    const host::TextureId texture = renderer->CreateTexture(art);
    EXPECT_LT(renderer->textureBytes(), 100'000) << "held as spans";
    for (const float degrees : {0.0f, 12.0f}) {
        SCOPED_TRACE(degrees);
        renderer->Clear(kBlack);
        host::TextureDraw draw;
        draw.texture = texture;
        draw.destination = {100, 80, 900, 900};  // half as large again
        draw.rotationDegrees = degrees;
        renderer->DrawTexture(draw);
        renderer->EndFrame();
        const PixelImage frame = renderer->ReadPixels();
        // The centre shows the art's centre at any angle; unturned, the cloud is where it was.
        EXPECT_TRUE(Near(frame.At(550, 530), art.At(300, 300), 0.03f));
        if (degrees == 0) {
            EXPECT_TRUE(Near(frame.At(190, 125), art.At(60, 30), 0.03f));
        }
    }
    renderer->DestroyTexture(texture);
}

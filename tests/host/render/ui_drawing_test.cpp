/*
 * Builds small scenes of canvases, images, labels and masks, draws them off the fixture's renderer
 * and checks single pixels or the bounding box of what is lit. A test makes its objects with
 * MakeCanvas and MakeImage, calls Draw for a PixelImage, then probes it through Near, LitBox or
 * ExpectRedRect. Sizes are given in reference pixels of a 1920×1080 layout whose y axis points up,
 * while frame pixels count down from the top left. Tests that loop over a table of cases destroy
 * their canvases at the end of each round, so that nothing left over is drawn into the next frame.
 */
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/render/render_fixture.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/selectable.h"
#include "host/ui/text.h"

using namespace host;

namespace {

class UiDrawingTest : public RenderTest {
protected:
    // The canvas is stretched over its parent, so an anchor given to a child of a root canvas is a
    // fraction of the whole screen. Pass a parent and override = true for a nested canvas that
    // sorts by its own order.
    GameObject* MakeCanvas(const char* name, int order, GameObject* parent = nullptr,
                           bool override = false) {
        GameObject* o = CreateGameObject(name, parent);
        auto* canvas = o->AddComponent<Canvas>();
        canvas->sortingOrder = order;
        canvas->overrideSorting = override;
        o->AddComponent<RectTransform>()->Stretch();
        return o;
    }
    /// A solid image (no sprite) of size reference pixels, anchored and pivoted at anchor.
    Image* MakeImage(GameObject* parent, Color color, Vector2 anchor, Vector2 size,
                     const char* name = "Image") {
        GameObject* o = CreateGameObject(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        // One point serves as both anchor and pivot, so the image stays inside its parent: {1, 1}
        // puts its top right corner on the parent's top right corner, and {0.5, 0.5} centres it.
        rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
        rect->sizeDelta = size;
        auto* image = o->AddComponent<Image>();
        image->color = color;
        return image;
    }
};

/// Lit (non-black) pixels' bounding box: {minX, minY, maxX, maxY}, or all -1 when none.
struct Lit {
    // The maxima are the last lit pixels themselves, not one past them, so a box from 380 to 779
    // is 400 pixels wide.
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
};
Lit LitBox(const PixelImage& frame) {
    Lit box;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // The tolerance leaves out almost black pixels, such as the faintest ones at a
            // smoothed edge.
            if (Near(frame.At(x, y), kBlack, 0.1f)) continue;
            // A negative minimum means no lit pixel has been met yet. The maxima need no such
            // test, since any pixel is greater than their starting -1.
            if (box.minX < 0 || x < box.minX) box.minX = x;
            if (box.minY < 0 || y < box.minY) box.minY = y;
            box.maxX = std::max(box.maxX, x);
            box.maxY = std::max(box.maxY, y);
        }
    }
    return box;
}

/// The pixel rectangle [left, right) × [top, bottom) is red and the pixels just outside
/// it (where on screen) are not.
void ExpectRedRect(const PixelImage& frame, int left, int top, int right, int bottom,
                   const std::string& label) {
    // The inside points lie one pixel in from the edges: right is exclusive, so the last column is
    // right - 1 and right - 2 is the one before it. The two pixels on either side of an edge go
    // unchecked, which leaves room for smoothing.
    for (auto [x, y] : {std::pair{left + 1, top + 1},
                        {right - 2, top + 1},
                        {left + 1, bottom - 2},
                        {right - 2, bottom - 2},
                        {(left + right) / 2, (top + bottom) / 2}}) {
        EXPECT_TRUE(Near(frame.At(x, y), kRed))
            << label << " inside at " << x << "," << y << ": " << frame.At(x, y);
    }
    for (auto [x, y] : {std::pair{left - 2, (top + bottom) / 2},
                        {right + 1, (top + bottom) / 2},
                        {(left + right) / 2, top - 2},
                        {(left + right) / 2, bottom + 1}}) {
        // A rectangle against the screen's border has no pixel outside on that side. With right =
        // 1280 on a 1280 pixel wide frame the probe would be at x = 1281, so it is skipped.
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
        EXPECT_TRUE(Near(frame.At(x, y), kBlack))
            << label << " outside at " << x << "," << y << ": " << frame.At(x, y);
    }
}

}  // namespace

TEST_F(UiDrawingTest, AnchoredImageLandsWhereTheCanvasScalerPutsIt) {
    // A 300×150 reference-pixel image; the reference fits the screen whole, so 1280×720
    // scales by 2/3 and 2400×1080 by 1 with 480 extra units across.
    struct Case {
        int w, h;
        Vector2 anchor;
        int left, top, right, bottom;
    };
    // At 1280×720 the image is 200×100 pixels, so anchor {1, 1} gives 1280 - 200 = 1080 to 1280
    // across and 0 to 100 down. At 2400×1080 it keeps 300×150, and the middle anchor gives 1200 ±
    // 150 and 540 ± 75.
    const Case cases[] = {
        {1280, 720, {1, 1}, 1080, 0, 1280, 100},
        {1280, 720, {0, 0}, 0, 620, 200, 720},
        {1280, 720, {0.5f, 0.5f}, 540, 310, 740, 410},
        {2400, 1080, {1, 1}, 2100, 0, 2400, 150},
        {2400, 1080, {0, 0}, 0, 930, 300, 1080},
        {2400, 1080, {0.5f, 0.5f}, 1050, 465, 1350, 615},
    };
    for (const Case& c : cases) {
        Open(c.w, c.h);
        GameObject* canvas = MakeCanvas("Canvas", 0);
        MakeImage(canvas, kRed, c.anchor, {300, 150});
        const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h) + " anchor " +
                                  std::to_string(c.anchor.x) + "," + std::to_string(c.anchor.y);
        const PixelImage frame = Draw();
        // The expected rectangles are in screen pixels, so a frame of another size would make
        // every probe below meaningless.
        ASSERT_EQ(frame.width, c.w);
        ExpectRedRect(frame, c.left, c.top, c.right, c.bottom, label);
        DestroyNow(canvas);
    }
}

TEST_F(UiDrawingTest, CanvasSortingOrderAndOverrideDecideWhatIsOnTop) {
    struct Case {
        int orderA, orderB;
        bool nestedOverride;  // a canvas inside A that overrides sorting with order 2
        Color centre;
    };
    const Case cases[] = {
        {0, 1, false, kBlue},  // B later in drawing order
        {1, 0, false, kRed},   // A's higher order wins although B comes later in the scene
        {0, 0, false, kBlue},  // equal orders: scene order
        {0, 1, true, kGreen},  // the nested canvas starts its own layer above B
    };
    for (const Case& c : cases) {
        // The three images share a centre and shrink from A (800×400) through B (400×200) to the
        // nested one (200×100). The centre pixel therefore shows whichever canvas is on top.
        GameObject* a = MakeCanvas("A", c.orderA);
        MakeImage(a, kRed, {0.5f, 0.5f}, {800, 400});
        // A has order 0 in this case and B has 1, so green at the centre can come only from the
        // nested canvas's own order 2. Sorted along with A, it would be hidden under B.
        if (c.nestedOverride)
            MakeImage(MakeCanvas("Nested", 2, a, true), kGreen, {0.5f, 0.5f}, {200, 100});
        GameObject* b = MakeCanvas("B", c.orderB);
        MakeImage(b, kBlue, {0.5f, 0.5f}, {400, 200});
        const PixelImage frame = Draw();
        EXPECT_TRUE(Near(frame.At(960, 540), c.centre))
            << "orders " << c.orderA << "/" << c.orderB << " nested " << c.nestedOverride << ": "
            << frame.At(960, 540);
        // x = 610 is inside A, which starts at 560, and left of B, which starts at 760, so it is
        // red whatever the order.
        EXPECT_TRUE(Near(frame.At(960 - 350, 540), kRed)) << "A still shows around B";
        DestroyNow(a);
        DestroyNow(b);
    }
}

TEST_F(UiDrawingTest, LaterObjectsOfACanvasDrawOverEarlierOnesAndHiddenOnesNotAtAll) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    MakeImage(canvas, kRed, {0.5f, 0.5f}, {400, 400}, "Back");
    Image* front = MakeImage(canvas, kBlue, {0.5f, 0.5f}, {200, 200}, "Front");
    EXPECT_TRUE(Near(Draw().At(960, 540), kBlue));

    front->SetEnabled(false);
    EXPECT_TRUE(Near(Draw().At(960, 540), kRed)) << "a disabled image draws nothing";
    // Switched on again before its object is made inactive, so that the red seen next is due to
    // the object alone.
    front->SetEnabled(true);
    front->gameObject()->SetActive(false);
    EXPECT_TRUE(Near(Draw().At(960, 540), kRed)) << "an inactive object draws nothing";
    // The Back image is still enabled and its own object active, so a black centre shows that the
    // canvas's state reaches its children.
    canvas->SetActive(false);
    EXPECT_TRUE(Near(Draw().At(960, 540), kBlack)) << "an inactive canvas draws nothing";
}

TEST_F(UiDrawingTest, FillAmountCutsAFilledImageFromTheLeft) {
    // Left half red, right half blue; white tint. The image spans x 760..1160.
    const auto halves =
        SvgSprite("halves", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10">
        <rect width="20" height="10" fill="#ff0000"/><rect x="20" width="20" height="10" fill="#0000ff"/></svg>)");
    struct Probe {
        int x;
        Color colour;
    };
    struct Case {
        bool withSprite;
        Image::Type type;
        float fill;
        std::vector<Probe> probes;
    };
    // The cut falls at 760 + 400 × fill: 860 for 0.25 and 1060 for 0.75, with probes two pixels to
    // either side. Were the whole sprite squeezed into the quarter, its blue half would begin at
    // 810 and x = 858 would be blue. At 0.75 the seam between the halves stays at 960.
    const Case cases[] = {
        {false, Image::Type::Filled, 0.25f, {{858, {1, 1, 1, 1}}, {862, kBlack}}},
        // The cut shows the image's own left part, not the whole image squeezed.
        {true, Image::Type::Filled, 0.25f, {{770, kRed}, {858, kRed}, {862, kBlack}}},
        {true,
         Image::Type::Filled,
         0.75f,
         {{958, kRed}, {962, kBlue}, {1058, kBlue}, {1062, kBlack}}},
        {true, Image::Type::Filled, 0, {{770, kBlack}}},
        {true,
         Image::Type::Simple,
         0.25f,
         {{958, kRed}, {1158, kBlue}}},  // only filled images are cut
    };
    for (const Case& c : cases) {
        GameObject* canvas = MakeCanvas("Canvas", 0);
        Image* image = MakeImage(canvas, {1, 1, 1, 1}, {0.5f, 0.5f}, {400, 100});
        // Without a sprite the image is a plain white rectangle, which checks that solid images
        // are cut as well.
        if (c.withSprite) image->sprite = halves;
        image->type = c.type;
        image->fillAmount = c.fill;
        const PixelImage frame = Draw();
        for (const Probe& probe : c.probes) {
            EXPECT_TRUE(Near(frame.At(probe.x, 540), probe.colour))
                << "sprite " << c.withSprite << " fill " << c.fill << " at x " << probe.x << ": "
                << frame.At(probe.x, 540);
        }
        DestroyNow(canvas);
    }
}

TEST_F(UiDrawingTest, ImageSpriteIsStretchedOverItsRectAndNativeSizeRestoresIt) {
    // Left half red, right half blue, 120×80 reference pixels.
    const auto halves =
        SvgSprite("halves", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">
        <rect width="60" height="80" fill="#ff0000"/><rect x="60" width="60" height="80" fill="#0000ff"/></svg>)");
    GameObject* canvas = MakeCanvas("Canvas", 0);
    Image* image = MakeImage(canvas, kGreen, {0.5f, 0.5f}, {600, 100});
    // White replaces the green given to MakeImage, so that the sprite's own red and blue can be
    // seen.
    image->color = {1, 1, 1, 1};
    image->sprite = halves;
    PixelImage frame = Draw();
    // The rectangle spans x 660 to 1260, so both probes are 20 pixels inside its ends. At its own
    // 120 pixels the sprite would cover only 900 to 1020 and leave both of them black.
    EXPECT_TRUE(Near(frame.At(960 - 280, 540), kRed));
    EXPECT_TRUE(Near(frame.At(960 + 280, 540), kBlue));

    image->SetNativeSize();
    EXPECT_EQ(image->gameObject()->GetComponent<RectTransform>()->sizeDelta, (Vector2{120, 80}));
    frame = Draw();
    // At native size the image covers 900 to 1020 across and 500 to 580 down. The probes sit two
    // pixels inside the left and right ends, then two pixels beyond the right and top edges.
    EXPECT_TRUE(Near(frame.At(960 - 58, 540), kRed));
    EXPECT_TRUE(Near(frame.At(960 + 58, 540), kBlue));
    EXPECT_TRUE(Near(frame.At(960 + 62, 540), kBlack));
    EXPECT_TRUE(Near(frame.At(960, 540 - 42), kBlack));

    image->color = {1, 1, 1, 0.5f};  // the tint's alpha is the opacity
    // Half opaque red over the black background gives half red. The probe at x = 930 is in the
    // sprite's red half.
    EXPECT_TRUE(Near(Draw().At(960 - 30, 540), {0.5f, 0, 0, 1}));
}

TEST_F(UiDrawingTest, AZoomingPopupIsDrawnFromTheArtAndLabelsItOpensTo) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* popup = CreateGameObject("Popup", canvas);
    popup->AddComponent<RectTransform>()->Stretch();  // zooms about the screen's centre
    // The pivot is {0.25, 0.5} like the anchor, so a quarter of the picture's width lies left of x
    // = 0.25 × 1920 = 480. That puts it at 380 to 780 across and 440 to 640 down.
    Image* picture = MakeImage(popup, kGreen, {0.25f, 0.5f}, {400, 200}, "Picture");
    picture->color = {1, 1, 1, 1};
    picture->sprite = SvgSprite("plate", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40"
        height="20"><rect width="40" height="20" fill="#ff0000"/></svg>)");
    GameObject* label = CreateGameObject("Label", popup);
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->anchorMin = labelRect->anchorMax = {0.75f, 0.5f};
    labelRect->sizeDelta = {600, 200};
    auto* text = label->AddComponent<Text>();
    text->text = "Open";
    text->color = {1, 1, 0, 1};
    text->fontSize = 80;

    // Where the red and the yellow pixels lie.
    auto boxes = [](const PixelImage& frame) {
        // Works as LitBox does, with one box for each colour. A smoothed yellow edge over black
        // has about as much green as red, so it cannot pass the red test, which wants green below
        // 0.1.
        Lit red, yellow;
        auto grow = [](Lit& box, int x, int y) {
            if (box.minX < 0 || x < box.minX) box.minX = x;
            if (box.minY < 0 || y < box.minY) box.minY = y;
            box.maxX = std::max(box.maxX, x);
            box.maxY = std::max(box.maxY, y);
        };
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const Color c = frame.At(x, y);
                if (c.r > 0.9f && c.g < 0.1f) grow(red, x, y);
                if (c.r > 0.5f && c.g > 0.5f) grow(yellow, x, y);
            }
        }
        return std::pair{red, yellow};
    };

    SvgRasterizer& art = SvgRasterizer::Shared();
    // The counts are compared as differences, so art and labels made before this popup do not
    // matter.
    const int rasterizedBefore = art.rasterizedCount();
    const long long labelsBefore = renderer->textImagesMade();
    Lit halfRed, halfYellow;
    for (int i = 1; i <= 30; ++i) {  // opening over half a second, from nothing
        const float scale = i / 30.0f;
        popup->transform.localScale = {scale, scale, 1};
        // Step 15 of 30 is a scale of exactly 0.5. Only this frame and the opened one need their
        // pixels; the others are drawn just to run the zoom.
        if (i == 15) {
            std::tie(halfRed, halfYellow) = boxes(Draw());
        } else {
            system->DrawFrame();
        }
    }
    // These frames give the renderer time to settle at full size. Art or a label made anew once
    // the popup stands still would show in the counts below.
    for (int i = 0; i < 12; ++i) system->DrawFrame();  // opened, held still
    const auto [red, yellow] = boxes(Draw());
    EXPECT_EQ(art.rasterizedCount() - rasterizedBefore, 1) << "the art is made once";
    EXPECT_EQ(renderer->textImagesMade() - labelsBefore, 1) << "the label is made once";

    // Opened: the picture at its own place and size, 400×200 from (380, 440).
    EXPECT_EQ(red.minX, 380);
    EXPECT_EQ(red.maxX, 779);
    EXPECT_EQ(red.minY, 440);
    EXPECT_EQ(red.maxY, 639);
    // Half open: both drawn half as large, twice as near the centre.
    EXPECT_NEAR(halfRed.minX, 960 - (960 - 380) / 2, 2);
    EXPECT_NEAR(halfRed.maxX - halfRed.minX, 200, 3);
    EXPECT_NEAR(halfRed.maxY - halfRed.minY, 100, 3);
    // With no label at all both yellow boxes would be empty, and the two size checks below would
    // pass by comparing 0 with 0.
    ASSERT_GE(yellow.minX, 0) << "the label is drawn";
    // The label is measured against its own opened box, because how far its glyphs reach depends
    // on the font and not on numbers set here.
    EXPECT_NEAR(halfYellow.maxX - halfYellow.minX, (yellow.maxX - yellow.minX) / 2.0f, 3);
    EXPECT_NEAR(halfYellow.maxY - halfYellow.minY, (yellow.maxY - yellow.minY) / 2.0f, 3);
    EXPECT_NEAR((halfYellow.minX + halfYellow.maxX) / 2.0f,
                960 + ((yellow.minX + yellow.maxX) / 2.0f - 960) / 2, 3);
}

TEST_F(UiDrawingTest, ScaleAndRotationOfParentsMoveTheDrawnRectangle) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* panel = CreateGameObject("Panel", canvas);
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->sizeDelta = {800, 200};
    panelRect->anchoredPosition = {200, 0};  // centre at x = 1160
    GameObject* fill = CreateGameObject("Fill", panel);
    // The drawn image has no scale or rotation of its own, so each change seen below comes from
    // its parent.
    fill->AddComponent<RectTransform>()->Stretch();
    fill->AddComponent<Image>()->color = kRed;

    panel->transform.localScale = {0.5f, 0.5f, 1};  // about the panel's pivot (its centre)
    // Half of 800×200 is 400×100 around the unmoved centre (1160, 540), hence 960 to 1360 and 490
    // to 590.
    ExpectRedRect(Draw(), 960, 490, 1360, 590, "half size");

    panel->transform.localScale = {1, 1, 1};
    panel->transform.localRotationZ = 90;  // 800×200 stands up as 200×800
    const PixelImage frame = Draw();
    // Standing up, the panel covers x 1060 to 1260 and y 140 to 940. The first two probes are 20
    // pixels inside its ends; the last two would be red if it still lay flat, from 760 to 1560.
    EXPECT_TRUE(Near(frame.At(1160, 540 - 380), kRed));
    EXPECT_TRUE(Near(frame.At(1160, 540 + 380), kRed));
    EXPECT_TRUE(Near(frame.At(1160 - 300, 540), kBlack));
    EXPECT_TRUE(Near(frame.At(1160 + 300, 540), kBlack));

    panel->transform.localScale = {0, 0, 1};  // a popup before it zooms in
    EXPECT_EQ(LitBox(Draw()).minX, -1);
}

TEST_F(UiDrawingTest, TextIsDrawnInItsColourAlignedInItsBoxAndScaledWithTheScreen) {
    struct Case {
        int w, h;
        TextAlignment alignment;
    };
    const Case cases[] = {{1920, 1080, TextAlignment::Left},
                          {1920, 1080, TextAlignment::Right},
                          {1920, 1080, TextAlignment::Center},
                          {1280, 720, TextAlignment::Left}};
    // Set by the 1920 wide cases and read by the 1280 one, which must therefore stay after them in
    // the table.
    int heightAtReference = 0;
    for (const Case& c : cases) {
        Open(c.w, c.h);
        const float scale = c.w / 1920.0f;
        GameObject* canvas = MakeCanvas("Canvas", 0);
        GameObject* label = CreateGameObject("Label", canvas);
        label->AddComponent<RectTransform>()->sizeDelta = {800,
                                                           200};  // 560..1360 at reference size
        auto* text = label->AddComponent<Text>();
        text->text = "Hello";
        text->color = {1, 1, 0, 1};
        text->fontSize = 60;
        text->alignment = c.alignment;

        const PixelImage frame = Draw();
        const Lit box = LitBox(frame);
        // Stops here on an empty box, whose -1 bounds would make the loops below read a pixel
        // outside the frame.
        ASSERT_GE(box.minX, 0) << "nothing drawn";
        const float boxLeft = 560 * scale, boxRight = 1360 * scale, middle = 960 * scale;
        EXPECT_GE(box.minX, boxLeft);
        EXPECT_LE(box.maxX, boxRight);
        // The ten units of slack leave room for the space a font keeps beside its first and last
        // glyphs.
        if (c.alignment == TextAlignment::Left) {
            EXPECT_LT(box.minX, boxLeft + 10 * scale);
        }
        if (c.alignment == TextAlignment::Right) {
            EXPECT_GT(box.maxX, boxRight - 10 * scale);
        }
        if (c.alignment == TextAlignment::Center) {
            EXPECT_NEAR((box.minX + box.maxX) / 2.0f, middle, 4);
        }
        EXPECT_NEAR((box.minY + box.maxY) / 2.0f, c.h / 2.0f, 10 * scale) << "centred vertically";
        // The brightest pixel is the text's own colour.
        Color brightest{0, 0, 0, 1};
        // Smoothed edge pixels are darker than the text's colour, so the brightest one is taken as
        // a fully covered pixel. Red plus green is enough to rank them, as the text is yellow.
        for (int y = box.minY; y <= box.maxY; ++y)
            for (int x = box.minX; x <= box.maxX; ++x)
                if (frame.At(x, y).r + frame.At(x, y).g > brightest.r + brightest.g)
                    brightest = frame.At(x, y);
        EXPECT_TRUE(Near(brightest, text->color)) << brightest;

        const int height = box.maxY - box.minY + 1;
        if (c.w == 1920) {
            heightAtReference = height;
        } else {
            EXPECT_NEAR(height, heightAtReference * scale, 3)
                << "font size follows the canvas scale";
        }
        DestroyNow(canvas);
    }
}

TEST_F(UiDrawingTest, AMaskClipsWhatIsUnderItAndFollowsItFromFrameToFrame) {
    GameObject* canvas = MakeCanvas("Canvas", 0);
    GameObject* viewport = CreateGameObject("Viewport", canvas);
    auto* rect = viewport->AddComponent<RectTransform>();
    rect->sizeDelta = {400, 200};  // centred: pixels 760..1160 × 440..640
    viewport->AddComponent<RectMask>();
    // Tall runs past the mask's top and bottom and the label past its left and right, so together
    // they light it out to all four edges. The lit box is then the mask's own rectangle.
    MakeImage(viewport, kRed, {0.5f, 0.5f}, {100, 1200}, "Tall");  // cut above and below
    GameObject* label = CreateGameObject("Label", viewport);
    label->AddComponent<RectTransform>()->sizeDelta = {1600, 300};  // cut left and right
    auto* text = label->AddComponent<Text>();
    text->text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    text->fontSize = 120;
    text->color = kRed;
    MakeImage(canvas, kBlue, {0, 0}, {50, 50}, "Outside");  // not under the mask

    Lit box = LitBox(Draw());
    // The corner image covers x 0 to 50 and y 1030 to 1080, so it shows that an object beside the
    // viewport is left uncut.
    EXPECT_EQ(box.minX, 0);  // the unmasked corner image
    EXPECT_EQ(box.maxY, 1079);
    // Black counts as unlit in LitBox. Drawn later, this cover hides the corner image and leaves
    // only what is under the mask to be measured.
    MakeImage(canvas, kBlack, {0, 0}, {50, 50}, "Cover");
    box = LitBox(Draw());
    EXPECT_EQ(box.minX, 760);
    EXPECT_EQ(box.maxX, 1159);
    EXPECT_EQ(box.minY, 440);
    EXPECT_EQ(box.maxY, 639);

    // Moved: the next frame redraws both where it was and where it is.
    rect->anchoredPosition = {300, 0};
    box = LitBox(Draw());
    // Pixels left behind from the old place would keep minX at 760.
    EXPECT_EQ(box.minX, 1060);
    EXPECT_EQ(box.maxX, 1459);

    // Masks nest: inside both only.
    GameObject* inner = CreateGameObject("Inner", viewport);
    inner->AddComponent<RectTransform>()->sizeDelta = {100, 800};
    inner->AddComponent<RectMask>();
    MakeImage(inner, kGreen, {0.5f, 0.5f}, {800, 800}, "Big");
    const PixelImage frame = Draw();
    // Inner covers x 1210 to 1310 and y 140 to 940, and the viewport lets through only y 440 to
    // 640. The probe at y = 430 is inside Inner but above the viewport, and the one at x = 1200 is
    // inside the viewport but left of Inner, so each of them tests one mask alone.
    EXPECT_TRUE(Near(frame.At(1260, 445), kGreen));
    EXPECT_TRUE(Near(frame.At(1260, 635), kGreen));
    EXPECT_FALSE(Near(frame.At(1260, 430), kGreen));
    EXPECT_FALSE(Near(frame.At(1200, 540), kGreen));
    viewport->GetComponent<RectMask>()->SetEnabled(false);
    inner->GetComponent<RectMask>()->SetEnabled(false);
    // Only Tall can reach the top row: it is 1200 high on a 1080 screen, while the green image
    // starts at y = 140.
    EXPECT_EQ(LitBox(Draw()).minY, 0);  // the tall image, whole again
}

// The widget that keys and gamepads have selected wears a ring in the interface accent just
// outside its rectangle; an unselected or disabled one does not.
TEST_F(UiDrawingTest, TheSelectedWidgetWearsAFocusRing) {
    struct Case {
        bool selected, interactable, ring;
    };
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    const Color accent{1.0f, 0.718f, 0.012f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + std::to_string(c.interactable));
        Open(1280, 720);
        GameObject* canvas = MakeCanvas("Canvas", 0);
        Image* image = MakeImage(canvas, kRed, {0.5f, 0.5f}, {300, 150}, "Button");
        auto* widget = image->gameObject()->AddComponent<Selectable>();
        // At a scale of 1 being selected does not resize the widget, so the same rectangle holds
        // for all three cases.
        widget->selectedScale = 1;  // the ring alone shows it
        widget->interactable = c.interactable;
        EventSystem::Main().SetSelected(c.selected ? widget : nullptr);
        const PixelImage frame = Draw();
        // 300 x 150 reference pixels centred: 200 x 100 screen pixels at 1280x720.
        const int left = 540, right = 740, top = 310, bottom = 410;
        // The outside probes fall in the gap between widget and ring, so this also checks that the
        // gap stays black.
        ExpectRedRect(frame, left, top, right, bottom, "the widget");
        // 6 reference pixels off the edge (4 on screen), the 8-pixel accent band begins.
        for (auto [x, y] :
             {std::pair{left - 7, 360}, {right + 6, 360}, {640, top - 7}, {640, bottom + 6}}) {
            // Each probe is the third pixel of the band on its side: on the left the gap takes 536
            // to 539, the band starts at 535 and the probe is 533. Comparing with c.ring makes the
            // same points prove that the ring is absent in the other cases.
            EXPECT_EQ(Near(frame.At(x, y), accent), c.ring) << x << "," << y << frame.At(x, y);
        }
        // The event system is shared between rounds, so the selection is dropped while its widget
        // still exists, before the canvas is destroyed.
        EventSystem::Main().Reset();
        DestroyNow(canvas);
    }
}

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/render/render_fixture.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/canvas.h"
#include "host/ui/fit_inside.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

using namespace host;

namespace {

/// A menu whose popup is hidden until opened: a grey backdrop over the whole screen, and the
/// popup's pictures (one colour each) with a label.
class PrepareAheadTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        system->SetPrepareAfterFrameUnderMs(1e9);  // every quiet frame has time to spare
        GameObject* canvas = CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        GameObject* back = CreateGameObject("Backdrop", canvas);
        back->AddComponent<RectTransform>()->Stretch();
        back->AddComponent<Image>()->color = {0.5f, 0.5f, 0.5f, 1};
        popup = CreateGameObject("Popup", canvas);
        popup->AddComponent<RectTransform>()->Stretch();
        popup->SetActive(false);
    }

    /// A picture of that colour, size reference pixels, centred at x (reference pixels
    /// from the centre) in the popup. Shaded, it fades diagonally to white, so that every
    /// pixel differs from its neighbours and its texture holds all of its pixels' bytes.
    Image* AddPicture(const std::string& fill, Vector2 size, float x, bool shaded = false) {
        GameObject* o = CreateGameObject("Picture" + fill, popup);
        auto* rect = o->AddComponent<RectTransform>();
        rect->sizeDelta = size;
        rect->anchoredPosition = {x, 0};
        const std::string paint = shaded ? "url(#shade)" : "#" + fill;
        auto* image = o->AddComponent<Image>();
        image->sprite = SvgSprite(
            "art" + fill,
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" data-slice="2">)"
            R"(<linearGradient id="shade" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#)" +
                fill +
                R"("/><stop offset="1" stop-color="#fff"/></linearGradient>)"
                R"(<rect width="10" height="10" fill=")" +
                paint + R"("/></svg>)");
        return image;
    }

    void AddLabel(const std::string& words) {
        GameObject* o = CreateGameObject("Label", popup);
        auto* rect = o->AddComponent<RectTransform>();
        rect->sizeDelta = {600, 100};
        rect->anchoredPosition = {0, -300};
        auto* text = o->AddComponent<Text>();
        text->text = words;
        text->fontSize = 60;
    }

    /// Quiet frames with the popup hidden until nothing more is made ahead; how many
    /// pictures each frame made.
    std::vector<int> PrepareWhileHidden() {
        std::vector<int> made;
        SvgRasterizer& art = SvgRasterizer::Shared();
        for (int frame = 0; frame < 30; ++frame) {
            const int before = art.rasterizedCount();
            const PixelImage shown = Draw();
            EXPECT_TRUE(Near(shown.At(960, 540), {0.5f, 0.5f, 0.5f, 1})) << "nothing is drawn";
            made.push_back(art.rasterizedCount() - before);
        }
        while (!made.empty() && made.back() == 0) made.pop_back();
        return made;
    }

    GameObject* popup = nullptr;
};

}  // namespace

TEST_F(PrepareAheadTest, AHiddenPopupsArtIsMadeInSlicesSoThatItsFirstFrameOnlyDraws) {
    // 300×200 reference pixels: 240 kB each at 1920×1080, one a frame.
    AddPicture("ff0000", {300, 200}, -400);
    AddPicture("00ff00", {300, 200}, 0);
    AddPicture("0000ff", {300, 200}, 400);
    AddLabel("Spin the wheel");
    EXPECT_EQ(PrepareWhileHidden(), (std::vector<int>{1, 1, 1}));

    SvgRasterizer& art = SvgRasterizer::Shared();
    const int madeBefore = art.rasterizedCount();
    const long long labelsBefore = renderer->textImagesMade();
    popup->SetActive(true);
    const PixelImage opened = Draw();
    EXPECT_EQ(art.rasterizedCount(), madeBefore) << "the opening frame makes no art";
    EXPECT_EQ(renderer->textImagesMade(), labelsBefore) << "nor its label";
    EXPECT_TRUE(Near(opened.At(960 - 400, 540), kRed));
    EXPECT_TRUE(Near(opened.At(960, 540), kGreen));
    EXPECT_TRUE(Near(opened.At(960 + 400, 540), kBlue));
}

TEST_F(PrepareAheadTest, ArtMadeAheadIsHeldWhileItsPopupStaysHidden) {
    AddPicture("ff0000", {300, 200}, 0);
    AddLabel("Claim");
    ASSERT_EQ(PrepareWhileHidden().size(), 1u);
    SvgRasterizer::Shared().ForgetImages();  // art made again would have to be drawn again
    const int madeBefore = SvgRasterizer::Shared().rasterizedCount();
    const long long labelsBefore = renderer->textImagesMade();
    // Longer than unused textures and texts are kept: quiet frames, then frames too busy to
    // look after hidden popups at all (a wheel spinning), with textures over their budget.
    for (int frame = 0; frame < 800; ++frame) system->DrawFrame();
    system->SetPrepareAfterFrameUnderMs(0);
    system->textures().SetBudgetBytes(0);
    for (int frame = 0; frame < 800; ++frame) system->DrawFrame();
    popup->SetActive(true);
    EXPECT_TRUE(Near(Draw().At(960, 540), kRed));
    EXPECT_EQ(SvgRasterizer::Shared().rasterizedCount(), madeBefore);
    EXPECT_EQ(renderer->textImagesMade(), labelsBefore);
}

TEST_F(PrepareAheadTest, ArtMadeAheadIsLetGoOnceItsPopupHasBeenShown) {
    AddPicture("ff0000", {300, 200}, 0);
    ASSERT_EQ(PrepareWhileHidden().size(), 1u);
    ASSERT_GT(system->textures().heldBytes(), 0);
    popup->SetActive(true);
    for (int frame = 0; frame < 130; ++frame) system->DrawFrame();  // two walks find it shown
    EXPECT_EQ(system->textures().heldBytes(), 0);
}

TEST_F(PrepareAheadTest, LargeArtIsMadeOnlyWhenShown) {
    // 1000×600 reference pixels: 2.4 MB at 1920×1080, more than a quiet frame makes.
    AddPicture("ff0000", {1000, 600}, 0);
    EXPECT_TRUE(PrepareWhileHidden().empty());
    popup->SetActive(true);
    EXPECT_TRUE(Near(Draw().At(960, 540), kRed));
}

TEST_F(PrepareAheadTest, APanelOfFewColoursIsMadeAheadThoughItSpansTheScreen) {
    // Sliced to 1800×900: 6.5 MB of pixels, but its rows repeat and its colour is flat, so
    // its texture holds a small part of that.
    AddPicture("00ff00", {1800, 900}, 0)->type = Image::Type::Sliced;
    EXPECT_EQ(PrepareWhileHidden(), (std::vector<int>{1}));
    EXPECT_LT(system->textures().heldBytes(), 256 << 10);

    const int madeBefore = SvgRasterizer::Shared().rasterizedCount();
    popup->SetActive(true);
    const PixelImage opened = Draw();
    EXPECT_EQ(SvgRasterizer::Shared().rasterizedCount(), madeBefore);
    EXPECT_TRUE(Near(opened.At(100, 540), kGreen));
    EXPECT_TRUE(Near(opened.At(1800, 900), kGreen));
}

TEST_F(PrepareAheadTest, ArtWhoseTextureHoldsTooMuchIsLetGoAndNotMadeAheadAgain) {
    // A panel of 1800×900 sliced from a 500×500 chequer of 2-pixel squares whose middle (100
    // pixels) is stretched: half its rows differ from the one above, nearly 2 MB held, over
    // what one texture may hold ahead.
    Image* panel = AddPicture("0000ff", {1800, 900}, 0);
    panel->type = Image::Type::Sliced;
    panel->sprite = SvgSprite(
        "chequer",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="500" data-slice="200">)"
        R"(<pattern id="c" width="4" height="4" patternUnits="userSpaceOnUse">)"
        R"(<rect width="2" height="2" fill="#00f"/><rect x="2" y="2" width="2" height="2" fill="#00f"/>)"
        R"svg(</pattern><rect width="500" height="500" fill="#fff"/><rect width="500" height="500" fill="url(#c)"/></svg>)svg");
    SvgRasterizer& art = SvgRasterizer::Shared();
    const int madeAtStart = art.rasterizedCount();
    PrepareWhileHidden();
    EXPECT_EQ(system->textures().heldBytes(), 0);
    for (int frame = 0; frame < 200; ++frame) system->DrawFrame();
    const int madeBefore = art.rasterizedCount();
    EXPECT_EQ(madeBefore, madeAtStart + 1) << "made once, then left alone";
    popup->SetActive(true);
    EXPECT_TRUE(Near(Draw().At(60 + 2, 90 + 2), kBlue, 0.05f));
    EXPECT_EQ(art.rasterizedCount(), madeBefore + 1) << "made when shown";
}

TEST_F(PrepareAheadTest, WhatIsHeldForHiddenPopupsStaysWithinItsShare) {
    // Forty shaded pictures of 240 kB: more than is held for popups not open.
    for (int i = 0; i < 40; ++i) {
        char fill[8];
        std::snprintf(fill, sizeof fill, "%02x0000", i * 6);
        AddPicture(fill, {300, 200}, static_cast<float>(i), true);
    }
    for (int frame = 0; frame < 60; ++frame) system->DrawFrame();
    const long long held = system->textures().heldBytes();
    EXPECT_GT(held, RenderSystem::kMostPreparedTextureBytes / 2);
    EXPECT_LE(held, RenderSystem::kMostPreparedTextureBytes + 300 * 200 * 4);
    // Shown, the rest is made as usual: the last picture lies on top, its corner darkest.
    popup->SetActive(true);
    EXPECT_TRUE(Near(Draw().At(960 + 39 - 148, 540 - 98), {39 * 6 / 255.0f, 0, 0, 1}, 0.05f));
}

// How far making ahead gets depends on the frames' times: a start whose art is all on disk
// makes ahead only what the disk holds, so that getting further than the last start did never
// opens the drawing libraries; what it lacks is made when shown.
TEST_F(PrepareAheadTest, AStartWhoseArtIsOnDiskMakesAheadOnlyWhatTheDiskHolds) {
    SvgRasterizer& art = SvgRasterizer::Shared();
    struct NoDiskAfter {
        ~NoDiskAfter() { SvgRasterizer::Shared().SetDiskCache({}); }
    } noDiskAfter;
    art.SetDiskCache(folder / "art-cache");
    GameObject* shown = CreateGameObject("Shown", popup->transform.parent());
    shown->AddComponent<RectTransform>()->sizeDelta = {100, 100};
    shown->GetComponent<RectTransform>()->anchoredPosition = {0, 400};
    shown->AddComponent<Image>()->sprite =
        SvgSprite("shown", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                           R"(<rect width="10" height="10" fill="#ffff00"/></svg>)");
    AddPicture("ff0000", {300, 200}, -400);
    // The first start draws its scene (opening the libraries) and makes the picture ahead.
    ASSERT_FALSE(PrepareWhileHidden().empty());
    ASSERT_GT(art.parsedCount(), 0);

    art.Clear();  // a later start on the same disk cache
    Open(1920, 1080);
    system->SetPrepareAfterFrameUnderMs(1e9);
    AddPicture("0000ff", {300, 200}, 400);  // new art, not on disk
    PrepareWhileHidden();
    EXPECT_EQ(art.parsedCount(), 0) << "the drawing libraries stay closed";
    EXPECT_EQ(art.rasterizedCount(), 0);
    EXPECT_GT(system->textures().heldBytes(), 0) << "what the disk holds is made ahead";

    popup->SetActive(true);
    const PixelImage opened = Draw();
    EXPECT_EQ(art.rasterizedCount(), 1) << "only the new picture is drawn, as it shows";
    EXPECT_TRUE(Near(opened.At(960 - 400, 540), kRed));
    EXPECT_TRUE(Near(opened.At(960 + 400, 540), kBlue));
    EXPECT_TRUE(Near(opened.At(960, 540 - 400), {1, 1, 0, 1}));
}

TEST_F(PrepareAheadTest, APanelShrunkToFitIsMadeAtItsFitAheadAndNotAgainAsItZoomsInAndSettles) {
    // Wider than the screen: the panel shows at a fit of (1920 - 2 × 24) / 2400 = 0.78.
    GameObject* panel = CreateGameObject("Panel", popup);
    panel->AddComponent<RectTransform>()->sizeDelta = {2400, 600};
    panel->AddComponent<Image>()->color = kBlue;
    panel->AddComponent<FitInside>();
    GameObject* picture = CreateGameObject("Picture", panel);
    picture->AddComponent<RectTransform>()->sizeDelta = {400, 200};
    picture->AddComponent<Image>()->sprite = SvgSprite(
        "plate",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#f00"/></svg>)");
    GameObject* label = CreateGameObject("Label", panel);
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->sizeDelta = {600, 100};
    labelRect->anchoredPosition = {0, -200};
    auto* text = label->AddComponent<Text>();
    text->text = "Gifts";
    text->fontSize = 60;
    ASSERT_EQ(PrepareWhileHidden().size(), 1u);

    SvgRasterizer& art = SvgRasterizer::Shared();
    const int madeBefore = art.rasterizedCount();
    const long long labelsBefore = renderer->textImagesMade();
    popup->SetActive(true);
    for (int i = 1; i <= 30; ++i) {  // zooming in from nothing over half a second
        panel->transform.localScale = {i / 30.0f, i / 30.0f, 1};
        Frames(1);  // the fit is applied after the frame's updates
        system->DrawFrame();
    }
    for (int i = 0; i < 20; ++i) {  // opened and held still: drawn crisp at its own size
        Frames(1);
        system->DrawFrame();
    }
    const PixelImage opened = renderer->ReadPixels();
    EXPECT_EQ(art.rasterizedCount(), madeBefore) << "no art is made as it opens or settles";
    EXPECT_EQ(renderer->textImagesMade(), labelsBefore) << "nor its label";
    // 400 × 0.78 = 312 pixels wide about the centre.
    EXPECT_TRUE(Near(opened.At(960 - 150, 540), kRed));
    EXPECT_TRUE(Near(opened.At(960 + 150, 540), kRed));
    EXPECT_TRUE(Near(opened.At(960 - 162, 540), kBlue));
}

TEST_F(PrepareAheadTest, APopupZoomingInFromNothingMakesItsArtASliceAFrameWhileBarelySeen) {
    system->SetPrepareAfterFrameUnderMs(0);  // nothing made ahead: all of it is new
    // Eight shaded pictures of 240 kB: about two megabytes of new art.
    for (int i = 0; i < 8; ++i) {
        char fill[8];
        std::snprintf(fill, sizeof fill, "%02x0000", 40 + i * 20);
        AddPicture(fill, {300, 200}, -700.0f + 200.0f * static_cast<float>(i), true);
    }
    SvgRasterizer& art = SvgRasterizer::Shared();
    const int before = art.rasterizedCount();
    popup->SetActive(true);
    std::vector<int> made;
    for (int i = 1; i <= 30; ++i) {
        popup->transform.localScale = {i / 30.0f, i / 30.0f, 1};
        system->DrawFrame();
        made.push_back(art.rasterizedCount() - before);
    }
    EXPECT_GT(made[0], 0);
    EXPECT_LT(made[0], 8) << "the first frame makes a slice of it";
    EXPECT_EQ(made[6], 8) << "all of it before the popup is a quarter of its size";
    EXPECT_EQ(made.back(), 8) << "each picture made once";
    for (int i = 0; i < 12; ++i) system->DrawFrame();
    const PixelImage opened = renderer->ReadPixels();
    EXPECT_EQ(art.rasterizedCount() - before, 8);
    // The last picture's darkest corner, on top where the pictures overlap.
    EXPECT_TRUE(Near(opened.At(960 + 700 - 148, 540 - 98), {180 / 255.0f, 0, 0, 1}, 0.05f));
}

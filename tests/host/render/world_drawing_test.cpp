/*
 * Draws small scenes through the renderer and checks single pixels of the resulting frames, the
 * rasterizer's running count and the bytes held by the texture store. Expected positions follow
 * from one scale: 64 pixels a unit on a 1080 pixel high screen, with the main camera at the centre
 * and y growing downwards in pixels but upwards in units. Colour probes sit a few pixels inside or
 * outside a computed edge, so rounding doesn't decide them. Tests of reuse first let a size
 * change, then hold it for some frames, and compare counts before and after, as art is remade at
 * its exact size only once it rests.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "host/engine/object.h"
#include "host/render/camera.h"
#include "host/render/render_fixture.h"
#include "host/render/sprite_renderer.h"
#include "host/render/svg_rasterizer.h"
#include "host/render/world_text.h"

using namespace host;

namespace {

// The art is 64 pixels square, so at scale 1 and the reference zoom it covers exactly one unit.
// The pixel sums in the tests depend on that size.
std::string Square(const char* colour) {
    return std::string(
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill=")") +
           colour + R"("/></svg>)";
}

class WorldDrawingTest : public RenderTest {
protected:
    void SetUp() override {
        // The sprites are made anew for each test. Several tests expect absolute rasterizer counts
        // after their first frame, so they need a counter at zero and no art left from the test
        // before.
        RenderTest::SetUp();
        red = SvgSprite("red", Square("#ff0000"));
        blue = SvgSprite("blue", Square("#0000ff"));
    }
    Camera* MakeCamera() {
        GameObject* o = CreateGameObject("Main Camera");
        // The tag is what makes this camera the one drawn from: an untagged camera is passed over
        // by Camera::main().
        o->tag = "MainCamera";
        auto* camera = o->AddComponent<Camera>();
        // Black differs from both sprite colours, so a probe just outside a square can tell the
        // background from the art.
        camera->backgroundColor = kBlack;
        return camera;
    }
    SpriteRenderer* MakeSprite(const char* name, std::shared_ptr<Sprite> sprite, Vector3 position) {
        GameObject* o = CreateGameObject(name);
        o->transform.localPosition = position;
        auto* drawn = o->AddComponent<SpriteRenderer>();
        drawn->sprite = std::move(sprite);
        return drawn;
    }

    std::shared_ptr<Sprite> red;
    std::shared_ptr<Sprite> blue;
};

}  // namespace

// The height sets the scale and extra width only shows more of the world. At 1920x1080 the
// sprite's centre is 960 + 2 * 64 = 1088 across and 540 - 64 = 476 down, so its corner is 32 less
// on each axis: (1056, 444). At 1280x720 a unit is 64 * 720 / 1080 = 42.67 pixels. At 2400x1080
// the size stays 64 and only the middle moves, to 1200.
TEST_F(WorldDrawingTest, ArtShowsAtSixtyFourReferencePixelsPerUnitAroundTheCamera) {
    struct Case {
        int w, h;
        float left, top, size;  // the square's pixels
    };
    // The camera sits at (1, 0); the sprite at (3, 1) is 2 units right and 1 up of it.
    const Case cases[] = {
        {1920, 1080, 1056, 444, 64}, {1280, 720, 704, 296, 42.67f}, {2400, 1080, 1296, 444, 64}};
    for (const Case& c : cases) {
        Open(c.w, c.h);
        Camera* camera = MakeCamera();
        camera->transform().localPosition = {1, 0, -10};
        SpriteRenderer* square = MakeSprite("Square", red, {3, 1, 0});
        const PixelImage frame = Draw();
        const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h);
        // The casts drop the fraction, 42.67 becoming 42, so the probes below keep a pixel or two
        // away from the edges. For 1280x720 the right edge is at 746.67: the inner probe is at
        // 744, the outer one at 748.
        const int l = static_cast<int>(c.left), t = static_cast<int>(c.top),
                  s = static_cast<int>(c.size);
        EXPECT_TRUE(Near(frame.At(l + 1, t + 1), kRed)) << label;
        EXPECT_TRUE(Near(frame.At(l + s - 2, t + s - 2), kRed)) << label;
        EXPECT_TRUE(Near(frame.At(l - 2, t + s / 2), kBlack)) << label;
        EXPECT_TRUE(Near(frame.At(l + s + 2, t + s / 2), kBlack)) << label;
        EXPECT_TRUE(Near(frame.At(l + s / 2, t - 2), kBlack)) << label;
        EXPECT_TRUE(Near(frame.At(l + s / 2, t + s + 2), kBlack)) << label;
        // Both objects go before the next size, so each frame has one main camera and one square.
        DestroyNow(camera->gameObject());
        DestroyNow(square->gameObject());
    }
}

TEST_F(WorldDrawingTest, SortingLayerThenOrderThenDepthThenHierarchyDecideWhatIsOnTop) {
    struct Case {
        int layerRed, orderRed, layerBlue, orderBlue;
        float zRed, zBlue;
        Color top;
        const char* why;
    };
    // Each row sets a stronger rule against a weaker one, or leaves the weaker ones equal. In the
    // third, red's layer 1 beats blue's order 5; in the last, red is farther away at z 5 but its
    // order 2 beats 1.
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0, kRed, "higher sorting order"},
        {0, 0, 0, 1, 0, 0, kBlue, "higher sorting order"},
        {1, 0, 0, 5, 0, 0, kRed, "sorting layer before order"},
        {0, 0, 0, 0, -1, 0, kRed, "nearer the camera (smaller z)"},
        {0, 0, 0, 0, 0, 0, kBlue, "later in the hierarchy"},
        {0, 2, 0, 1, 5, 0, kRed, "order before depth"},
    };
    MakeCamera()->transform().localPosition = {0, 0, -10};
    for (const Case& c : cases) {
        // Red must be created before blue: with layer, order and z all equal, the later object is
        // on top, and the fifth case expects blue.
        SpriteRenderer* r = MakeSprite("Red", red, {0, 0, c.zRed});
        SpriteRenderer* b = MakeSprite("Blue", blue, {0.5f, 0, c.zBlue});
        r->sortingLayer = c.layerRed;
        r->sortingOrder = c.orderRed;
        b->sortingLayer = c.layerBlue;
        b->sortingOrder = c.orderBlue;
        const PixelImage frame = Draw();
        // Red covers 928 to 992 across and blue, half a unit to the right, 960 to 1024. They
        // overlap from 960 to 992, so 976 shows the winner, while 936 belongs to red alone.
        EXPECT_TRUE(Near(frame.At(960 + 16, 540), c.top)) << c.why << ": " << frame.At(976, 540);
        EXPECT_TRUE(Near(frame.At(960 - 24, 540), kRed)) << "the red square's own part";
        DestroyNow(r->gameObject());
        DestroyNow(b->gameObject());
    }
}

TEST_F(WorldDrawingTest, FlipsRotationsAndMirroringScalesTurnTheArt) {
    const auto halves =
        SvgSprite("halves", R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64">
        <rect width="64" height="64" fill="#ff0000"/><rect x="64" width="64" height="64" fill="#0000ff"/></svg>)");
    struct Case {
        bool flipX;
        float scaleX, rotation;
        Color left;
        const char* what;
    };
    // A flip and a negative scale each swap the halves, so both together cancel out. Half a turn
    // swaps them as well; it also turns the art upside down, which doesn't show because each half
    // is one plain colour.
    const Case cases[] = {{false, 1, 0, kRed, "as drawn"},
                          {true, 1, 0, kBlue, "flipX"},
                          {false, -1, 0, kBlue, "negative scale"},
                          {true, -1, 0, kRed, "flipX of a mirrored object"},
                          {false, 1, 180, kBlue, "half a turn"}};
    MakeCamera();
    for (const Case& c : cases) {
        SpriteRenderer* sprite = MakeSprite("Halves", halves, {0, 0, 0});
        sprite->flipX = c.flipX;
        sprite->transform().localScale = {c.scaleX, 1, 1};
        sprite->transform().localRotationZ = c.rotation;
        const PixelImage frame = Draw();
        // The art is two units wide, from 896 to 1024, so 928 is the middle of whichever half is
        // on the left. The probe at 890 lies 6 pixels beyond the edge and turns red or blue if
        // mirroring shifts or widens the art.
        EXPECT_TRUE(Near(frame.At(960 - 32, 540), c.left)) << c.what << ": " << frame.At(928, 540);
        EXPECT_TRUE(Near(frame.At(960 - 70, 540), kBlack)) << c.what << " keeps its size";
        DestroyNow(sprite->gameObject());
    }
}

TEST_F(WorldDrawingTest, ChildrenFollowTheirParentsPlacement) {
    MakeCamera();
    GameObject* parent = CreateGameObject("Hero");
    parent->transform.localPosition = {2, 0, 0};
    parent->transform.localScale = {2, 2, 1};
    // The parent's scale applies first, then its rotation, anticlockwise, then its position: the
    // child's (1, 0) becomes (2, 0), then (0, 2), then (2, 2). Another order would put the child
    // elsewhere.
    parent->transform.localRotationZ = 90;
    GameObject* child = CreateGameObject("Hand", parent);
    child->transform.localPosition = {1, 0, 0};  // 2 units up once rotated and scaled
    child->AddComponent<SpriteRenderer>()->sprite = red;
    const PixelImage frame = Draw();
    // Centre (2, 2) → pixel (1088, 412); 64 px art scaled by 2 → 128 px.
    EXPECT_TRUE(Near(frame.At(1088 - 60, 412 - 60), kRed));
    EXPECT_TRUE(Near(frame.At(1088 + 60, 412 + 60), kRed));
    // The art reaches 64 pixels from its centre, so 60 is inside and 68 outside. The doubled size
    // is inherited, as the child's own scale is left alone.
    EXPECT_TRUE(Near(frame.At(1088 + 68, 412), kBlack));
}

TEST_F(WorldDrawingTest, BackgroundIsTheMainCamerasAndOnlyWhatItSeesIsRasterized) {
    EXPECT_TRUE(Near(Draw().At(5, 5), kBlack)) << "no camera: black";
    Camera* camera = MakeCamera();
    camera->backgroundColor = kGreen;
    GameObject* other = CreateGameObject("Other Camera");
    other->AddComponent<Camera>()->backgroundColor = kBlue;  // not tagged: not the main one
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_TRUE(Near(Draw().At(5, 5), kGreen));

    SpriteRenderer* hidden = MakeSprite("Hidden", red, {0, 0, 0});
    hidden->SetEnabled(false);
    // At 100 units the square is 6400 pixels right of the middle, while the screen ends 960 pixels
    // from it.
    MakeSprite("Far Away", blue, {100, 0, 0});
    // Taken after both sprites exist but before they could be drawn, so art made for either of
    // them in the next frame shows up as a difference.
    const int before = SvgRasterizer::Shared().rasterizedCount();
    const PixelImage frame = Draw();
    EXPECT_TRUE(Near(frame.At(960, 540), kGreen)) << "a disabled renderer draws nothing";
    EXPECT_EQ(SvgRasterizer::Shared().rasterizedCount(), before)
        << "off-screen and disabled art is not rasterized";
}

TEST_F(WorldDrawingTest, AnAnimatedScaleReusesArtAndSettlesAtTheExactSize) {
    MakeCamera();
    SpriteRenderer* sprite = MakeSprite("Breathing", red, {0, 0, 0});
    sprite->transform().localScale = {1.5f, 1.5f, 1};
    SvgRasterizer& art = SvgRasterizer::Shared();
    Draw();
    EXPECT_EQ(art.rasterizedCount(), 1) << "first sight: rasterized at the size seen";

    // The scale grows by 0.002 a frame, from 96 to about 100 pixels in all. The limit of 3
    // includes the first picture, which leaves at most two new sizes for thirty frames; between
    // them the existing art is drawn stretched.
    for (int i = 1; i <= 30; ++i) {
        const float scale = 1.5f + 0.002f * i;  // up to 1.56
        sprite->transform().localScale = {scale, scale, 1};
        system->DrawFrame();
    }
    EXPECT_LE(art.rasterizedCount(), 3) << "a changing scale must not rasterize every frame";

    // The moving phase may end with one to three pictures made, so the resting phase is measured
    // as a difference from here.
    const int moving = art.rasterizedCount();
    for (int i = 0; i < 12; ++i) system->DrawFrame();
    EXPECT_EQ(art.rasterizedCount(), moving + 1)
        << "held still, it is rasterized once more at its exact size";
    const PixelImage frame = Draw();  // 64 px × 1.56 ≈ 100 px around the centre
    // At scale 1.56 the square is 99.84 pixels wide and reaches 49.92 from the centre, which puts
    // 48 inside and 52 outside.
    EXPECT_TRUE(Near(frame.At(960 + 48, 540), kRed));
    EXPECT_TRUE(Near(frame.At(960 + 52, 540), kBlack));
    EXPECT_EQ(art.rasterizedCount(), moving + 1);
}

// Works without the fixture, so it builds its own engine and loads an empty scene before it
// creates an object.
TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Engine engine;
    SceneManager::AddToBuild("Test", [](Scene&) {});
    SceneManager::LoadScene("Test");
    Screen::Set(1280, 720);
    GameObject* o = CreateGameObject("Camera");
    o->transform.localPosition = {4, -2, -10};
    auto* camera = o->AddComponent<Camera>();
    // The size is half the height of the view in units, so ten units fill 720 pixels: 720 / (2 *
    // 5) = 72.
    camera->orthographicSize = 5;  // 72 px per unit on a 720 px screen
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 72);
    // The point is one unit right of the camera and one above it. Pixel y grows downwards, hence
    // 360 - 72 and not 360 + 72.
    const Vector2 pixel = camera->WorldToScreenPoint({5, -1, 0});
    EXPECT_FLOAT_EQ(pixel.x, 640 + 72);
    EXPECT_FLOAT_EQ(pixel.y, 360 - 72);
    const Vector3 back = camera->ScreenToWorldPoint(pixel);
    EXPECT_FLOAT_EQ(back.x, 5);
    EXPECT_FLOAT_EQ(back.y, -1);
    // The screen size is shared state; this leaves it at the 1920x1080 that the pixel sums of
    // other tests assume.
    Screen::Set(1920, 1080);
}

TEST_F(WorldDrawingTest, AZoomingCameraReusesArtAndSettlesAtTheExactSize) {
    Camera* camera = MakeCamera();
    MakeSprite("Left", red, {-2, 0, 0});
    MakeSprite("Right", blue, {2, 0, 0});
    SvgRasterizer& art = SvgRasterizer::Shared();
    Draw();
    EXPECT_EQ(art.rasterizedCount(), 2);

    const float start = camera->orthographicSize;
    for (int i = 1; i <= 40; ++i) {  // a zoom zone easing the view a fifth wider
        // Each step is worked out from the starting size, so the steps don't compound and the last
        // one is exactly 1.2 times the start.
        camera->orthographicSize = start * (1 + 0.2f * i / 40);
        system->DrawFrame();
    }
    // Two pictures from the first frame, plus at most two further sizes for each of the two
    // sprites.
    EXPECT_LE(art.rasterizedCount(), 2 + 2 * 2) << "a zoom must not rasterize every frame";

    const int zooming = art.rasterizedCount();
    for (int i = 0; i < 12; ++i) system->DrawFrame();
    EXPECT_EQ(art.rasterizedCount(), zooming + 2) << "held still, the art is made once at its size";
    // 64 reference pixels a unit, seen 1.2 times farther away: the red square is 53 px wide
    // around a centre 107 px left of the middle.
    const PixelImage frame = Draw();
    // A unit is now 64 / 1.2 = 53.33 pixels. The centre is at 853.33 and the right edge 26.67
    // farther, at 880, so the probes fall at 877 and 883.
    EXPECT_TRUE(Near(frame.At(960 - 107 + 24, 540), kRed));
    EXPECT_TRUE(Near(frame.At(960 - 107 + 30, 540), kBlack));
    EXPECT_EQ(art.rasterizedCount(), zooming + 2);
}

// A new scene's camera at another zoom is a cut: its first frame is made at the exact size,
// not resampled from a stand-in size for the frames a zoom would take to settle.
TEST_F(WorldDrawingTest, ANewCameraAtAnotherZoomIsRasterizedOnceAtItsSize) {
    Camera* first = MakeCamera();
    MakeSprite("Left", red, {-2, 0, 0});
    MakeSprite("Right", blue, {2, 0, 0});
    SvgRasterizer& art = SvgRasterizer::Shared();
    // Lets the first camera's view settle, so that art made later can only come from the change of
    // camera.
    for (int i = 0; i < 12; ++i) Draw();
    const float size = first->orthographicSize;
    // The old camera goes before the new one is made, so only one object carries the main camera's
    // tag.
    DestroyNow(first->gameObject());
    Camera* second = MakeCamera();
    second->orthographicSize = size * 1.2f;  // between the quarter-octave steps of a zoom
    const int before = art.rasterizedCount();
    const PixelImage frame = Draw();
    EXPECT_EQ(art.rasterizedCount(), before + 2) << "the cut's first frame makes the art once";
    for (int i = 0; i < 12; ++i) system->DrawFrame();
    EXPECT_EQ(art.rasterizedCount(), before + 2) << "and nothing is made again when it settles";
    // The red square, 53 px wide around a centre 107 px left of the middle, sharp at once.
    EXPECT_TRUE(Near(frame.At(960 - 107 + 24, 540), kRed));
    EXPECT_TRUE(Near(frame.At(960 - 107 + 30, 540), kBlack));
}

TEST_F(WorldDrawingTest, OverTheBudgetArtNotSeenLastFrameIsFreedFirst) {
    MakeCamera();
    SpriteRenderer* left = MakeSprite("Left", red, {-3, 0, 0});
    SpriteRenderer* right = MakeSprite("Right", blue, {3, 0, 0});
    SpriteTextures& textures = system->textures();
    // Four bytes a pixel: 16384 bytes. The byte counts below are multiples of this.
    const long long square = 64 * 64 * 4;  // one square at the reference scale
    Draw();
    EXPECT_EQ(textures.bytes(), 2 * square);

    // Room for two squares only: the red one, gone from view, makes way; the blue one
    // still shows and stays whatever the budget.
    textures.SetBudgetBytes(2 * square);
    left->SetEnabled(false);
    right->transform().localScale = {2, 2, 1};
    for (int i = 0; i < 12; ++i) system->DrawFrame();  // the scale holds: art at 128 px
    // Blue at 128 pixels takes four squares' worth, twice the budget, and is kept because it is on
    // screen. The count of one shows that both the hidden red art and blue's own 64 pixel version
    // were freed.
    EXPECT_EQ(textures.bytes(), 4 * square) << "what the frame shows stays over the budget";
    EXPECT_EQ(textures.count(), 1);
    // Even a budget of nothing doesn't remove art the frame is using; otherwise it would have to
    // be made again for each frame.
    textures.SetBudgetBytes(0);
    system->DrawFrame();
    EXPECT_EQ(textures.count(), 1);
    const PixelImage frame = Draw();
    EXPECT_TRUE(Near(frame.At(960 + 3 * 64, 540), kBlue));
}

TEST_F(WorldDrawingTest, LargeArtSeenAtANewSizeFreesItsOldSizesAtOnce) {
    MakeCamera();
    // 640 px squares hold 1.6 MB each: a backdrop's worth. The 64 px one is small.
    SpriteRenderer* large = MakeSprite("Large", red, {0, 0, 0});
    large->transform().localScale = {10, 10, 1};
    // At 12 units the small square is centred 768 pixels from the middle. The large one reaches at
    // most 384 pixels, so both stay visible and neither covers the other's probe.
    SpriteRenderer* small = MakeSprite("Small", blue, {12, 0, 0});
    SpriteTextures& textures = system->textures();
    for (int i = 0; i < 12; ++i) system->DrawFrame();
    const long long largeBytes = 640 * 640 * 4, smallBytes = 64 * 64 * 4;
    ASSERT_EQ(textures.bytes(), largeBytes + smallBytes);

    // Both grow and hold still: the large square's old size goes as soon as the new one is
    // drawn, the small one's waits (well under the budget, it may be wanted again).
    large->transform().localScale = {12, 12, 1};
    small->transform().localScale = {2, 2, 1};
    for (int i = 0; i < 12; ++i) system->DrawFrame();
    // New large art, new small art and the small square's old 64 pixel art. The large square's old
    // 1.6 MB is absent from the sum, though nothing here has lowered the budget.
    EXPECT_EQ(textures.bytes(), 768ll * 768 * 4 + 128 * 128 * 4 + smallBytes);
    const PixelImage frame = Draw();
    EXPECT_TRUE(Near(frame.At(960, 540), kRed));
    EXPECT_TRUE(Near(frame.At(960 + 12 * 64, 540), kBlue));
}

TEST_F(WorldDrawingTest, WorldTextSortsWithTheSpritesAndScalesWithTheCamera) {
    // A blue "W" over a red square, 2 units wide: how many of the square's pixels turn blue.
    const auto blueInSquare = [this](int w, int h, int textOrder, float fontSize) {
        Open(w, h);
        Camera* camera = MakeCamera();
        camera->transform().localPosition = {0, 0, -10};
        SpriteRenderer* square = MakeSprite("Square", red, {0, 0, 0});
        square->gameObject()->transform.localScale = {2, 2, 1};
        GameObject* holder = CreateGameObject("Label");
        auto* label = holder->AddComponent<WorldText>();
        label->text = "W";
        label->color = kBlue;
        label->fontSize = fontSize;
        label->size = {2, 2};
        label->sortingOrder = textOrder;
        const PixelImage frame = Draw();
        const float ppu = camera->pixelsPerUnit();
        // Red has no blue in it, so only the letter raises this channel. A pixel on the letter's
        // soft edge counts when it is more than half blue.
        int covered = 0;
        for (int y = static_cast<int>(h / 2.0f - ppu); y < h / 2.0f + ppu; ++y)
            for (int x = static_cast<int>(w / 2.0f - ppu); x < w / 2.0f + ppu; ++x)
                covered += frame.At(x, y).b > 0.5f ? 1 : 0;
        // Everything made for this call is removed, or the next count would include an earlier
        // label or square.
        DestroyNow(camera->gameObject());
        DestroyNow(square->gameObject());
        DestroyNow(holder);
        return covered;
    };
    // The square keeps its default order, so the label's 1 puts it above and -1 below: text and
    // sprites are sorted in one list.
    const int onTop = blueInSquare(1920, 1080, 1, 1);
    EXPECT_GT(onTop, 500) << "a letter a unit tall at 64 pixels a unit";
    EXPECT_EQ(blueInSquare(1920, 1080, -1, 1), 0) << "under the square";
    // At 1280x720 the world is two thirds as big, the letter too (area: four ninths).
    const int smaller = blueInSquare(1280, 720, 1, 1);
    // The tolerance of a sixth allows for edge pixels, which weigh more in a smaller letter. With
    // 900 pixels on top, for example, 400 are expected, give or take 150.
    EXPECT_NEAR(smaller, onTop * 4 / 9.0, onTop / 6.0);
    // A font 1.5 times as large covers about 2.25 times the area; asking for more than 1.5 times
    // leaves room for rounding and for clipping at the square.
    EXPECT_GT(blueInSquare(1920, 1080, 1, 1.5f), onTop * 3 / 2);
}

TEST_F(WorldDrawingTest, AnObjectsTextDrawsOverItsOwnSpriteWhicheverWasAddedFirst) {
    MakeCamera()->transform().localPosition = {0, 0, -10};
    for (const bool textFirst : {false, true}) {
        GameObject* sign = CreateGameObject("Sign");
        sign->transform.localScale = {2, 2, 1};
        // The label is added either here or after the sprite, which reverses the order of the
        // components. Both keep their default sorting values, so nothing but the kind of component
        // can put the text on top.
        WorldText* label = textFirst ? sign->AddComponent<WorldText>() : nullptr;
        sign->AddComponent<SpriteRenderer>()->sprite = red;
        if (!label) label = sign->AddComponent<WorldText>();
        label->text = "W";
        label->color = kBlue;
        label->fontSize = 1.5f;
        label->size = {1, 1};
        const PixelImage frame = Draw();
        int covered = 0;
        for (int y = 540 - 64; y < 540 + 64; ++y)
            for (int x = 960 - 64; x < 960 + 64; ++x) covered += frame.At(x, y).b > 0.5f ? 1 : 0;
        EXPECT_GT(covered, 500) << (textFirst ? "text added first" : "sprite added first");
        DestroyNow(sign);
    }
}

TEST_F(WorldDrawingTest, AZoomComingToRestIsMadeSharpAPictureAFrameWithTheZoomsArtMeanwhile) {
    Camera* camera = MakeCamera();
    // The centres are 9 units apart and the pictures 8 wide, so they don't overlap. The outer two
    // run off the screen but stay partly visible, so all four need art.
    const float xs[] = {-13.5f, -4.5f, 4.5f, 13.5f};  // units; each picture 8 units wide
    for (int i = 0; i < 4; ++i) {
        // Four files: equal ones would share their art.
        auto picture = SvgSprite("big" + std::to_string(i), Square(i % 2 ? "#0000ff" : "#ff0000"));
        MakeSprite("Big", picture, {xs[i], 0, 0})->transform().localScale = {8, 8, 1};
    }
    SvgRasterizer& art = SvgRasterizer::Shared();
    Draw();
    EXPECT_EQ(art.rasterizedCount(), 4) << "first sight: all at once";

    const float start = camera->orthographicSize;
    for (int i = 1; i <= 40; ++i) {  // easing the view a fifth wider
        camera->orthographicSize = start * (1 + 0.2f * i / 40);
        system->DrawFrame();
    }
    // Held still: 53.3 px a unit, each picture 427 px (0.7 MB) wide around its centre.
    const int zoomed = art.rasterizedCount();
    // The largest number of pictures made in a single frame; the total alone wouldn't show whether
    // the work was spread out.
    int most = 0;
    PixelImage frame;
    for (int i = 0; i < 16; ++i) {
        const int before = art.rasterizedCount();
        // Each frame is read back, not just drawn, because a picture waiting for its sharp version
        // must still be shown from the zoom's art. The last image is kept for the edge checks
        // after the loop.
        frame = Draw();
        most = std::max(most, art.rasterizedCount() - before);
        for (int s = 0; s < 4; ++s) {
            const int x = static_cast<int>(std::lround(960 + xs[s] * 64 / 1.2f));
            EXPECT_TRUE(Near(frame.At(x, 540), s % 2 ? kBlue : kRed))
                << "frame " << i << ", picture " << s << ": every frame shows all of them";
        }
    }
    EXPECT_EQ(art.rasterizedCount() - zoomed, 4) << "each made once at its size";
    // At 0.7 MB each, two pictures would come to 1.4 MB and exceed a frame's share. The first
    // frame makes all four, as there is no older art to show instead.
    EXPECT_EQ(most, 1) << "about a megabyte of it a frame";
    // The third picture is centred at 960 + 4.5 * 53.33 = 1200 and reaches 213.33 pixels, so its
    // edge lies between 1410 and 1417.
    EXPECT_TRUE(Near(frame.At(1200 + 210, 540), kRed)) << "sharp at its size";
    EXPECT_TRUE(Near(frame.At(1200 + 217, 540), kBlack));
}

/*
 * Checks what creating a display does to the screen's size and safe area, what a saved screenshot
 * holds, and how displays behave without pixels or without a window system. Each test fills in
 * options, creates a display from them and reads the outcome from it or from the static screen
 * values. Those values outlive a test, so the fixture sets the size back afterwards.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "host/engine/log.h"
#include "host/render/display.h"
#include "host/ui/screen.h"
#include "support/temp_folder.h"

using namespace host;

namespace {

/// Unsets an environment variable for the test's life.
class Unset {
public:
    // The value is copied before the variable is removed, as the text getenv points to may not
    // last beyond that.
    explicit Unset(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
        ::unsetenv(name);
    }
    ~Unset() {
        if (saved_) ::setenv(name_, saved_->c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> saved_;
};

class DisplayTest : public testing::Test {
protected:
    void TearDown() override { Screen::Set(1920, 1080); }
    test::TempFolder folder;
    LogCapture log;
};

}  // namespace

TEST_F(DisplayTest, OffscreenDisplaySetsTheScreenAndAnOverriddenSafeArea) {
    struct Case {
        std::optional<SafeAreaInsets> cut;
        Rect safeArea;  // pixels, origin lower-left
    };
    // The insets run left, top, right, bottom. With the origin at the lower left, the second case
    // starts at (10, 40) and measures 640 - 10 - 30 = 600 by 360 - 20 - 40 = 300.
    const Case cases[] = {{std::nullopt, {0, 0, 640, 360}},
                          {SafeAreaInsets{10, 20, 30, 40}, {10, 40, 600, 300}}};
    for (const Case& c : cases) {
        DisplayOptions options;
        options.kind = DisplayKind::Offscreen;
        options.width = 640;
        options.height = 360;
        options.safeArea = c.cut;
        const auto display = Display::Create(options);
        EXPECT_EQ(display->kind(), DisplayKind::Offscreen);
        EXPECT_EQ(Screen::width, 640);
        EXPECT_EQ(Screen::height, 360);
        EXPECT_EQ(Screen::safeArea, c.safeArea);
        EXPECT_TRUE(display->PumpEvents()) << "an offscreen display never closes";
    }
}

TEST_F(DisplayTest, ScreenshotIsAPngOfTheFrameAtTheDisplaysSize) {
    DisplayOptions options;
    options.kind = DisplayKind::Offscreen;
    options.width = 320;
    options.height = 200;
    const auto display = Display::Create(options);
    display->renderer().Clear({0, 0, 1, 1});
    display->renderer().FillRect({0, 0, 160, 200}, {1, 0, 0, 1});
    const auto file = folder / "shot.png";
    ASSERT_TRUE(display->SaveScreenshot(file));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loaded surface may have another pixel layout, so it is converted to four bytes in the
    // order red, green, blue, alpha, which the indexes below depend on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 320);
    EXPECT_EQ(rgba->h, 200);
    auto pixel = [&](int x, int y) {
        // The pitch is the length of a row in bytes and may include padding, so it is used instead
        // of width times four.
        return static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    };
    EXPECT_EQ(pixel(10, 100)[0], 255);
    EXPECT_EQ(pixel(10, 100)[2], 0);
    EXPECT_EQ(pixel(300, 100)[0], 0);
    EXPECT_EQ(pixel(300, 100)[2], 255);
    EXPECT_EQ(pixel(300, 100)[3], 255) << "screenshots are opaque";
    SDL_FreeSurface(rgba);

    EXPECT_FALSE(display->SaveScreenshot(folder / "missing-folder" / "shot.png"));
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot write"), 1);
}

TEST_F(DisplayTest, NullDisplayDrawsNothingAndHasNoScreenshot) {
    DisplayOptions options;
    options.kind = DisplayKind::Null;
    const auto display = Display::Create(options);
    EXPECT_FALSE(display->renderer().drawsPixels());
    EXPECT_EQ(Screen::width, 1280) << "the screen still has the asked size, for layouts";
    EXPECT_FALSE(display->SaveScreenshot(folder / "shot.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));
}

TEST_F(DisplayTest, AWindowWithoutAWindowSystemFallsBackToOffscreen) {
    // Both guards are named so that they last to the end of the test. Built before the display,
    // they are destroyed after it.
    const Unset display("DISPLAY");
    const Unset wayland("WAYLAND_DISPLAY");
    DisplayOptions options;
    options.width = 400;
    options.height = 300;
    const auto shown = Display::Create(options);
    EXPECT_EQ(shown->kind(), DisplayKind::Offscreen);
    EXPECT_TRUE(shown->renderer().drawsPixels());
    EXPECT_EQ(Screen::width, 400);
}

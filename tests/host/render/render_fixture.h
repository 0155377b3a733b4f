#pragma once

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "host/data/resources.h"
#include "host/render/render_system.h"
#include "host/render/sdl/sdl_renderer.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/screen.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace host {
inline std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace host

/// Colours equal to within about one step of 8-bit rounding and blending.
inline bool Near(host::Color a, host::Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline constexpr host::Color kBlack{0, 0, 0, 1};
inline constexpr host::Color kRed{1, 0, 0, 1};
inline constexpr host::Color kBlue{0, 0, 1, 1};
inline constexpr host::Color kGreen{0, 1, 0, 1};

/// A headless engine drawing into an offscreen software image of a chosen size.
class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Open(1920, 1080);
    }
    void TearDown() override {
        system.reset();
        renderer.reset();
        host::SvgRasterizer::Shared().Clear();
        host::Screen::Set(1920, 1080);
        EngineTest::TearDown();
    }
    /// A fresh offscreen output of that size; the Screen follows it.
    void Open(int width, int height) {
        system.reset();
        renderer = host::SdlRenderer::Offscreen(width, height);
        ASSERT_TRUE(renderer);
        renderer->SetFont(std::string(VONK_ASSETS_DIR) + "/fonts/Quicksand-Bold.ttf");
        host::Screen::Set(width, height);
        system = std::make_unique<host::RenderSystem>(*renderer);
    }
    /// Draws the open scenes once and reads the frame back.
    host::PixelImage Draw() {
        system->DrawFrame();
        return renderer->ReadPixels();
    }
    /// An SVG written into the test's folder, as a sprite (of one element when id is given).
    std::shared_ptr<host::Sprite> SvgSprite(const std::string& name, const std::string& svg,
                                            const std::string& elementId = "") {
        auto sprite = std::make_shared<host::Sprite>(name, folder.WriteFile(name + ".svg", svg));
        sprite->elementId = elementId;
        return sprite;
    }

    test::TempFolder folder;
    std::unique_ptr<host::SdlRenderer> renderer;
    std::unique_ptr<host::RenderSystem> system;
};

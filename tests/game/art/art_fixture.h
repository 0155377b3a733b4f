/*
 * Test fixture that loads the design tables before each test and, on request, renders a scene
 * offscreen so that tests can compare pixels. SetUp fills the tables, so derived fixtures run it
 * before reading them. Drawing is opt-in: OpenCamera creates the renderer and render system that
 * DrawHash and direct frame reads rely on. TearDown undoes the global screen size and resource
 * roots.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/art/hero_rig.h"
#include "game/art/world_animations.h"
#include "game/design_tables.h"
#include "host/data/resources.h"
#include "host/engine/scene_manager.h"
#include "host/render/camera.h"
#include "host/render/render_system.h"
#include "host/render/sdl/sdl_renderer.h"
#include "host/render/svg_rasterizer.h"
#include "host/ui/screen.h"
#include "support/engine_fixture.h"

/// The shipped art and design tables, and an offscreen picture of a small part of the
/// world around the origin.
class ArtTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterResourceRoots(assets);
        host::Resources::AddRoot(std::string(kWorldArtPath), assets / "world",
                                 host::ResourceKind::Sprite);
        tables = LoadDesignTables(assets);
    }
    void TearDown() override {
        // Built on *renderer, so it is destroyed before the renderer it refers to.
        system.reset();
        renderer.reset();
        host::SvgRasterizer::Shared().Clear();
        // Screen size is global: a 160 x 160 test image would otherwise carry over into the next
        // test.
        host::Screen::Set(1920, 1080);
        host::Resources::ClearRoots();
        EngineTest::TearDown();
    }

    /// Opens a size x size offscreen image looking at viewUnits world units around (0, 0).
    void OpenCamera(int size, float viewUnits) {
        renderer = host::SdlRenderer::Offscreen(size, size);
        ASSERT_TRUE(renderer);
        host::Screen::Set(size, size);
        system = std::make_unique<host::RenderSystem>(*renderer);
        host::GameObject* eye = host::SceneManager::CurrentScene().CreateGameObject("camera");
        eye->tag = "MainCamera";
        auto* camera = eye->AddComponent<host::Camera>();
        // Orthographic size is half the visible height: 2.6 units of view gives 1.3.
        camera->orthographicSize = viewUnits / 2;
        camera->backgroundColor = {1, 1, 1, 1};
    }
    /// A hash of the frame drawn now.
    std::uint64_t DrawHash() {
        // Draws first so the pixels read back reflect the current pose; needs OpenCamera to have
        // run.
        system->DrawFrame();
        const host::PixelImage image = renderer->ReadPixels();
        std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
        for (std::uint8_t byte : image.rgba) hash = (hash ^ byte) * 1099511628211ull;
        return hash;
    }

    const std::filesystem::path assets = VONK_ASSETS_DIR;
    DesignTables tables;
    // Null until OpenCamera; declared before system, so default destruction also releases system
    // first.
    std::unique_ptr<host::SdlRenderer> renderer;
    std::unique_ptr<host::RenderSystem> system;
};

#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "host/engine/engine.h"
#include "host/engine/log.h"
#include "host/engine/scene_manager.h"
#include "host/platform/clock.h"

/// A fresh headless engine with one open scene "Test" per test; dates follow its frames, as
/// in the program.
class EngineTest : public testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<host::Engine>();
        host::Clock::FollowFrames(*engine);
        host::SceneManager::AddToBuild("Test", [](host::Scene&) {});
        host::SceneManager::LoadScene("Test");
    }
    void TearDown() override { engine.reset(); }

    /// Steps 1/60-second frames for that many seconds of game time.
    void Seconds(double s) { engine->RunSeconds(s); }
    void Frames(int n) { engine->RunFrames(n); }

    std::unique_ptr<host::Engine> engine;
    host::LogCapture log;
};

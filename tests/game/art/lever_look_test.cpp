#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "art_fixture.h"
#include "game/game_assets.h"
#include "game/levels/level_builder.h"
#include "game/levels/level_config.h"
#include "game/scenes/hero_player.h"
#include "game/tiled_map_json.h"
#include "host/engine/prefab.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/platformer_layers.h"
#include "host/render/sprite_renderer.h"
#include "level/lever_switch.h"

namespace {

using Json = nlohmann::ordered_json;

/// A lever on flat ground (its foot at kFoot) driving a door, built by the real level
/// builder, the real hero beside it, and a picture of the few units around the lever.
class LeverLookTest : public ArtTest {
protected:
    static constexpr host::Vector2 kFoot{5.5f, 2};
    static constexpr int kPixelsPerUnit = 48;
    static constexpr float kViewUnits = 5;

    void SetUp() override {
        ArtTest::SetUp();
        host::PlatformerLayers::Define();
        const int h = 6;
        Json objects = Json::array();
        objects.push_back(TiledObject(1, "", "PlayerStart", 64, 128, 64, 128));
        objects.push_back(TiledObject(2, "", "FinishGate", 640, 64, 64, 192));
        objects.push_back(TiledObject(3, "Door1", "Door", 576, 64, 64, 192));
        objects.push_back(TiledObject(
            4, "", "Lever", (kFoot.x - 0.5f) * 64, (h - kFoot.y - 1) * 64, 64, 64,
            Json::array({{{"name", "target"}, {"type", "string"}, {"value", "Door1"}}})));
        const Json map = TiledMap(
            12, h, [](int, int row) { return row >= 4; }, std::move(objects));
        assets = GameAssets::Create(tables);
        config = Levels::ParseLevelConfig(map.dump(), "lever.tmj");
        root = host::Instantiate(Levels::BuildLevelPrefab(config, *assets));
        hero = host::Instantiate(HeroPlayerPrefab(assets));
        OpenCamera(static_cast<int>(kViewUnits * kPixelsPerUnit), kViewUnits);
        host::Camera::main()->transform().localPosition = {kFoot.x, kFoot.y + 1.2f, -10};
        Frames(1);
        lever = root->GetComponentInChildren<LeverSwitch>(true);
        ASSERT_TRUE(lever);
        Collect(*lever->gameObject());
        ASSERT_FALSE(parts.empty());
    }

    void Collect(host::GameObject& at) {
        for (auto* r : at.GetComponents<host::SpriteRenderer>()) parts.push_back(r);
        for (int i = 0; i < at.transform.childCount(); ++i) Collect(*at.transform.GetChild(i));
    }
    void PutHeroAt(float x) {
        hero->GetComponent<host::CharacterController>()->Teleport({x, kFoot.y});
        Frames(2);
    }

    /// What the lever shows now: the pixels that change when its art is hidden, and their
    /// colours, each pixel with its place in world units above the lever's foot.
    struct Shown {
        struct Pixel {
            int index;         // in the picture, row by row
            host::Vector2 at;  // from the foot, world units
            host::Color colour;
        };
        std::vector<Pixel> pixels;
        int Count(const std::function<bool(const Pixel&)>& where) const {
            return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), where));
        }
    };
    Shown Look() {
        system->DrawFrame();
        const host::PixelImage with = renderer->ReadPixels();
        for (auto* part : parts) part->SetEnabled(false);
        system->DrawFrame();
        const host::PixelImage without = renderer->ReadPixels();
        for (auto* part : parts) part->SetEnabled(true);
        Shown shown;
        for (int y = 0; y < with.height; ++y)
            for (int x = 0; x < with.width; ++x) {
                const host::Color a = with.At(x, y), b = without.At(x, y);
                if (std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}) <
                    0.1f)
                    continue;
                const host::Vector3 w =
                    host::Camera::main()->ScreenToWorldPoint({x + 0.5f, y + 0.5f});
                shown.pixels.push_back({y * with.width + x, {w.x - kFoot.x, w.y - kFoot.y}, a});
            }
        return shown;
    }

    std::shared_ptr<GameAssets> assets;
    Levels::LevelConfig config;
    host::GameObject* root = nullptr;
    host::GameObject* hero = nullptr;
    LeverSwitch* lever = nullptr;
    std::vector<host::SpriteRenderer*> parts;
};

}  // namespace

// A player must see the lever, and see that he has pulled it, even standing at it: the lever
// is taller than the hero's shoulders, most of it shows around him while he stands at it,
// the handle lies on the other side once pulled, and the base stays where it stood but
// shows the change.
TEST_F(LeverLookTest, ALeverReadsAroundTheHeroAndShowsWhenItIsPulled) {
    PutHeroAt(1.5f);
    const Shown off = Look();
    float top = 0;
    for (const auto& p : off.pixels) top = std::max(top, p.at.y);
    EXPECT_GT(top, 1.5f) << "units above the ground";

    PutHeroAt(kFoot.x);  // into its trigger: the handle turns
    Frames(static_cast<int>(LeverSwitch::kTurnSeconds * 60) + 10);
    ASSERT_TRUE(lever->isOn);
    const Shown onBehindHero = Look();
    PutHeroAt(1.5f);
    const Shown on = Look();
    EXPECT_TRUE(lever->isOn) << "stepping off does not flip it back";
    EXPECT_GE(onBehindHero.pixels.size(), on.pixels.size() * 6 / 10)
        << "most of the lever shows around the hero standing at it";

    // The handle: the part above the hero's knees, left of the hinge while off, right once on.
    const auto handle = [](const Shown::Pixel& p) { return p.at.y > 0.8f; };
    const auto right = [&](const Shown::Pixel& p) { return handle(p) && p.at.x > 0; };
    EXPECT_LT(off.Count(right), off.Count(handle) / 5);
    EXPECT_GT(on.Count(right), on.Count(handle) * 4 / 5);

    // The base: the same outline in both states, in other colours.
    const auto base = [](const Shown::Pixel& p) { return p.at.y < 0.4f; };
    ASSERT_GT(off.Count(base), 0);
    std::map<int, host::Color> onBase;
    for (const auto& b : on.pixels)
        if (base(b)) onBase[b.index] = b.colour;
    int sameShape = 0, recoloured = 0;
    for (const auto& a : off.pixels) {
        if (!base(a)) continue;
        const auto b = onBase.find(a.index);
        if (b == onBase.end()) continue;
        ++sameShape;
        const host::Color& c = b->second;
        if (std::max({std::fabs(a.colour.r - c.r), std::fabs(a.colour.g - c.g),
                      std::fabs(a.colour.b - c.b)}) > 0.3f)
            ++recoloured;
    }
    EXPECT_GE(sameShape, off.Count(base) * 95 / 100) << "the base does not move";
    EXPECT_NEAR(on.Count(base), off.Count(base), off.Count(base) / 30) << "nor its outline";
    EXPECT_GT(recoloured, 2 * kPixelsPerUnit * kPixelsPerUnit / 100) << "a lamp changes colour";
}

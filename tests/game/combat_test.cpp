#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/art/hero_rig.h"
#include "game/art/world_animations.h"
#include "game/design_tables.h"
#include "game/game_assets.h"
#include "game/levels/level_builder.h"
#include "game/levels/level_config.h"
#include "game/scenes/hero_player.h"
#include "game/tiled_map_json.h"
#include "host/animation/animator.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/prefab.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "host/engine/time.h"
#include "host/input/input_manager.h"
#include "host/platformer/ai_act.h"
#include "host/platformer/ai_fly.h"
#include "host/platformer/ai_patrol.h"
#include "host/platformer/character.h"
#include "host/platformer/character_controller.h"
#include "host/platformer/character_horizontal_movement.h"
#include "host/platformer/health.h"
#include "host/platformer/hit_flash.h"
#include "host/platformer/platformer_layers.h"
#include "host/render/sprite_art.h"
#include "host/render/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace {

using Json = nlohmann::ordered_json;

/// A flat level 24 tiles long (ground top at y = 2) with one walker, built by the real level
/// builder, and the real hero beside it: the fights a player has, measured.
class CombatTest : public EngineTest {
protected:
    static constexpr float kGroundTop = 2;

    void SetUp() override {
        EngineTest::SetUp();
        host::Resources::ClearRoots();
        RegisterResourceRoots(VONK_ASSETS_DIR);
        host::PlatformerLayers::Define();
        host::InputManager::Main().ReleaseAll();
        // Input edges are frame numbers and the input manager outlives each engine.
        static int firstFrame = 0;
        firstFrame += 1000000;
        host::Time::frameCount = firstFrame;
        assets->design.levelTuning = LoadDesignTables(VONK_ASSETS_DIR).levelTuning;
    }
    void TearDown() override {
        host::InputManager::Main().ReleaseAll();
        EngineTest::TearDown();
        host::Resources::ClearRoots();
    }

    /// Builds the level (with a wall column at tile wallColumn when >= 0) and the hero with
    /// his feet at heroX facing right, the walker's feet at walkerX, standing still, and
    /// with withBat a bat hovering in place, its centre batHeight above the ground at batX.
    void Build(float heroX, float walkerX, int wallColumn = -1, bool withBat = false,
               float batX = 0, float batHeight = 0) {
        Json objects = Json::array();
        objects.push_back(TiledObject(1, "", "PlayerStart", 64, 128, 64, 128));
        objects.push_back(TiledObject(2, "", "FinishGate", 1408, 64, 64, 192));
        objects.push_back(TiledObject(3, "", "Walker", 640, 192, 64, 64));
        if (withBat)
            objects.push_back(
                TiledObject(4, "", "Bat", 320, 64, 64, 64,
                            Json::array({{{"name", "flyX"}, {"type", "float"}, {"value", 0}}})));
        const Json map = TiledMap(
            24, 6, [&](int column, int row) { return row >= 4 || column == wallColumn; },
            std::move(objects));
        config = Levels::ParseLevelConfig(map.dump(), "combat.tmj");
        root = host::Instantiate(Levels::BuildLevelPrefab(config, *assets));
        heroObject = host::Instantiate(HeroPlayerPrefab(assets));
        Frames(1);
        walker = root->GetComponentInChildren<host::AIPatrol>(true)->gameObject();
        walker->GetComponent<host::AIPatrol>()->SetEnabled(false);
        walker->GetComponent<host::CharacterHorizontalMovement>()->PermitAbility(false);
        Mover(walker)->Teleport({walkerX, kGroundTop});
        hero = heroObject->GetComponent<host::Character>();
        Mover(heroObject)->Teleport({heroX, kGroundTop});
        if (withBat) {
            bat = root->GetComponentInChildren<host::AIFly>(true)->gameObject();
            bat->transform.SetPosition({batX, kGroundTop + batHeight, 0});
        }
        Frames(2);
    }
    static host::CharacterController* Mover(host::GameObject* o) {
        return o->GetComponent<host::CharacterController>();
    }
    static float X(host::GameObject* o) { return o->transform.position().x; }
    void PressAttack() {
        host::InputManager::Main().Simulate(host::InputAction::Attack, true);
        Frames(1);
        host::InputManager::Main().Simulate(host::InputAction::Attack, false);
    }
    host::Health* WalkerHealth() const { return walker->GetComponent<host::Health>(); }
    host::Health* HeroHealth() const { return heroObject->GetComponent<host::Health>(); }
    /// Runs frames until the walker is struck (at most limit); the frames it took, or -1.
    int FramesUntilStruck(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (WalkerHealth()->IsDead()) return i;
            Frames(1);
        }
        return WalkerHealth()->IsDead() ? limit : -1;
    }

    std::shared_ptr<GameAssets> assets = std::make_shared<GameAssets>();
    Levels::LevelConfig config;
    host::GameObject* root = nullptr;
    host::GameObject* heroObject = nullptr;
    host::Character* hero = nullptr;
    host::GameObject* walker = nullptr;
    host::GameObject* bat = nullptr;
};

}  // namespace

// The blade reaches as far as it is drawn: a walker whose near side is just inside the
// swing falls, one just beyond it is untouched, facing either way.
TEST_F(CombatTest, TheBladeStrikesAWalkerAtTheEdgeOfItsReachAndNotBeyond) {
    const float farEdge = kHeroBladeOffset.x + kHeroBladeSize.x / 2;
    const float walkerHalf = 0.45f;  // the walker's body is 0.9 wide
    struct Case {
        float side;  // +1: walker to the right
        float gap;   // from the blade's far edge to the walker's near side
        bool struck;
    };
    const Case cases[] = {
        {1, -0.08f, true}, {1, 0.1f, false}, {-1, -0.08f, true}, {-1, 0.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " gap " << c.gap);
        TearDown();
        SetUp();
        const float heroX = 10;
        Build(heroX, heroX + c.side * (farEdge + c.gap + walkerHalf));
        hero->Face(c.side > 0);
        PressAttack();
        EXPECT_EQ(FramesUntilStruck(30) >= 0, c.struck);
        EXPECT_FALSE(HeroHealth()->IsDead());
    }
}

// A blow lands with weight: the hero and the walker stand still for the hit-stop (the
// walker's pose frozen too), then the walker is thrown back away from the hero, a short
// way, and the hero swings on.
TEST_F(CombatTest, AStruckWalkerStopsForTheHitStopThenIsKnockedBack) {
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        TearDown();
        SetUp();
        Build(10, 10 + side * 1.5f);
        hero->Face(side > 0);
        PressAttack();
        ASSERT_GE(FramesUntilStruck(30), 0);
        const float walkerAt = X(walker), heroAt = X(heroObject);
        auto* pose = walker->GetComponentInChildren<host::Animator>();
        ASSERT_NE(pose, nullptr);
        EXPECT_EQ(pose->speed, 0);
        EXPECT_TRUE(hero->InHitStop());
        Frames(2);  // 33 ms: still stopped
        EXPECT_FLOAT_EQ(X(walker), walkerAt);
        EXPECT_FLOAT_EQ(X(heroObject), heroAt);
        Frames(4);  // 100 ms after the blow: the stop is over
        EXPECT_FALSE(hero->InHitStop());
        EXPECT_EQ(pose->speed, 1);
        EXPECT_GT((X(walker) - walkerAt) * side, 0.05f) << "the push has begun";
        Frames(24);  // half a second after the blow
        const float pushed = (X(walker) - walkerAt) * side;
        EXPECT_GT(pushed, 0.8f);
        EXPECT_LT(pushed, 1.6f) << "a short push, not a slide";
        Frames(6);
        EXPECT_NEAR((X(walker) - walkerAt) * side, pushed, 0.01f) << "it has come to rest";
    }
}

// The push is cast like any move: a walker struck against a wall stops at its face.
TEST_F(CombatTest, AKnockBackNeverPushesIntoAWall) {
    Build(10, 11.5f, 12);  // the wall's tile spans x 12..13
    PressAttack();
    ASSERT_GE(FramesUntilStruck(30), 0);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        const host::Rect box = Mover(walker)->Bounds();
        ASSERT_LE(box.x + box.width, 12.0f + 1e-3f) << "frame " << i;
    }
}

// A lost heart shows: the touch throws the hero back a little; back at the checkpoint he
// blinks through his protection, the walker cannot touch him meanwhile, and once it ends
// he is visible and a touch costs a heart again.
TEST_F(CombatTest, AHurtHeroIsThrownBackThenBlinksThroughHisProtection) {
    Build(10, 10.7f);
    const float touchedAt = X(heroObject);
    for (int i = 0; i < 30 && !HeroHealth()->IsDead(); ++i) Frames(1);
    ASSERT_TRUE(HeroHealth()->IsDead()) << "the walker's touch";
    Frames(20);
    const float thrown = touchedAt - X(heroObject);
    EXPECT_GT(thrown, 0.3f);
    EXPECT_LT(thrown, 1.5f);

    hero->RespawnAt({10.1f, kGroundTop}, true);  // right beside the walker
    Frames(1);
    EXPECT_TRUE(HeroHealth()->Invulnerable);
    auto visibleParts = [&] {
        int shown = 0;
        std::function<void(host::GameObject&)> walk = [&](host::GameObject& o) {
            if (auto* r = o.GetComponent<host::SpriteRenderer>(); r && r->enabled()) ++shown;
            for (int i = 0; i < o.transform.childCount(); ++i) walk(*o.transform.GetChild(i));
        };
        walk(*heroObject);
        return shown;
    };
    int hiddenFrames = 0, shownFrames = 0;
    const int graceFrames = static_cast<int>(kHeroRespawnGraceSeconds * 60);
    for (int i = 0; i < graceFrames - 3; ++i) {
        Frames(1);
        (visibleParts() == 0 ? hiddenFrames : shownFrames)++;
        ASSERT_FALSE(HeroHealth()->IsDead()) << "protected, frame " << i;
    }
    EXPECT_GT(hiddenFrames, graceFrames / 4) << "he blinks all through it";
    EXPECT_GT(shownFrames, graceFrames / 4);
    Frames(6);
    EXPECT_GT(visibleParts(), 0);
    Frames(10);
    EXPECT_TRUE(HeroHealth()->IsDead()) << "protection over, still touching";
}

// A struck enemy lights up: a white copy of the frame it shows lies over it for an instant
// and is gone again while it falls.
TEST_F(CombatTest, AStruckWalkerFlashesWhite) {
    Build(10, 11.5f);
    auto* flash = walker->GetComponentInChildren<host::HitFlash>();
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(flash->Overlay(), nullptr);
    EXPECT_FALSE(flash->Overlay()->enabled());
    PressAttack();
    ASSERT_GE(FramesUntilStruck(30), 0);
    Frames(1);
    const host::SpriteRenderer* overlay = flash->Overlay();
    const auto* shown = flash->gameObject()->GetComponent<host::SpriteRenderer>();
    ASSERT_TRUE(overlay->enabled());
    EXPECT_GT(overlay->color.a, 0.5f);
    const bool whiteOfShown = (shown->sprite == WorldSprite("enemies/walker_a") &&
                               overlay->sprite == WorldSprite("enemies/walker_a_flash")) ||
                              (shown->sprite == WorldSprite("enemies/walker_b") &&
                               overlay->sprite == WorldSprite("enemies/walker_b_flash"));
    EXPECT_TRUE(whiteOfShown);
    ASSERT_NE(overlay->sprite, nullptr);
    EXPECT_GT(SpriteNativeSize(*overlay->sprite).x, 0) << "the white art exists";
    Frames(12);
    EXPECT_FALSE(overlay->enabled());
}

// A bat struck down reads as beaten: it stands still for the blow's stop, is thrown up and
// away from the hero, tumbles as it drops, comes to rest on the ground (or at a wall's face)
// and is gone only once its fall has been seen. Facing either way, and against a wall.
TEST_F(CombatTest, AStruckBatIsKnockedAwayAndTumblesDown) {
    struct Case {
        float side;      // +1: bat to the right of the hero
        int wallColumn;  // a wall it is thrown towards, or -1
    };
    for (const Case& c : {Case{1, -1}, Case{-1, -1}, Case{1, 11}}) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " wall " << c.wallColumn);
        TearDown();
        SetUp();
        Build(9.5f, 20, c.wallColumn, true, 9.5f + c.side * 1.1f, 1.2f);
        hero->Face(c.side > 0);
        auto* life = bat->GetComponent<host::Health>();
        PressAttack();
        for (int i = 0; i < 30 && !life->IsDead(); ++i) Frames(1);
        ASSERT_TRUE(life->IsDead()) << "the blade reaches the bat";
        const host::Vector3 struck = bat->transform.position();
        host::GameObject* picture = bat->transform.Find("Sprite");
        Frames(2);  // the hit-stop
        EXPECT_FLOAT_EQ(bat->transform.position().x, struck.x);
        Frames(8);
        const host::Vector3 thrown = bat->transform.position();
        if (c.wallColumn < 0) {
            EXPECT_GT((thrown.x - struck.x) * c.side, 0.2f) << "away from the hero";
        }
        EXPECT_GT(thrown.y, struck.y + 0.2f) << "up, off the blade";
        float lowest = thrown.y, turned = 0, rightmost = thrown.x;
        int shown = 10;
        for (; shown < 120 && bat->activeSelf(); ++shown) {
            lowest = std::min(lowest, bat->transform.position().y);
            rightmost = std::max(rightmost, bat->transform.position().x);
            turned = std::max(turned, std::fabs(picture->transform.localRotationZ));
            Frames(1);
        }
        EXPECT_LT(lowest, struck.y - 0.5f) << "it drops";
        EXPECT_GE(lowest, kGroundTop + 0.25f) << "onto the ground, not through it";
        if (c.wallColumn >= 0) {
            EXPECT_LE(rightmost, c.wallColumn - 0.25f) << "not into the wall";
        }
        EXPECT_GT(turned, 360) << "tumbling over";
        EXPECT_GE(shown, 40) << "the defeat is seen before it is gone";
        EXPECT_LT(shown, 60) << "and does not linger";
    }
}

// Beaten, a bat drops nothing more, even when its next bomb was due during its fall (a wall
// keeps it from being thrown out of the hero's range).
TEST_F(CombatTest, ABeatenBatDropsNoMoreBombs) {
    Build(9.5f, 20, 11, true, 10.6f, 1.2f);
    int acts = 0;
    bat->GetComponent<host::AIAct>()->act.Add([&] { ++acts; });
    Frames(70);  // its next bomb is due 1.5 s after the first
    ASSERT_FALSE(HeroHealth()->IsDead());
    PressAttack();
    for (int i = 0; i < 30 && !bat->GetComponent<host::Health>()->IsDead(); ++i) Frames(1);
    ASSERT_TRUE(bat->GetComponent<host::Health>()->IsDead());
    const int before = acts;
    Frames(50);
    EXPECT_EQ(acts, before);
}

// The blade is a weapon, not a body: a bat's bomb falling through the swing (beside the
// hero, never touching him) hurts nobody, however often he swings at it.
TEST_F(CombatTest, ABombFallingThroughTheSwingLeavesTheHeroUnhurt) {
    Build(9.5f, 20, -1, true, 10.6f, 4);  // the bat far above the blade's reach
    ASSERT_FALSE(bat->GetComponent<host::Health>()->IsDead());
    for (int swing = 0; swing < 8; ++swing) {
        PressAttack();
        Frames(14);
        ASSERT_FALSE(HeroHealth()->IsDead()) << "swing " << swing;
    }
    EXPECT_FALSE(bat->GetComponent<host::Health>()->IsDead()) << "out of reach";
}

// Walking into a wall is standing still: held against it the hero stops running (no legs
// going in place), and he runs again as soon as he walks away, either side.
TEST_F(CombatTest, AHeroWalkingIntoAWallStopsRunningInPlace) {
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        TearDown();
        SetUp();
        Build(10, 20, side > 0 ? 12 : 7);  // the wall's tile spans x 12..13 or 7..8
        auto* pose = heroObject->GetComponentInChildren<host::Animator>();
        ASSERT_NE(pose, nullptr);
        const auto toward = side > 0 ? host::InputAction::Right : host::InputAction::Left;
        const auto away = side > 0 ? host::InputAction::Left : host::InputAction::Right;
        host::InputManager::Main().Simulate(toward, true);
        Frames(10);
        EXPECT_TRUE(pose->GetBool(HeroParameter::isRun)) << "on the way";
        Frames(50);
        const float atWall = X(heroObject);
        EXPECT_NEAR(std::fabs(atWall - (side > 0 ? 12.0f : 8.0f)), kHeroBodySize.x / 2, 0.05f);
        EXPECT_FALSE(pose->GetBool(HeroParameter::isRun)) << "pushing against the wall";
        Frames(20);
        EXPECT_TRUE(pose->IsInState(HeroState::Idle)) << pose->currentStateName();
        host::InputManager::Main().Simulate(toward, false);
        host::InputManager::Main().Simulate(away, true);
        Frames(10);
        EXPECT_TRUE(pose->GetBool(HeroParameter::isRun)) << "walking away";
        host::InputManager::Main().Simulate(away, false);
    }
}

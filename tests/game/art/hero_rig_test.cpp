#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art_fixture.h"
#include "game/scenes/hero_player.h"
#include "host/animation/animator.h"
#include "host/animation/animator_controller.h"
#include "host/render/affine.h"
#include "host/render/camera.h"
#include "host/render/sprite_renderer.h"
#include "host/render/sprite_skin.h"

namespace {

namespace P = HeroParameter;
namespace S = HeroState;

class HeroRigTest : public ArtTest {
protected:
    void SetUp() override {
        ArtTest::SetUp();
        look.skin = tables.costumes->skins.front()->asset();
        look.weapon = tables.weapons->weapons.front()->sprWeapon;
        look.sortingOrder = 20;
        hero = host::Instantiate(HeroRigPrefab(look));
        animator = hero->GetComponent<host::Animator>();
        ASSERT_TRUE(animator);
    }
    host::GameObject* At(const std::string& path) const {
        host::GameObject* object = hero;
        size_t from = 0;
        while (object && from <= path.size()) {
            const size_t slash = path.find('/', from);
            object = object->transform.Find(path.substr(from, slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return object;
    }
    host::SpriteRenderer* Renderer(const std::string& path) const {
        host::GameObject* object = At(path);
        return object ? object->GetComponent<host::SpriteRenderer>() : nullptr;
    }
    /// Steps the animator in small ticks, as frames would.
    void Play(float seconds) {
        for (; seconds > 1e-4f; seconds -= 1.0f / 60) animator->Tick(std::min(seconds, 1.0f / 60));
    }
    /// A point riding on a part: px reference pixels from its joint (x forward, y up).
    host::GameObject* Probe(const std::string& path, host::Vector2 px) const {
        host::GameObject* at = At(path);
        host::GameObject* p = at->scene()->CreateGameObject("probe", at);
        p->transform.localPosition = {px.x / host::kReferencePixelsPerUnit,
                                      px.y / host::kReferencePixelsPerUnit, 0};
        return p;
    }
    float SlashAlpha(const char* which) const {
        return Renderer(std::string("body/slash/") + which)->color.a;
    }

    HeroLook look;
    host::GameObject* hero = nullptr;
    host::Animator* animator = nullptr;
};

TEST_F(HeroRigTest, EveryPartShowsItsSkinPartAndTheHandHoldsTheWeapon) {
    const struct {
        const char* path;
        const char* part;
    } parts[] = {{"body/leg_back/art", "leg_back"},  {"body/leg_front/art", "leg_front"},
                 {"body/torso/art", "torso"},        {"body/torso/arm_back/art", "arm_back"},
                 {"body/torso/head/art", "head"},    {"body/torso/head/face/art", "face"},
                 {"body/torso/head/hat/art", "hat"}, {"body/torso/arm_front/art", "arm_front"}};
    for (const auto& p : parts) {
        host::SpriteRenderer* part = Renderer(p.path);
        ASSERT_TRUE(part) << p.path;
        EXPECT_EQ(part->sprite, look.skin->GetSprite(p.part)) << p.path;
        EXPECT_GE(part->sortingOrder, 20);
    }
    EXPECT_EQ(Renderer("body/torso/arm_front/weapon")->sprite, look.weapon.weapon);
    EXPECT_EQ(Renderer("body/slash/fx")->sprite, look.weapon.fx);
    EXPECT_EQ(Renderer("body/slash/fx_smash_end")->sprite, look.weapon.fx_smash_end);
    EXPECT_LT(Renderer("body/torso/arm_front/weapon")->sortingOrder,
              Renderer("body/torso/arm_front/art")->sortingOrder)
        << "the hand closes over the grip";
    for (const char* which : {"fx", "fx_end", "fx_smash", "fx_smash_end"})
        EXPECT_EQ(SlashAlpha(which), 0);
}

TEST_F(HeroRigTest, DressingSwapsEveryPartAndTheWeapon) {
    const auto& other = *tables.costumes->skins.back();
    DressHeroSkin(*hero, other.asset());
    EXPECT_EQ(Renderer("body/torso/head/hat/art")->sprite, other.asset()->GetSprite("hat"));
    EXPECT_EQ(Renderer("body/leg_front/art")->sprite, other.asset()->GetSprite("leg_front"));
    const SpriteWeapon& axe = tables.weapons->weapons.back()->sprWeapon;
    DressHeroWeapon(*hero, axe);
    EXPECT_EQ(Renderer("body/torso/arm_front/weapon")->sprite, axe.weapon);
    EXPECT_EQ(Renderer("body/slash/fx_end")->sprite, axe.fx_end);
}

TEST_F(HeroRigTest, TheControllerHasTheParametersGameplaySets) {
    for (std::string_view name : {P::isRun, P::isGrounded, P::isFalling, P::Jump, P::Attack,
                                  P::AttackSmash, P::Hurt, P::Victory, P::Die})
        EXPECT_TRUE(animator->HasParameter(name)) << name;
    EXPECT_TRUE(animator->GetBool(P::isGrounded)) << "a hero starts on the ground";
}

TEST_F(HeroRigTest, MovementDrivesIdleRunJumpFallAndLand) {
    Play(0.1f);
    EXPECT_TRUE(animator->IsInState(S::Idle));
    animator->SetBool(P::isRun, true);
    Play(0.3f);
    EXPECT_TRUE(animator->IsInState(S::Run));
    const float legAt = At("body/leg_front")->transform.localRotationZ;
    Play(0.25f);
    EXPECT_NE(At("body/leg_front")->transform.localRotationZ, legAt) << "the legs swing";

    animator->SetTrigger(P::Jump);
    animator->SetBool(P::isGrounded, false);
    Play(0.02f);
    EXPECT_TRUE(animator->IsInState(S::Jump));
    EXPECT_GT(At("body")->transform.localScale.y, 1) << "stretched at take-off";
    animator->SetBool(P::isFalling, true);
    Play(0.3f);
    EXPECT_TRUE(animator->IsInState(S::Fall));
    animator->SetBool(P::isFalling, false);
    animator->SetBool(P::isGrounded, true);
    animator->SetBool(P::isRun, false);
    Play(0.02f);
    EXPECT_TRUE(animator->IsInState(S::Land));
    EXPECT_LT(At("body")->transform.localScale.y, 1) << "squashed on landing";
    Play(0.4f);
    EXPECT_TRUE(animator->IsInState(S::Idle));
}

TEST_F(HeroRigTest, AnAttackShowsTheSlashAndReportsTheHitThenReturns) {
    std::vector<std::string> events;
    animator->onEvent.Add([&](const std::string& name) { events.push_back(name); });
    Play(0.1f);
    animator->SetTrigger(P::Attack);
    Play(0.13f);
    EXPECT_TRUE(animator->IsInState(S::Attack));
    EXPECT_GT(SlashAlpha("fx"), 0.5f);
    Play(0.07f);
    EXPECT_GT(SlashAlpha("fx_end"), 0.3f);
    EXPECT_EQ(events, (std::vector<std::string>{"Hit"}));
    Play(0.4f);
    EXPECT_TRUE(animator->IsInState(S::Idle));
    EXPECT_EQ(SlashAlpha("fx"), 0);
    EXPECT_EQ(SlashAlpha("fx_end"), 0);
}

// The blade's damage area must reach as far as the swing is drawn: a player judges the
// reach by the picture. Probes ride on the sword's tip (64 px above its grip in the art)
// and on the outer edge of the slash arc (70 px from the shoulder, drawn from -35 to 115
// degrees) through the swing; the height counts the points in front of the body.
TEST_F(HeroRigTest, TheBladeAreaReachesAsFarAsTheDrawnSwing) {
    host::GameObject* tip = Probe("body/torso/arm_front/weapon", {0, 64});
    std::vector<host::GameObject*> probes{tip};
    for (float degrees : {-35.0f, 0.0f, 45.0f, 90.0f}) {
        const float r = degrees * 3.14159265f / 180;
        probes.push_back(Probe("body/slash/fx", {70 * std::cos(r), 70 * std::sin(r)}));
    }
    const float feet = hero->transform.position().y - kHeroFeet.y / host::kReferencePixelsPerUnit;
    float reach = 0, low = 1e9f, high = -1e9f;
    Play(0.1f);
    animator->SetTrigger(P::Attack);
    for (int frame = 0; frame < 20; ++frame) {
        Play(1.0f / 60);
        if (SlashAlpha("fx") < 0.5f) continue;  // only while the swing shows
        for (host::GameObject* p : probes) {
            const host::Vector3 w = p->transform.position();
            const float ahead = w.x - hero->transform.position().x;
            reach = std::max(reach, ahead);
            if (ahead < kHeroBodySize.x / 2) continue;
            low = std::min(low, w.y - feet);
            high = std::max(high, w.y - feet);
        }
    }
    EXPECT_NEAR(reach, 1.25f, 0.1f) << "the drawn swing, units in front of the hero's centre";
    const float farEdge = kHeroBladeOffset.x + kHeroBladeSize.x / 2;
    EXPECT_NEAR(farEdge, reach, 0.08f) << "the damage area ends where the drawn blade does";
    EXPECT_LE(kHeroBladeOffset.y - kHeroBladeSize.y / 2, low);
    EXPECT_GE(kHeroBladeOffset.y + kHeroBladeSize.y / 2, high);
}

TEST_F(HeroRigTest, HurtFlashesRedAndDeathEndsEverything) {
    Play(0.1f);
    animator->SetTrigger(P::Hurt);
    Play(0.06f);
    const host::Color tint = Renderer("body/torso/art")->color;
    EXPECT_EQ(tint.r, 1);
    EXPECT_LT(tint.g, 0.6f);
    Play(0.5f);
    EXPECT_EQ(Renderer("body/torso/art")->color, (host::Color{1, 1, 1, 1})) << "the flash ends";

    animator->SetBool(P::isRun, true);
    animator->SetTrigger(P::Die);
    Play(0.06f);
    EXPECT_LT(Renderer("body/torso/art")->color.g, 0.6f) << "the fatal touch flashes too";
    Play(0.54f);
    EXPECT_TRUE(animator->IsInState(S::Death));
    EXPECT_EQ(Renderer("body/torso/art")->color, (host::Color{1, 1, 1, 1}));
    EXPECT_NEAR(At("body")->transform.localRotationZ, 90, 1) << "fallen over";
    animator->SetTrigger(P::Attack);
    animator->SetTrigger(P::Victory);
    Play(0.5f);
    EXPECT_TRUE(animator->IsInState(S::Death));
}

TEST_F(HeroRigTest, VictoryRaisesTheArms) {
    Play(0.1f);
    animator->SetTrigger(P::Victory);
    Play(0.1f);
    EXPECT_TRUE(animator->IsInState(S::Victory));
    // The front arm holds the blade up and forward, clear of the face.
    EXPECT_GT(At("body/torso/arm_front")->transform.localRotationZ, 100);
    EXPECT_GT(At("body/torso/arm_back")->transform.localRotationZ, 140);
}

}  // namespace

namespace {

/// Where an object is drawn: its parents' and its own position, rotation and scale.
host::Affine2 WorldOf(const host::GameObject& object) {
    host::Affine2 m;
    for (const host::GameObject* at = &object; at; at = at->transform.parent()) {
        const host::Transform& t = at->transform;
        m = host::Affine2::Place({t.localPosition.x, t.localPosition.y}, t.localRotationZ,
                                 {t.localScale.x, t.localScale.y}) *
            m;
    }
    return m;
}

host::Affine2 Inverse(const host::Affine2& m) {
    const float det = m.a * m.d - m.b * m.c;
    host::Affine2 r{m.d / det, -m.b / det, -m.c / det, m.a / det, 0, 0};
    r.tx = -(r.a * m.tx + r.c * m.ty);
    r.ty = -(r.b * m.tx + r.d * m.ty);
    return r;
}

}  // namespace

// The player reads the hero by his face: no frame may show the weapon or the hand that holds
// it over it. At every frame of every state, and of every cross-fade between states (from
// several moments of the state left), with every weapon, the face is drawn with and without
// the weapon and the front arm; the two must be equal over the eyes and mouth (a box in the
// face's own frame, so it follows the head and the body's squash).
TEST_F(HeroRigTest, NoWeaponOrHandEverShowsOverTheFace) {
    constexpr int kSize = 48;  // one pixel per reference pixel: 0.75 units around the face
    OpenCamera(kSize, kSize / host::kReferencePixelsPerUnit);
    host::Camera* camera = host::Camera::main();
    host::GameObject* face = At("body/torso/head/face");
    // The arm's pictures and the weapon in its hand: every renderer just under the arm.
    std::vector<host::SpriteRenderer*> held;
    host::GameObject* arm = At("body/torso/arm_front");
    for (int i = 0; i < arm->transform.childCount(); ++i)
        if (auto* part = arm->transform.GetChild(i)->GetComponent<host::SpriteRenderer>())
            held.push_back(part);
    ASSERT_GE(held.size(), 2u) << "the arm's art and the weapon";
    const float px = 1.0f / host::kReferencePixelsPerUnit;
    // Eyes (x 2..18, 25 px above the neck) and mouth (x 7..14, 12 px up), y up from the neck,
    // where the head (24 px round, its centre 24 px above the neck) is drawn.
    auto inBox = [&](host::Vector2 q) {
        return q.x > 0 && q.x < 21 * px && q.y > 10 * px && q.y < 30 * px &&
               std::hypot(q.x, q.y - 24 * px) < 24 * px;
    };
    int framesSeen = 0;
    auto covered = [&] {
        const host::Affine2 place = WorldOf(*face);
        const host::Vector2 middle = place.Apply({10.5f * px, 20 * px});
        camera->transform().localPosition = {middle.x, middle.y,
                                             camera->transform().localPosition.z};
        system->DrawFrame();
        const host::PixelImage with = renderer->ReadPixels();
        for (host::SpriteRenderer* part : held) part->SetEnabled(false);
        system->DrawFrame();
        const host::PixelImage without = renderer->ReadPixels();
        for (host::SpriteRenderer* part : held) part->SetEnabled(true);
        ++framesSeen;
        const host::Affine2 toFace = Inverse(place);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const host::Vector3 w = camera->ScreenToWorldPoint({x + 0.5f, y + 0.5f});
                if (!inBox(toFace.Apply({w.x, w.y}))) continue;
                const host::Color a = with.At(x, y), b = without.At(x, y);
                if (std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}) >
                    0.1f)
                    return true;
            }
        return false;
    };

    const auto& controller = *animator->runtimeAnimatorController();
    for (const auto& item : tables.weapons->weapons) {
        SCOPED_TRACE(testing::Message() << "weapon " << item->id);
        DressHeroWeapon(*hero, item->sprWeapon);
        // Steps a frame at a time for that long, failing at the first frame that covers.
        auto watch = [&](float seconds, const std::string& what) {
            for (float t = 0; t < seconds; t += 1.0f / 60) {
                animator->Tick(1.0f / 60);
                if (!covered()) continue;
                ADD_FAILURE() << what << ", " << t << " s in (" << animator->currentStateName()
                              << " -> " << animator->nextStateName() << ")";
                return false;
            }
            return true;
        };
        auto start = [&](const host::AnimatorState& state, float phase) {
            animator->SetController(HeroAnimatorController());
            animator->Play(state.name, phase);
            animator->Tick(0);
        };
        bool clear = true;
        for (const host::AnimatorState& state : controller.states) {
            start(state, 0);
            clear = clear && !covered() && watch(state.motion->length(), state.name);
        }
        for (const host::AnimatorState& state : controller.states)
            for (const host::AnimatorStateTransition& way : state.transitions) {
                if (way.duration <= 0) continue;  // a cut shows only the two states' own frames
                for (float phase : {0.0f, 0.3f, 0.6f}) {
                    if (!clear) break;
                    start(state, phase);
                    for (const host::AnimatorCondition& when : way.conditions) {
                        const auto* parameter = controller.FindParameter(when.parameter);
                        if (parameter->type == host::AnimatorControllerParameterType::Trigger)
                            animator->SetTrigger(when.parameter);
                        else
                            animator->SetBool(when.parameter,
                                              when.mode == host::AnimatorConditionMode::If);
                    }
                    const float exit = way.hasExitTime ? way.exitTime * state.motion->length() : 0;
                    clear = watch(exit + way.duration + 0.05f,
                                  state.name + " to " + way.destinationState);
                }
            }
    }
    EXPECT_GT(framesSeen, 1000);
}

/*
 * Plays lists of feedbacks, such as sounds, vibration, colour flashes, camera shakes and
 * particles, and checks their order, length and effects. Sound goes through a static hook that the
 * fixture replaces with one writing to a list, and vibration is read from a device that counts its
 * calls. The later tests run particle bursts by themselves, stepping time and reading the particle
 * objects. Hook and device are shared by the whole program, so the fixture resets them around a
 * test.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/audio/audio_clip.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/platformer/camera_controller.h"
#include "host/platformer/feedback_player.h"
#include "host/platformer/particle_burst.h"
#include "host/render/camera.h"
#include "host/render/sprite_renderer.h"
#include "host/services/vibrator_device.h"
#include "support/engine_fixture.h"

using namespace host;

namespace {

class FeedbackTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        VibratorDevice::Reset();
        FeedbackPlayer::playSound = [this](const AudioClip& clip) {
            played.push_back("sound:" + clip.name);
        };
        player = CreateGameObject("Coin")->AddComponent<FeedbackPlayer>();
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it must not outlive it.
        FeedbackPlayer::playSound = nullptr;
        VibratorDevice::Reset();
        EngineTest::TearDown();
    }
    ParticleBurst* MakeBurst(const char* name = "Sparkle") {
        auto* burst = CreateGameObject(name)->AddComponent<ParticleBurst>();
        // Few particles and half a second of life keep the waits in the tests short; the times
        // below are chosen against this 0.5 s.
        burst->Count = 6;
        burst->Duration = 0.5f;
        return burst;
    }
    FeedbackPlayer* player = nullptr;
    std::vector<std::string> played;
};

TEST_F(FeedbackTest, PlaysEveryFeedbackInTheOrderAdded) {
    player->AddCall([this] { played.push_back("first"); });
    player->AddSound(std::make_shared<AudioClip>("coin", "coin.wav"));
    // A null clip is accepted and leaves no entry in the list.
    player->AddSound(nullptr);
    player->AddVibrate(40);
    player->AddCall([this] {
        // The call runs after the vibration was added, so it must already see a count of 1. This
        // puts the vibration into the checked order although it writes nothing to the list itself.
        played.push_back(VibratorDevice::Calls().vibrations == 1 ? "after vibrate"
                                                                 : "before vibrate");
    });
    player->PlayFeedbacks();
    EXPECT_EQ(played, (std::vector<std::string>{"first", "sound:coin", "after vibrate"}));
    EXPECT_EQ(VibratorDevice::Calls().lastMilliseconds, 40);
}

TEST_F(FeedbackTest, WithoutASoundHookOrWhileDisabledNothingBreaks) {
    player->AddSound(std::make_shared<AudioClip>("coin", "coin.wav"));
    player->AddCameraShake(1, 0.2f);  // no camera controller in the scene
    player->AddCall([this] { played.push_back("call"); });
    // With no hook and no camera controller, the sound and the shake have nothing to act on. The
    // call added after them must still run.
    FeedbackPlayer::playSound = nullptr;
    player->PlayFeedbacks();
    EXPECT_EQ(played, std::vector<std::string>{"call"});
    player->SetEnabled(false);
    player->PlayFeedbacks();
    // The list still has its one entry, so a disabled player runs nothing.
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(FeedbackTest, FlashTintsForItsDurationAndRestoresTheOwnColour) {
    auto* renderer = CreateGameObject("Hero")->AddComponent<SpriteRenderer>();
    const Color own{0.2f, 0.4f, 0.6f, 1};
    const Color red{1, 0, 0, 1};
    renderer->color = own;
    player->AddFlash(renderer, red, 0.2f);
    player->PlayFeedbacks();
    EXPECT_EQ(renderer->color, red);
    Seconds(0.1);
    // The renderer is red at this moment. The second flash must go back to the colour from before
    // the first one, not to the red it finds.
    player->PlayFeedbacks();  // a second hit during the flash
    // Now at 0.25 s: the first flash would have ended at 0.2, the second lasts from 0.1 to 0.3.
    // The next wait leads to 0.35, past both.
    Seconds(0.15);
    EXPECT_EQ(renderer->color, red) << "the second flash lasts its whole duration";
    Seconds(0.1);
    EXPECT_EQ(renderer->color, own);
}

TEST_F(FeedbackTest, ShakesTheLevelCamera) {
    GameObject* cameraObject = CreateGameObject("Main Camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->AddComponent<CameraController>();
    // Lets the camera controller take its place first, so that its own first move is not counted
    // as shaking.
    Frames(1);
    const Vector3 still = cameraObject->transform.position();
    player->AddCameraShake(0.5f, 0.3f);
    player->PlayFeedbacks();
    float moved = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        const Vector3 p = cameraObject->transform.position();
        // Keeps the largest offset seen, because a shaking camera may be close to its resting
        // place in a single frame.
        moved = std::max(moved, std::fabs(p.x - still.x) + std::fabs(p.y - still.y));
    }
    EXPECT_GT(moved, 0.01f);
}

TEST_F(FeedbackTest, PlaysParticlesWhereItIsTold) {
    ParticleBurst* burst = MakeBurst();
    player->AddParticles(burst);
    player->PlayFeedbacks(Vector3{4, 2, 0});
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_EQ(burst->transform().position(), (Vector3{4, 2, 0}));
}

TEST_F(FeedbackTest, ParticlesFlyOutFadeAndEnd) {
    ParticleBurst* burst = MakeBurst();
    burst->Play();
    ASSERT_EQ(burst->ParticleCount(), 6);
    // Counted after the first Play, when the particles exist, to compare with the count after the
    // second.
    const int children = burst->transform().childCount();
    // Sums the distances of the particles from the burst's centre, so flying out in different
    // directions does not cancel out.
    auto spread = [burst] {
        float total = 0;
        for (int i = 0; i < burst->ParticleCount(); ++i) {
            const Vector3 p = burst->Particle(i)->transform.localPosition;
            total += std::sqrt(p.x * p.x + p.y * p.y);
        }
        return total;
    };
    auto alpha = [burst] { return burst->Particle(0)->GetComponent<SpriteRenderer>()->color.a; };
    Seconds(0.1);
    const float early = spread();
    const float earlyAlpha = alpha();
    Seconds(0.2);
    EXPECT_GT(spread(), early);
    EXPECT_LT(alpha(), earlyAlpha);
    // 0.1 + 0.2 + 0.3 = 0.6 s, past the duration of 0.5. The particles are then switched off but
    // not destroyed, which is what lets the next Play use them again.
    Seconds(0.3);
    EXPECT_FALSE(burst->IsPlaying());
    for (int i = 0; i < burst->ParticleCount(); ++i) EXPECT_FALSE(burst->Particle(i)->activeSelf());
    // Playing again reuses the same particles.
    burst->Play();
    EXPECT_EQ(burst->transform().childCount(), children);
}

TEST_F(FeedbackTest, ABurstLooksTheSameEveryTime) {
    ParticleBurst* a = MakeBurst("A");
    ParticleBurst* b = MakeBurst("B");
    auto positions = [](ParticleBurst* burst) {
        std::vector<Vector3> at;
        for (int i = 0; i < burst->ParticleCount(); ++i)
            at.push_back(burst->Particle(i)->transform.localPosition);
        return at;
    };
    a->Play();
    Frames(5);
    const auto first = positions(a);
    b->Play();
    // The restart has to begin from the same state as a first play: nothing of the half-finished
    // run may carry over. Burst b shows that the pattern does not differ between objects either.
    a->Play();  // played again half-way through
    Frames(5);
    EXPECT_EQ(positions(a), first);
    EXPECT_EQ(positions(b), first);
}

TEST_F(FeedbackTest, ALoopingBurstKeepsGoingUntilStopped) {
    ParticleBurst* burst = MakeBurst();
    burst->loop = true;
    burst->Play();
    // With a duration of 0.5 s this is 3.4 rounds, so the burst is in the middle of its fourth and
    // its particles are visible.
    Seconds(1.7);
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_TRUE(burst->Particle(0)->activeSelf());
    burst->Stop();
    EXPECT_FALSE(burst->Particle(0)->activeSelf());
    // Waits a whole duration more, so a loop that started again after Stop would show.
    Seconds(0.5);
    EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(FeedbackTest, ABurstCanPlayWhenItsObjectIsActivated) {
    ParticleBurst* burst = MakeBurst();
    // The object was already active when this was set, so it has to be switched off and on for the
    // burst to start.
    burst->playOnEnable = true;
    burst->gameObject()->SetActive(false);
    EXPECT_FALSE(burst->IsPlaying());
    burst->gameObject()->SetActive(true);
    EXPECT_TRUE(burst->IsPlaying());
}

}  // namespace

/*
 * Checks the decibel conversion, the mixer groups, the audio sources and both the silent and the
 * SDL backend. Sources play clips through a mixer group on the current backend, which gives each
 * sound a voice numbered from 1 in order of play. The fixture installs a silent backend that
 * records every sound and follows the engine's time, so tests can read back what would be heard.
 * The later tests move to SDL, directly or through a device opened in the background that takes
 * over the voices still playing. The current backend, the clip folder and cache, and SDL's
 * environment variable are shared by the whole process.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/audio/audio_backend.h"
#include "host/audio/audio_clip.h"
#include "host/audio/audio_mixer.h"
#include "host/audio/audio_source.h"
#include "host/audio/sdl/sdl_audio_backend.h"
#include "host/audio/silent_audio_backend.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "support/engine_fixture.h"
#include "support/without_threads.h"

using namespace host;

namespace {

const std::filesystem::path kAudio = std::filesystem::path(VONK_ASSETS_DIR) / "audio";

/// Every sound the game plays.
const char* const kGameSounds[] = {"jump", "land", "coin",  "hit",    "hurt",       "enemy_pop",
                                   "gate", "cage", "click", "reward", "music_menu", "music_level"};

// Runs each test on a fresh silent backend and mixer, with the game's real sound files.
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto backend = std::make_unique<SilentAudioBackend>();
        // Taken before the move below hands the backend over. The tests that switch to another
        // backend do not touch this pointer afterwards.
        silent = backend.get();
        AudioBackend::Use(std::move(backend));
        AudioClip::SetFolder(kAudio);
        mixer = AudioMixer::CreateDefault();
    }
    void TearDown() override {
        EngineTest::TearDown();  // sources stop while the backend is still there
        AudioBackend::Close();
        // Clips are cached by the class, not by the fixture, so they are dropped here to let the
        // next test load its own.
        AudioClip::ClearCache();
    }
    AudioSource* Source(const char* clipName, const char* groupName, bool loop = false) {
        auto* source =
            CreateGameObject(std::string("Source_") + clipName)->AddComponent<AudioSource>();
        // The clip, group and loop are set after AddComponent, so a source is already enabled
        // before it has anything to play.
        source->clip = AudioClip::Load(clipName);
        source->group = mixer->FindGroup(groupName);
        source->loop = loop;
        return source;
    }

    SilentAudioBackend* silent = nullptr;
    std::shared_ptr<AudioMixer> mixer;
};

}  // namespace

// Gain is 10 to the power of decibels / 20, so -20 gives 0.1 and about -6.02 gives a half. From
// -80 down the result is silence, and 40 is cut to the gain of 10 that belongs to 20 decibels.
TEST(AudioMixerDecibels, MapToLinearGain) {
    const struct {
        float decibels;
        float gain;
    } cases[] = {{0, 1},       {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f},
                 {6.0206f, 2}, {-80, 0},         {-200, 0},   {40, 10}};
    for (const auto& c : cases) {
        EXPECT_NEAR(DecibelsToGain(c.decibels), c.gain, 1e-4) << c.decibels;
        // Values that were cut off cannot be turned back into what they were: -200 ends as gain 0
        // and 40 as gain 10. Only the others make the round trip.
        if (c.gain > 0 && c.decibels <= kMaxDecibels) {
            EXPECT_NEAR(GainToDecibels(c.gain), c.decibels, 1e-3);
        }
    }
    // The logarithm of 0 has no finite value, so silence maps to the floor instead.
    EXPECT_EQ(GainToDecibels(0), kSilentDecibels);
}

TEST_F(AudioTest, GroupsExposeVolumeParametersNamedLikeThem) {
    for (const char* name : {"Master", "Music", "Sound"}) {
        // Starts at a value no group has, so reading 0 afterwards shows that GetFloat wrote it.
        float value = 99;
        ASSERT_TRUE(mixer->GetFloat(name, value)) << name;
        EXPECT_EQ(value, 0) << name;
        ASSERT_NE(mixer->FindGroup(name), nullptr);
    }
    float value = 5;
    // An unknown name is refused by both calls, and the variable passed to GetFloat keeps its 5.
    EXPECT_FALSE(mixer->SetFloat("Voice", -10));
    EXPECT_FALSE(mixer->GetFloat("Voice", value));
    EXPECT_EQ(value, 5);

    // Accepted, but stored as -80, the lowest level.
    EXPECT_TRUE(mixer->SetFloat("Music", -200));
    mixer->GetFloat("Music", value);
    EXPECT_EQ(value, -80);
    EXPECT_EQ(mixer->FindGroup("Music")->EffectiveGain(), 0);

    // The master's volume multiplies its children's.
    mixer->SetFloat("Music", -6.0206f);
    // Both now stand at a half, so Music comes out at 0.5 * 0.5 = 0.25. Sound is still at 0
    // decibels and is lowered by the master alone, to 0.5.
    mixer->SetFloat("Master", -6.0206f);
    EXPECT_NEAR(mixer->FindGroup("Music")->EffectiveGain(), 0.25f, 1e-4);
    EXPECT_NEAR(mixer->FindGroup("Sound")->EffectiveGain(), 0.5f, 1e-4);
}

TEST_F(AudioTest, MinusEightyDecibelsSilencesWhatPlaysThroughTheGroup) {
    AudioSource* music = Source("music_menu", "Music", true);
    AudioSource* sound = Source("coin", "Sound");
    music->Play();
    sound->Play();
    const std::vector<PlayedSound>& played = silent->played();
    ASSERT_EQ(played.size(), 2u);

    AudioBackend& backend = AudioBackend::Current();
    auto musicGain = [&] { return backend.VoiceGain(1); };  // the first voice
    EXPECT_EQ(musicGain(), 1);
    mixer->SetFloat("Music", -80);  // the music switch off: silent, but still running
    EXPECT_EQ(musicGain(), 0);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(backend.VoiceGain(2), 1);  // sound effects untouched
    mixer->SetFloat("Music", 0);
    // The change reaches a voice that is already playing; the music was not started again.
    EXPECT_EQ(musicGain(), 1);

    mixer->SetFloat("Sound", -80);
    // A sound played into a silenced group is still started and recorded, with gain 0.
    sound->PlayOneShot(AudioClip::Load("jump"));
    EXPECT_EQ(silent->played().back().gain, 0);
    // The source's own volume also applies to its running voice, here 0.5 times a group gain of 1.
    music->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(musicGain(), 0.5f);
}

TEST_F(AudioTest, SilentBackendKeepsWhatPlaysAndForHowLong) {
    AudioSource* music = Source("music_level", "Music", true);
    AudioSource* effects = Source("coin", "Sound");
    music->Play();
    // One-shots do not replace each other: both run at once on the same source, and the second
    // brings its own volume of 0.5.
    effects->PlayOneShot(AudioClip::Load("jump"));
    effects->PlayOneShot(AudioClip::Load("coin"), 0.5f);
    ASSERT_EQ(silent->played().size(), 3u);
    EXPECT_EQ(silent->played()[0].clip, "music_level");
    EXPECT_EQ(silent->played()[0].group, "Music");
    EXPECT_TRUE(silent->played()[0].loop);
    EXPECT_EQ(silent->played()[1].clip, "jump");
    EXPECT_EQ(silent->played()[1].group, "Sound");
    EXPECT_FLOAT_EQ(silent->played()[2].gain, 0.5f);
    // This lists what is sounding now, while played() keeps everything ever started, including
    // sounds that have ended.
    EXPECT_EQ(silent->PlayingClips(), (std::vector<std::string>{"music_level", "jump", "coin"}));

    Seconds(0.3);  // the jump (0.18 s) is over, the coin (0.42 s) is not
    EXPECT_EQ(silent->PlayingClips(), (std::vector<std::string>{"music_level", "coin"}));
    Seconds(30);  // loops go on
    EXPECT_EQ(silent->PlayingClips(), (std::vector<std::string>{"music_level"}));

    // Playing again restarts; disabling the source or destroying it stops it.
    music->Play();
    EXPECT_EQ(silent->PlayingClips().size(), 1u);
    music->SetEnabled(false);
    EXPECT_TRUE(silent->PlayingClips().empty());
    music->Play();  // a disabled source plays nothing
    // Three sounds from before and the restart make four, so the call on the disabled source added
    // none.
    EXPECT_EQ(silent->played().size(), 4u);
    music->SetEnabled(true);
    music->Play();
    Destroy(music->gameObject());
    // Gives the engine a frame to carry out the destruction.
    Frames(1);
    EXPECT_TRUE(silent->PlayingClips().empty());
}

TEST_F(AudioTest, PlayOnAwakeStartsOnceTheSourceStartsAndOnEveryEnable) {
    AudioSource* source = Source("music_menu", "Music", true);
    source->playOnAwake = true;
    EXPECT_TRUE(silent->played().empty());  // the clip is set after the first enabling
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    // Once the source has started, enabling it again plays at once, without waiting for a frame.
    // That makes the second recorded sound.
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(silent->played().size(), 2u);
}

TEST_F(AudioTest, TheGameSoundsAreShippedSmall) {
    std::uintmax_t total = 0;
    for (const char* name : kGameSounds) {
        auto clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->frequency, 22050) << name;
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_GT(clip->lengthSeconds, 0.02f) << name;
        // Adds up the files as they lie on disk; all twelve together must stay below 3 MiB.
        total += std::filesystem::file_size(clip->file);
    }
    EXPECT_LT(total, 3u * 1024 * 1024);
    EXPECT_TRUE(std::filesystem::exists(kAudio / "LICENSE.txt"));

    // Leaves only the warnings of the two loads below to be counted. The second one must fail
    // quietly, so a missing sound asked for again and again does not fill the log.
    log.Clear();
    EXPECT_EQ(AudioClip::Load("no_such_sound"), nullptr);
    EXPECT_EQ(AudioClip::Load("no_such_sound"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no_such_sound"), 1);
}

TEST_F(AudioTest, SdlBackendDecodesAndPlaysEveryGameSound) {
    // The dummy driver plays into nothing, so this runs on any machine.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string message;
    auto sdl = SdlAudioBackend::Open(message);
    ASSERT_NE(sdl, nullptr) << "no SDL audio even with the dummy driver";
    AudioBackend::Use(std::move(sdl));
    AudioBackend& backend = AudioBackend::Current();
    EXPECT_STREQ(backend.name(), "sdl");

    const auto group = mixer->FindGroup("Sound");
    for (const char* name : kGameSounds) {
        // Looped, so even the shortest sound is still playing when the checks come. A voice of 0
        // would mean that nothing was started.
        const int voice = backend.Play(*AudioClip::Load(name), group, 1, true);
        EXPECT_NE(voice, 0) << name;
        EXPECT_TRUE(backend.IsPlaying(voice)) << name;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "could not be decoded"), 0);
    mixer->SetFloat("Sound", -80);
    // The new backend counts its voices from 1 again, so this is the first sound of the list.
    EXPECT_EQ(backend.VoiceGain(1), 0);
    // Stopping one voice must leave its neighbours running.
    backend.Stop(1);
    EXPECT_FALSE(backend.IsPlaying(1));
    EXPECT_TRUE(backend.IsPlaying(2));
    backend.StopAll();
    EXPECT_FALSE(backend.IsPlaying(2));
}

// Sounds begun before the device is ready play on the silent backend. When the device is taken,
// the looping music moves over with its gain, while the jump, long finished, is not played again.
TEST_F(AudioTest, ADeviceOpenedInTheBackgroundTakesOverTheMusicButNotFinishedSounds) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSource* music = Source("music_menu", "Music", true);
    AudioSource* jump = Source("jump", "Sound");
    AudioBackend::OpenInBackground(false);
    EXPECT_STREQ(AudioBackend::Current().name(), "silent");  // until the device is taken
    music->Play();
    jump->Play();
    mixer->SetFloat("Music", -80);  // a muted music stays muted on the device
    engine->RunSeconds(1);          // the jump has ended by now; the loop has not

    // True waits for the opening to finish, so the result does not depend on how fast the other
    // thread is.
    ASSERT_TRUE(AudioBackend::TakeOpenedDevice(true));
    AudioBackend& device = AudioBackend::Current();
    ASSERT_STREQ(device.name(), "sdl") << "no SDL audio even with the dummy driver";
    // The music was the first voice (1), the jump the second.
    EXPECT_TRUE(music->isPlaying());
    // The music keeps its voice number on the new backend, so the number its source holds still
    // finds it.
    EXPECT_TRUE(device.IsPlaying(1));
    EXPECT_FALSE(jump->isPlaying());
    EXPECT_EQ(device.VoiceGain(1), 0);
    // A carried voice goes on following its mixer group.
    mixer->SetFloat("Music", 0);
    EXPECT_GT(device.VoiceGain(1), 0.99f);
    // New sounds get voices of their own, not the carried music's.
    jump->Play();
    // Numbering continues after the two voices of the silent backend. Were it to begin again, the
    // new jump could share voice 1 with the music, and stopping the music would end both.
    EXPECT_TRUE(device.IsPlaying(3));
    music->Stop();
    EXPECT_FALSE(device.IsPlaying(1));
    EXPECT_TRUE(jump->isPlaying());
    EXPECT_FALSE(AudioBackend::TakeOpenedDevice(true));  // nothing more to take
}

TEST_F(AudioTest, WithoutThreadsTheDeviceWaitsForTheFirstScreenThenOpensAndIsTakenAFrameApart) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Puts the audio code in its threadless mode while this object lives.
    WithoutThreads mode;
    AudioSource* music = Source("music_menu", "Music", true);
    AudioBackend::OpenInBackground(false);
    music->Play();
    // The start-up's frames: nothing opens, the music is held by the silent backend.
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(AudioBackend::TakeOpenedDevice(false));
    EXPECT_STREQ(AudioBackend::Current().name(), "silent");
    // Releases the opening that was held back. The next call opens the device and still returns
    // false; the one after it takes the device.
    AudioBackend::StartUpOver();
    EXPECT_FALSE(AudioBackend::TakeOpenedDevice(false));  // the device opens
    EXPECT_STREQ(AudioBackend::Current().name(), "silent");
    ASSERT_TRUE(AudioBackend::TakeOpenedDevice(false));  // and is taken with the music
    EXPECT_STREQ(AudioBackend::Current().name(), "sdl");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(AudioBackend::Current().IsPlaying(1));
    // The device was handed over once, so there is nothing left to take.
    EXPECT_FALSE(AudioBackend::TakeOpenedDevice(false));
}

TEST_F(AudioTest, WithoutThreadsAnOpenHeldBackIsMadeWhenWaitedFor) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WithoutThreads mode;
    AudioBackend::OpenInBackground(false);
    // Waiting forces the opening at once, although StartUpOver was not called.
    ASSERT_TRUE(AudioBackend::TakeOpenedDevice(true));
    EXPECT_STREQ(AudioBackend::Current().name(), "sdl");
    // Closed before the start-up ends: nothing is left to open afterwards.
    AudioBackend::OpenInBackground(false);
    // Closing also drops the pending open.
    AudioBackend::Close();
    AudioBackend::StartUpOver();
    // Asked twice, because opening and taking fall in separate calls: a forgotten request would
    // only show in the second.
    EXPECT_FALSE(AudioBackend::TakeOpenedDevice(false));
    EXPECT_FALSE(AudioBackend::TakeOpenedDevice(false));
    EXPECT_STREQ(AudioBackend::Current().name(), "silent");
}

TEST_F(AudioTest, NoDeviceInTheBackgroundLeavesTheGameSilentAndSaysSo) {
    // Names a driver SDL does not have, so opening must fail on every machine.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioSource* music = Source("music_menu", "Music", true);
    AudioBackend::OpenInBackground(false);
    music->Play();
    // True here means the attempt is settled, not that there is a device: the silent backend stays
    // current.
    ASSERT_TRUE(AudioBackend::TakeOpenedDevice(true));
    // The variable belongs to the process, so it would otherwise outlive this test.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_STREQ(AudioBackend::Current().name(), "silent");
    EXPECT_EQ(log.Count(LogLevel::Warning, "no sound device; playing silently"), 1);
}

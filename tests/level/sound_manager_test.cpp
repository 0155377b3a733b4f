/*
 * Checks that the sound manager turns its music and sound switches into mixer levels, stores them,
 * and plays clips through the right mixer group. The fixture installs a silent backend that
 * records what is played. It also shares one settings object and one mixer with the manager, so a
 * test can flip a switch and read the effect back.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/prefs_serialize_provider.h"
#include "host/audio/audio_backend.h"
#include "host/audio/audio_clip.h"
#include "host/audio/audio_mixer.h"
#include "host/audio/silent_audio_backend.h"
#include "level/sound_manager.h"
#include "support/saved_data_fixture.h"

using namespace Harlune::Common::SaveLoadSystem;

namespace {

class SoundManagerTest : public SavedDataTest {
protected:
    void SetUp() override {
        SavedDataTest::SetUp();
        auto backend = std::make_unique<host::SilentAudioBackend>();
        // Taken before the move below, which leaves the unique_ptr empty; the tests read the
        // played clips through this pointer.
        silent = backend.get();
        host::AudioBackend::Use(std::move(backend));
        host::AudioClip::SetFolder(std::string(VONK_ASSETS_DIR) + "/audio");
    }
    void TearDown() override {
        SavedDataTest::TearDown();
        host::AudioBackend::Close();
        host::AudioClip::ClearCache();
    }
    SoundManager* Make(bool music, bool sound) {
        host::GameObject* go = host::CreateGameObject("SoundManager");
        auto* saver = go->AddComponent<DataSaver>();
        saver->settings = std::make_shared<JsonSerializeSettings>();
        saver->provider = std::make_shared<PrefsSerializeProvider>();
        settings->isMusic = music;
        settings->isSound = sound;
        auto* manager = go->AddComponent<SoundManager>();
        manager->masterMixer = mixer;
        manager->dataSaver = saver;
        manager->settingData = settings;
        // The fields are filled in after AddComponent, so the manager can use them only once a
        // frame runs.
        Frames(1);
        return manager;
    }
    float Decibels(const char* group) {
        // Starts at 1, neither the muted -80 nor the full 0, so a read that leaves it unchanged
        // fails the checks.
        float db = 1;
        mixer->GetFloat(group, db);
        return db;
    }

    host::SilentAudioBackend* silent = nullptr;
    std::shared_ptr<host::AudioMixer> mixer = host::AudioMixer::CreateDefault();
    std::shared_ptr<SettingData> settings = std::make_shared<SettingData>();
};

}  // namespace

TEST_F(SoundManagerTest, StartAppliesAndSavesTheSavedSwitches) {
    Make(false, true);
    EXPECT_FLOAT_EQ(Decibels("Music"), -80);
    EXPECT_FLOAT_EQ(Decibels("Sound"), 0);
    EXPECT_EQ(Stored("SettingData"), R"({"isMusic":false,"isSound":true,"isVibration":true})");
}

TEST_F(SoundManagerTest, SwitchesMuteTheirGroupAtOnceAndAreSaved) {
    SoundManager* manager = Make(true, true);
    manager->MusicSetting(false);
    EXPECT_FLOAT_EQ(Decibels("Music"), -80);
    EXPECT_FALSE(settings->isMusic);
    manager->SoundSetting(false);
    // Music returns while sound stays off, so neither switch may touch the other's group.
    manager->MusicSetting(true);
    EXPECT_FLOAT_EQ(Decibels("Music"), 0);
    EXPECT_FLOAT_EQ(Decibels("Sound"), -80);
    EXPECT_EQ(nlohmann::json::parse(Stored("SettingData"))["isSound"], false);
}

TEST_F(SoundManagerTest, MusicLoopsThroughTheMusicGroupAndIsNotRestartedByTheSameClip) {
    SoundManager* manager = Make(true, true);
    const auto menu = host::AudioClip::Load("music_menu");
    manager->PlayBackgroundMusic(menu);
    manager->PlayBackgroundMusic(menu);
    manager->PlaySound(host::AudioClip::Load("coin"));
    // Three calls leave two records: the repeated menu clip adds nothing, so the coin is at index
    // 1.
    ASSERT_EQ(silent->played().size(), 2u);
    EXPECT_EQ(silent->played()[0].group, "Music");
    EXPECT_TRUE(silent->played()[0].loop);
    EXPECT_EQ(silent->played()[1].group, "Sound");
}

/*
 * Tests the provider that stores each record as a file in the current data folder. The fixture
 * points that process-wide folder at a temporary one and puts the old value back afterwards.
 * Writes are followed from the callback to the bytes on disk, including a refused write, and reads
 * cover a missing file. Some tests also go through SaveRecord and LoadRecord, to check how the
 * provider and the loader work together.
 */
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/save_load/file_serialize_provider.h"
#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/save_load.h"
#include "common/save_load/test_records.h"
#include "host/engine/log.h"
#include "host/platform/data_folder.h"
#include "support/temp_folder.h"

namespace Harlune::Common::SaveLoadSystem {
namespace {

using save_load_test::Player;
using save_load_test::PlayerData;

class FileProvider : public testing::Test {
protected:
    void SetUp() override {
        // Remembered before the switch because the setting outlives the test; without the restore
        // in TearDown, later tests would use a folder that belonged to this one.
        previous = host::DataFolder::Current();
        host::DataFolder::SetCurrent(folder.Path());
    }
    void TearDown() override { host::DataFolder::SetCurrent(previous); }

    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to make comparisons
        // repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path previous;
    test::TempFolder folder;
    FileSerializeProvider provider;
};

TEST_F(FileProvider, ReplacesTheWholeFileNamedByTheStorageName) {
    std::vector<bool> seen;
    // The first text is longer on purpose: if the second write only overlaid it, the tail of the
    // old text would remain after "short".
    provider.Write("a much longer first text", "PlayerData",
                   [&](bool done) { seen.push_back(done); });
    provider.Write("short", "PlayerData", [&](bool done) { seen.push_back(done); });
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_EQ(folder.ReadText("PlayerData"), "short");
    EXPECT_EQ(provider.Read("PlayerData"), "short");
    EXPECT_EQ(FileNames(), std::vector<std::string>{"PlayerData"});  // no temporary left

    JsonSerializeSettings settings;
    const PlayerData player = Player(5, 2, 140);
    // Saves to the same file name again, so the coin value of 140 must come from this save and not
    // from the earlier text.
    SaveRecord<PlayerData>(&settings, &provider, &player, [](bool) {});
    PlayerData loaded;
    EXPECT_TRUE(LoadRecord<PlayerData>(&settings, &provider, &loaded).ok);
    EXPECT_EQ(loaded.coin, 140);
}

TEST_F(FileProvider, AFailedWriteReportsFalseThenThrows) {
    // A folder in the file's place cannot be replaced by a file.
    std::filesystem::create_directories(folder.Path() / "PlayerData" / "inside");
    std::vector<bool> seen;
    // Caught by hand and not with EXPECT_THROW, so that the message can be read and the callback
    // shown to have run before the exception arrived.
    try {
        provider.Write("text", "PlayerData", [&](bool done) { seen.push_back(done); });
        ADD_FAILURE() << "the write did not throw";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("PlayerData"), std::string::npos) << error.what();
        EXPECT_EQ(seen, std::vector<bool>{false});
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "PlayerData" / "inside"));
    // A failed write must clear away its temporary file as well.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "PlayerData.tmp"));
}

TEST_F(FileProvider, ReadingAMissingFileThrowsTheSystemsMessage) {
    try {
        provider.Read("SettingData");
        ADD_FAILURE() << "the read did not throw";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos)
            << error.what();
    }

    // The loader does not catch it: the record stays as it was.
    JsonSerializeSettings settings;
    PlayerData player = Player(1, 3, 0);
    // Unlike damaged text, which gives a result that is not ok, a missing file reaches the caller
    // as an exception.
    EXPECT_THROW(LoadRecord<PlayerData>(&settings, &provider, &player), std::runtime_error);
    EXPECT_EQ(player.live, 3);
}

TEST_F(FileProvider, KeepAsideTakesTheFirstFreeNameAndNeverOverwrites) {
    folder.Write("GiftData.unreadable", "older");
    EXPECT_EQ(provider.KeepAside("GiftData", "{bad"), "GiftData.unreadable.2");
    // The second file already holds this very text, so its name is returned again and no further
    // copy is made. The different text "[]" then moves on to the next number.
    EXPECT_EQ(provider.KeepAside("GiftData", "{bad"), "GiftData.unreadable.2");
    EXPECT_EQ(provider.KeepAside("GiftData", "[]"), "GiftData.unreadable.3");
    EXPECT_EQ(folder.ReadText("GiftData.unreadable"), "older");
    EXPECT_EQ(folder.ReadText("GiftData.unreadable.2"), "{bad");
    EXPECT_EQ(folder.ReadText("GiftData.unreadable.3"), "[]");

    // Through the loader, with its one warning.
    folder.Write("PlayerData", R"({"coin":)");
    JsonSerializeSettings settings;
    PlayerData player = Player(1, 3, 0);
    host::LogCapture log;
    EXPECT_FALSE(LoadRecord<PlayerData>(&settings, &provider, &player).ok);
    EXPECT_EQ(
        log.Count(host::LogLevel::Warning, R"(its text is kept under "PlayerData.unreadable")"), 1);
    // No earlier copy exists for this record, so the plain name without a number is used.
    EXPECT_EQ(folder.ReadText("PlayerData.unreadable"), R"({"coin":)");
}

TEST(FileProviderWithoutFolder, FailsRatherThanWritingSomewhereElse) {
    // This test does not use the fixture, so it saves and restores the folder itself.
    const std::filesystem::path previous = host::DataFolder::Current();
    host::DataFolder::SetCurrent({});
    FileSerializeProvider provider;
    std::vector<bool> seen;
    EXPECT_THROW(provider.Write("text", "PlayerData", [&](bool done) { seen.push_back(done); }),
                 std::runtime_error);
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_THROW(provider.Read("PlayerData"), std::runtime_error);
    // The path is relative to the working directory, where a write without a data folder could
    // otherwise have ended up.
    EXPECT_FALSE(std::filesystem::exists("PlayerData"));
    host::DataFolder::SetCurrent(previous);
}

}  // namespace
}  // namespace Harlune::Common::SaveLoadSystem

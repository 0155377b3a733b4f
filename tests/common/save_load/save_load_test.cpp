/*
 * Exercises SaveRecord and LoadRecord from a record object through JSON text to a key in the
 * preference store, and back. The fixture installs an in-memory store behind the global
 * PlayerPrefs, so a test can plant text under a key or inspect what a save wrote; tests that need
 * write errors swap in a store that throws. Results are watched through the store's keys, the
 * flags given to completion callbacks, the captured log and the player notices. The notices are
 * global, so the test that reads them resets them before and after.
 */
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/save_load/json_serialize_settings.h"
#include "common/save_load/prefs_serialize_provider.h"
#include "common/save_load/save_load.h"
#include "common/save_load/test_records.h"
#include "common/ui/player_notices.h"
#include "host/engine/log.h"
#include "host/platform/player_prefs.h"
#include "host/platform/sqlite_preferences.h"

namespace Harlune::Common::SaveLoadSystem {
namespace {

using save_load_test::Player;
using save_load_test::PlayerData;
using save_load_test::WeaponData;
using save_load_test::WeaponModel;

/// A store whose string writes fail while failing is set, as a locked or full store would.
class FailingPreferences : public host::MemoryPreferences {
public:
    bool failing = true;
    // Throws before reaching the base class, so a failed write leaves the text already stored
    // under the key unchanged.
    void SetString(std::string_view key, std::string_view value) override {
        if (failing)
            throw host::PreferencesError("/data/vonk.sqlite: statement failed: database is locked");
        MemoryPreferences::SetString(key, value);
    }
};

/// Records what a completion callback saw.
struct Reports {
    std::vector<bool> seen;
    // The returned function keeps a pointer to this object, so the Reports must stay alive and in
    // place until the save it was passed to has finished with it.
    std::function<void(bool)> Callback() {
        return [this](bool done) { seen.push_back(done); };
    }
};

class SaveLoadPrefs : public testing::Test {
protected:
    void SetUp() override { host::PlayerPrefs::Use(&store); }
    // Detaches the store before the fixture's member is destroyed. Tests that install a local
    // store need this too: the local is gone by now, and the null replaces the pointer to it.
    void TearDown() override { host::PlayerPrefs::Use(nullptr); }

    host::MemoryPreferences store;
    JsonSerializeSettings settings;
    PrefsSerializeProvider provider;
};

TEST_F(SaveLoadPrefs, SavesUnderTheTypeNamedByTheCaller) {
    const PlayerData player = Player(5, 2, 140);
    Reports reports;
    SaveRecord<PlayerData>(&settings, &provider, &player, reports.Callback());
    // Checked with no waiting: both the stored text and the callback's flag are in place when
    // SaveRecord returns.
    EXPECT_EQ(store.GetString("PlayerData"), R"({"levelUnlock":5,"live":2,"coin":140})");
    EXPECT_EQ(reports.seen, std::vector<bool>{true});

    // The name follows the type argument, not the object.
    SaveRecord<WeaponData>(&settings, &provider, &player, reports.Callback());
    EXPECT_EQ(store.GetString("WeaponData"), R"({"levelUnlock":5,"live":2,"coin":140})");
    EXPECT_FALSE(store.HasKey("PlayerData.unreadable"));

    // A null record still counts as a successful save: it stores empty text and reports true.
    SaveRecord<WeaponData>(&settings, &provider, nullptr, reports.Callback());
    EXPECT_TRUE(store.HasKey("WeaponData"));
    // The fallback "missing" would come back if the key were absent, so this tells stored empty
    // text from no entry at all.
    EXPECT_EQ(store.GetString("WeaponData", "missing"), "");
    EXPECT_EQ(reports.seen, (std::vector<bool>{true, true, true}));

    // Loading the empty text of a missing record changes nothing.
    WeaponData weapons;
    // One element makes a change visible: had loading cleared or replaced the list, the size would
    // no longer be 1.
    weapons.weapons.push_back(std::make_shared<WeaponModel>());
    host::LogCapture log;
    EXPECT_TRUE(LoadRecord<WeaponData>(&settings, &provider, &weapons).ok);
    EXPECT_EQ(weapons.weapons.size(), 1u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveLoadPrefs, LoadsInPlaceAndKeepsTheRecordWhenNothingWasSaved) {
    // Starts with values other than the defaults of 0, so a load that reset the record would be
    // noticed.
    PlayerData player = Player(9, 9, 9);
    EXPECT_TRUE(LoadRecord<PlayerData>(&settings, &provider, &player).ok);
    EXPECT_EQ(settings.Convert(&player), R"({"levelUnlock":9,"live":9,"coin":9})");
    EXPECT_FALSE(store.HasKey("PlayerData"));

    // There is no "coin" here. levelUnlock goes from 9 to 3 and live from 9 to 1, while coin keeps
    // its 9.
    store.SetString("PlayerData", R"({"levelUnlock":3,"live":1})");
    EXPECT_TRUE(LoadRecord<PlayerData>(&settings, &provider, &player).ok);
    EXPECT_EQ(settings.Convert(&player), R"({"levelUnlock":3,"live":1,"coin":9})");
}

TEST_F(SaveLoadPrefs, UnreadableTextIsReportedOnceAndKeptAsideWithoutOverwritingEarlierCopies) {
    PlayerData player = Player(4, 2, 77);
    // Three cases in one text: levelUnlock has the wrong type and stays 4, live is absent and
    // stays 2, and coin is valid and goes from 77 to 5.
    store.SetString("PlayerData", R"({"levelUnlock":"x","coin":5})");
    host::LogCapture log;

    const host::JsonReadResult result = LoadRecord<PlayerData>(&settings, &provider, &player);

    EXPECT_FALSE(result.ok);
    // What can still be read is loaded; the unreadable member keeps its value.
    EXPECT_EQ(settings.Convert(&player), R"({"levelUnlock":4,"live":2,"coin":5})");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, host::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text,
              R"(saved record "PlayerData" could not be read (member "levelUnlock" must be an )"
              R"(integer); its text is kept under "PlayerData.unreadable"; the members that could )"
              R"(be read were loaded)");
    EXPECT_EQ(store.GetString("PlayerData.unreadable"), R"({"levelUnlock":"x","coin":5})");
    // The damaged text also stays under its own key, so a later load meets it again; the repeated
    // load below depends on that.
    EXPECT_EQ(store.GetString("PlayerData"), R"({"levelUnlock":"x","coin":5})");

    // The same damaged text again: the copy already kept is enough.
    LoadRecord<PlayerData>(&settings, &provider, &player);
    EXPECT_FALSE(store.HasKey("PlayerData.unreadable.2"));

    // Other damaged texts take the next free names.
    store.SetString("PlayerData.unreadable.2", "older");
    // This text differs from the copy under "PlayerData.unreadable", and the name ending in ".2"
    // is taken by "older", so the copy must go to ".3".
    store.SetString("PlayerData", "{truncated");
    LoadRecord<PlayerData>(&settings, &provider, &player);
    EXPECT_EQ(store.GetString("PlayerData.unreadable"), R"({"levelUnlock":"x","coin":5})");
    EXPECT_EQ(store.GetString("PlayerData.unreadable.2"), "older");
    EXPECT_EQ(store.GetString("PlayerData.unreadable.3"), "{truncated");
    EXPECT_EQ(log.Count(host::LogLevel::Warning, R"(kept under "PlayerData.unreadable.3")"), 1);
    // Nothing could be read from the truncated text, so coin still has the 5 from the first load.
    EXPECT_EQ(player.coin, 5);
}

TEST_F(SaveLoadPrefs, AFailedSaveReportsFalseLogsOnceTellsThePlayerOnceAndTriesAgainNextTime) {
    Harlune::Common::UI::PlayerNotices::Reset();
    FailingPreferences failing;
    host::PlayerPrefs::Use(&failing);
    Reports reports;
    try {
        // Called directly, the provider does two things in order: it reports false to the
        // callback, then lets the store's exception out. The check inside the catch block proves
        // that the report came first.
        provider.Write("text", "PlayerData", reports.Callback());
        ADD_FAILURE() << "the write did not throw";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "/data/vonk.sqlite: statement failed: database is locked");
        EXPECT_EQ(reports.seen, std::vector<bool>{false});
    }

    // Seen from the saver: one false, no exception, one error naming the key and the message.
    PlayerData player = Player(1, 3, 0);
    Reports saver;
    host::LogCapture log;
    // Two attempts separate what happens per failure from what happens once: each adds its own
    // false and its own error line, but the player gets a single notice.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_NO_THROW(SaveRecord<PlayerData>(&settings, &provider, &player, saver.Callback()));
    }
    EXPECT_EQ(saver.seen, (std::vector<bool>{false, false}));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, host::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text,
              R"(saving "PlayerData" failed: /data/vonk.sqlite: statement failed: database is )"
              R"(locked)");
    // The player hears of it once, in plain words.
    EXPECT_EQ(Harlune::Common::UI::PlayerNotices::Take(),
              "Progress cannot be saved: database is locked");
    // Taking a notice removes it, and the second failure did not queue another.
    EXPECT_EQ(Harlune::Common::UI::PlayerNotices::Take(), std::nullopt);

    // The next save tries again and, once the store takes writes, succeeds.
    failing.failing = false;
    player.coin = 40;
    SaveRecord<PlayerData>(&settings, &provider, &player, saver.Callback());
    // The earlier failures do not block later saves, and the record's current values are written,
    // including the coin set just above.
    EXPECT_EQ(saver.seen.back(), true);
    EXPECT_EQ(failing.GetString("PlayerData"), R"({"levelUnlock":1,"live":3,"coin":40})");

    // An empty callback is allowed; a callback's own exception is not taken for a failed save.
    EXPECT_NO_THROW(SaveRecord<PlayerData>(&settings, &provider, &player, nullptr));
    // The callback's exception passes through to the caller of SaveRecord, unlike a store error,
    // which ends there as a false report.
    EXPECT_THROW(SaveRecord<PlayerData>(&settings, &provider, &player,
                                        [](bool) { throw std::logic_error("caller"); }),
                 std::logic_error);
    // Still the two lines from the failed attempts: neither the empty callback nor the throwing
    // one was logged as a failed save.
    EXPECT_EQ(log.Count(host::LogLevel::Error, "saving"), 2);
    Harlune::Common::UI::PlayerNotices::Reset();
}

TEST_F(SaveLoadPrefs, KeepAsideThatFailsIsStillOneWarning) {
    FailingPreferences failing;
    // The qualified call bypasses the throwing override, which is how text gets into a store that
    // refuses writes. "[1]" is valid JSON, but an array instead of an object.
    failing.MemoryPreferences::SetString("PlayerData", "[1]");
    host::PlayerPrefs::Use(&failing);
    PlayerData player = Player(1, 3, 0);
    host::LogCapture log;
    // The failed write of the copy does not escape as an exception; the load returns its result
    // with ok false.
    EXPECT_FALSE(LoadRecord<PlayerData>(&settings, &provider, &player).ok);
    // Both problems, the unreadable record and the copy that could not be kept, share one line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              R"(saved record "PlayerData" could not be read (the top level must be an object); )"
              R"(keeping its text aside failed (/data/vonk.sqlite: statement failed: database is )"
              R"(locked))");
}

TEST_F(SaveLoadPrefs, MissingSettingsOrProviderDoNothing) {
    const PlayerData player = Player(1, 3, 0);
    Reports reports;
    SaveRecord<PlayerData>(nullptr, &provider, &player, reports.Callback());
    SaveRecord<PlayerData>(&settings, nullptr, &player, reports.Callback());
    // With settings or provider missing, the callback is not called at all, not even with false,
    // so a caller must not wait for it.
    EXPECT_TRUE(reports.seen.empty());
    EXPECT_FALSE(store.HasKey("PlayerData"));
    PlayerData target = Player(2, 2, 2);
    store.SetString("PlayerData", R"({"coin":5})");
    // ok is true although the stored text was not applied: coin stays 2 instead of becoming 5. A
    // true result therefore does not prove that a record was read.
    EXPECT_TRUE(LoadRecord<PlayerData>(nullptr, &provider, &target).ok);
    EXPECT_EQ(target.coin, 2);
}

}  // namespace
}  // namespace Harlune::Common::SaveLoadSystem

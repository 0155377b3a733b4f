#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/platform/data_folder.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kProgress = R"({"levelUnlock":3,"live":2,"coin":350})";
constexpr const char* kSoundOff = R"({"isMusic":true,"isSound":false,"isVibration":true})";
constexpr const char* kFixed = "--now 2026-12-23T10:00:00 --seed 7";
/// The menu's Play, past the day's reward popup when it opens: which level starts shows
/// the progress the game loaded.
constexpr const char* kPressPlay =
    "wait scene Main Menu\n"
    "1.50 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n"
    "2.50 click MainMenuCanvas/BtnPlayNow\n";

std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    for (const char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadBytes(const fs::path& file) {
    std::string problem;
    return host::DataFolder::ReadFile(file, problem).value_or("<missing>");
}

/// Runs a shell script (through runner, e.g. "unshare -m"), output into files of scratch.
ProgramRun Shell(const std::string& script, const std::string& runner, const fs::path& scratch) {
    std::ofstream(scratch / "run.sh") << script << "\n";
    const std::string command = runner + " sh " + Quoted(scratch / "run.sh") + " >" +
                                Quoted(scratch / "out.txt") + " 2>" + Quoted(scratch / "err.txt");
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes(scratch / "out.txt");
    run.err = ReadBytes(scratch / "err.txt");
    return run;
}

/// Writes a preference row straight into a closed store file.
void SetPreference(const fs::path& file, const std::string& key, const std::string& text) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, svalue) VALUES(?, 1, ?)", -1,
                       &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, text.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

/// Another program holding the store's write lock until the returned pid is killed.
pid_t HoldWriteLock(const fs::path& file) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs(key, kind, ivalue) "
                     "VALUES('lock', 0, 1)",
                     nullptr, nullptr, nullptr);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char byte;
    (void)!read(ready[0], &byte, 1);
    close(ready[0]);
    close(ready[1]);
    return pid;
}

/// Whether this machine lets the test mount in a private namespace of its own.
bool CanMount() {
    static const bool can =
        std::system("unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' >/dev/null 2>&1") ==
        0;
    return can;
}

/// One way a saved game can be found, and what must come of it.
struct Finding {
    const char* name;
    /// Breaks the store file of a copy of the saved game.
    std::function<void(const fs::path& file)> damage;
    /// Shell lines run before the game in a private mount namespace (read-only folder,
    /// full disk); empty for none. FOLDER stands for the data folder.
    std::string mount;
    /// A part of the notice the player must see.
    const char* notice;
    bool keptAside;  ///< the damaged file is renamed aside, byte for byte
    /// Level 3 and the sound switched off are still there; for a file cut in the middle,
    /// what survives depends on the pages it still has (nullopt: either that or a new
    /// player, never anything in between).
    std::optional<bool> progressKept;
    bool saves;  ///< this session's progress reaches the disk
};

class SavedGameTest : public testing::Test {
protected:
    void SetUp() override {
        // A player's saved game: level 3 reached, 350 coins, the sound switched off.
        const ProgramRun first = RunVonk(std::string("--headless --seconds 2 ") + kFixed +
                                             " --data-dir " + Quoted(tmp / "saved"),
                                         tmp.Path());
        ASSERT_EQ(first.exitCode, 0) << first.err;
        SetPreference(tmp / "saved" / "vonk.sqlite", "PlayerData", kProgress);
        SetPreference(tmp / "saved" / "vonk.sqlite", "SettingData", kSoundOff);
        saved = ReadBytes(tmp / "saved" / "vonk.sqlite");
        std::ofstream(tmp / "play.replay") << kPressPlay;
    }

    /// The game, then `prefs dump` and the folder's listing, all in the same namespace.
    ProgramRun PlayThenDump(const fs::path& folder, const std::string& mount) {
        const std::string vonk = Quoted(VONK_BINARY);
        std::string line = mount;
        for (std::size_t at; (at = line.find("FOLDER")) != std::string::npos;)
            line.replace(at, 6, Quoted(folder));
        line += vonk + " --headless --seconds 6 --trace " + kFixed + " --replay " +
                Quoted(tmp / "play.replay") + " --data-dir " + Quoted(folder) + " 2>" +
                Quoted(tmp / "game-err.txt") + "; " + vonk + " prefs dump --data-dir " +
                Quoted(folder) + " >" + Quoted(tmp / "dump.json") + " 2>&1; ls " + Quoted(folder) +
                " >" + Quoted(tmp / "listing.txt");
        return Shell(line, mount.empty() ? "" : "unshare -m", tmp.Path());
    }

    test::TempFolder tmp;
    std::string saved;
};

std::vector<std::string> NoticeLines(const std::string& out) {
    std::vector<std::string> notices;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("notice ", 0) == 0) notices.push_back(line);
    return notices;
}

}  // namespace

// Every way the saved game can be found broken or out of reach: what the player sees, what
// is kept aside, and what progress is still there.
TEST_F(SavedGameTest, DamagedOrUnreachableStoresKeepWhatCanBeKeptAndSaySoOnce) {
    const std::size_t size = saved.size();
    auto cut = [](std::size_t at) {
        return [at](const fs::path& file) { fs::resize_file(file, at); };
    };
    std::vector<Finding> findings = {
        {"intact", [](const fs::path&) {}, "", "", false, true, true},
        {"zero-filled", [size](const fs::path& f) { std::ofstream(f) << std::string(size, '\0'); },
         "", "has been repaired", true, false, true},
        {"random bytes",
         [size](const fs::path& f) {
             std::mt19937 random(14);
             std::string bytes(size, '\0');
             for (char& c : bytes) c = static_cast<char>(random());
             std::ofstream(f) << bytes;
         },
         "", "has been repaired", true, false, true},
        {"cut at 50 bytes", cut(50), "", "has been repaired", true, false, true},
        {"cut at 4 KB", cut(4096), "", "has been repaired", true, false, true},
        {"cut in the middle", cut(size / 2), "", "has been repaired", true, std::nullopt, true},
        // sqlite reads the missing tail of the last page as zeros: nothing is lost.
        {"cut 100 bytes short", cut(size - 100), "", "", false, true, true},
        {"another program's table layout",
         [](const fs::path& f) {
             fs::remove(f);
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(key TEXT, value TEXT)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         },
         "", "has been repaired", true, false, true},
    };
    if (CanMount()) {
        findings.push_back({"read-only folder", [](const fs::path&) {},
                            "mount --bind FOLDER FOLDER && mount -o remount,bind,ro FOLDER && ",
                            "Progress cannot be saved: the data folder is read-only", false, true,
                            false});
        // Room for the files there are, none for another page.
        findings.push_back(
            {"full disk", [](const fs::path&) {},
             "cp -a FOLDER FOLDER.copy && mount -t tmpfs -o size=512k tmpfs FOLDER && "
             "cp -a FOLDER.copy/. FOLDER/ && (dd if=/dev/zero of=FOLDER/fill bs=4k 2>/dev/null; "
             "true) && ",
             "Progress cannot be saved: the disk is full", false, true, false});
    } else {
        std::cout << "[ skipped ] read-only folder and full disk: this machine cannot mount\n";
    }

    std::cout << "| found | the player sees | kept aside | progress after |\n";
    for (const Finding& f : findings) {
        SCOPED_TRACE(f.name);
        const fs::path folder = tmp / f.name;
        fs::copy(tmp / "saved", folder, fs::copy_options::recursive);
        f.damage(folder / "vonk.sqlite");
        const std::string damaged = ReadBytes(folder / "vonk.sqlite");

        const ProgramRun run = PlayThenDump(folder, f.mount);
        const std::vector<std::string> notices = NoticeLines(run.out);
        const std::string listing = ReadBytes(tmp / "listing.txt");
        const Json dump = Json::parse(ReadBytes(tmp / "dump.json"), nullptr, false);
        ASSERT_TRUE(dump.is_object()) << ReadBytes(tmp / "dump.json");

        // The player hears of it once; an intact store says nothing.
        if (*f.notice == '\0') {
            EXPECT_TRUE(notices.empty()) << run.out;
        } else {
            ASSERT_EQ(notices.size(), 1u) << run.out << ReadBytes(tmp / "game-err.txt");
            EXPECT_NE(notices[0].find(f.notice), std::string::npos) << notices[0];
        }
        // The damaged file is kept as it was found, never overwritten.
        EXPECT_EQ(listing.find("vonk.sqlite.damaged") != std::string::npos, f.keptAside) << listing;
        if (f.keptAside) {
            EXPECT_TRUE(ReadBytes(folder / "vonk.sqlite.damaged") == damaged);
        }
        // What the game loaded is what it plays: Play starts the level the progress reached.
        const bool kept = run.out.find("analytics LevelStart CurrentLevel=2") != std::string::npos;
        if (!kept) {
            EXPECT_NE(run.out.find("analytics LevelStart CurrentLevel=0"), std::string::npos)
                << run.out;
        }
        if (f.progressKept) {
            EXPECT_EQ(kept, *f.progressKept) << run.out;
        }
        EXPECT_EQ(run.out.find("mixer Sound -80") != std::string::npos, kept) << run.out;
        // And the store holds it afterwards (a session that cannot save left it as it was).
        if (kept) {
            EXPECT_EQ(dump["PlayerData"], Json::parse(kProgress));
        } else {
            EXPECT_FALSE(dump.contains("PlayerData")) << dump.dump();
        }
        EXPECT_EQ(dump.contains("FirstLogin"), f.saves || kept);
        const std::string gameErr = ReadBytes(tmp / "game-err.txt");
        EXPECT_EQ(gameErr.find("terminate"), std::string::npos) << gameErr;

        std::cout << "| " << f.name << " | " << (notices.empty() ? "nothing" : notices[0].substr(7))
                  << " | " << (f.keptAside ? "vonk.sqlite.damaged" : "-") << " | "
                  << (dump.contains("PlayerData") ? dump["PlayerData"].dump() : "a new player")
                  << " |\n";

        // The next start is a normal one.
        if (f.mount.empty()) {
            const ProgramRun again = PlayThenDump(folder, "");
            EXPECT_TRUE(NoticeLines(again.out).empty()) << again.out;
        }
    }
}

// Another program holding the store's write lock: the saved progress still loads and its
// settings apply, each refused save is one error, the player hears of it once, and the
// saves go through again once the lock is gone.
TEST_F(SavedGameTest, AStoreLockedByAnotherProgramStillPlaysTheSavedGame) {
    const pid_t holder = HoldWriteLock(tmp / "saved" / "vonk.sqlite");
    ASSERT_GT(holder, 0);
    const ProgramRun run = PlayThenDump(tmp / "saved", "");
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    const std::vector<std::string> notices = NoticeLines(run.out);
    ASSERT_EQ(notices.size(), 1u) << run.out;
    EXPECT_EQ(notices[0], "notice Progress cannot be saved: database is locked");
    EXPECT_NE(run.out.find("mixer Sound -80"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("analytics LevelStart CurrentLevel=2"), std::string::npos) << run.out;
    // One error line per refused save, naming what was not saved; the old form (the store's
    // exception escaping the save) never shows.
    const std::string err = ReadBytes(tmp / "game-err.txt");
    EXPECT_NE(err.find("error: saving \"RealTimeCostumeData\" failed: "), std::string::npos) << err;
    EXPECT_EQ(err.find("threw: cannot save preference"), std::string::npos) << err;

    const ProgramRun free = PlayThenDump(tmp / "saved", "");
    EXPECT_TRUE(NoticeLines(free.out).empty()) << free.out;
    const Json dump = Json::parse(ReadBytes(tmp / "dump.json"));
    EXPECT_EQ(dump["PlayerData"], Json::parse(kProgress));
    EXPECT_TRUE(dump.contains("RealTimeCostumeData"));
}

// The recovery tools read the store as it is: never create one, print what they can with
// unreadable bytes escaped, and end with one line and exit 1 on what they cannot read.
TEST_F(SavedGameTest, RecoveryToolsReadWhatTheyCanAndNeverCrash) {
    const fs::path mistyped = tmp / "mistyped";
    for (const char* tool : {"prefs dump", "analytics", "notifications"}) {
        SCOPED_TRACE(tool);
        const ProgramRun run =
            RunVonk(std::string(tool) + " --data-dir " + Quoted(mistyped), tmp.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "vonk: there is no saved game in " + mistyped.string() + " (no vonk.sqlite)\n");
        EXPECT_FALSE(fs::exists(mistyped));
    }

    const fs::path file = tmp / "saved" / "vonk.sqlite";
    SetPreference(file, "GiftData", "{\"name\":\"caf\xff\"}");
    SetPreference(file, "SpinWheelEQ", std::string(100000, '[') + std::string(100000, ']'));
    SetPreference(file, "odd\x01key", "text");
    const std::string before = ReadBytes(file);
    const ProgramRun dump = RunVonk("prefs dump --data-dir " + Quoted(tmp / "saved"), tmp.Path());
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const Json prefs = Json::parse(dump.out);
    EXPECT_EQ(prefs["PlayerData"], Json::parse(kProgress));
    EXPECT_EQ(prefs["GiftData"], "{\"name\":\"caf\\xff\"}");
    EXPECT_EQ(prefs["SpinWheelEQ"].get<std::string>().size(), 200000u);
    EXPECT_EQ(prefs["odd\x01key"], "text");
    EXPECT_TRUE(ReadBytes(file) == before) << "a tool wrote into the store";

    // Tables of another layout: one line and exit 1, never an abort.
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "DROP TABLE prefs; CREATE TABLE prefs(key TEXT, value TEXT);"
                 "DROP TABLE IF EXISTS notifications; CREATE TABLE notifications(x);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    for (const char* tool : {"prefs dump", "notifications"}) {
        SCOPED_TRACE(tool);
        const ProgramRun run =
            RunVonk(std::string(tool) + " --data-dir " + Quoted(tmp / "saved"), tmp.Path());
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find("no such column"), std::string::npos) << run.err;
    }
}

// A level whose map cannot be loaded takes the player back to the main menu with a notice;
// a headless run asked for that level ends with exit code 1.
TEST_F(SavedGameTest, ALevelThatCannotBeLoadedGoesBackToTheMenu) {
    const fs::path assets = tmp / "assets";
    fs::copy(VONK_ASSETS_DIR, assets, fs::copy_options::recursive);
    std::ofstream(assets / "levels" / "level03.tmj") << "{\"width\": 3";
    const std::string env = "env VONK_ASSETS=" + Quoted(assets);
    const std::string folder = " --data-dir " + Quoted(tmp / "saved");

    const ProgramRun asked =
        RunVonk("--headless --seconds 20 --trace --level 3" + folder, tmp.Path(), env);
    EXPECT_EQ(asked.exitCode, 1) << asked.err;
    EXPECT_NE(asked.err.find("level03.tmj: is not valid JSON"), std::string::npos) << asked.err;

    const ProgramRun played = RunVonk(std::string("--headless --seconds 12 --trace ") + kFixed +
                                          " --replay " + Quoted(tmp / "play.replay") + folder,
                                      tmp.Path(), env);
    EXPECT_EQ(played.exitCode, 0) << played.err;
    const std::string out = played.out;
    const auto inLevel = out.find("scene Game Play");
    ASSERT_NE(inLevel, std::string::npos) << out;
    EXPECT_NE(out.find("scene Main Menu", inLevel), std::string::npos) << out;
    EXPECT_NE(out.find("notice Level 3 could not be loaded; back to the main menu", inLevel),
              std::string::npos)
        << out;
    // Nothing of the broken level was played: no heart lost, no level started.
    EXPECT_EQ(out.find("level-event PlayerDeath"), std::string::npos) << out;
    const ProgramRun dump = RunVonk("prefs dump" + folder, tmp.Path());
    EXPECT_EQ(Json::parse(dump.out)["PlayerData"], Json::parse(kProgress));
}

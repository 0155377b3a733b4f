#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/engine/log.h"
#include "host/platform/data_folder.h"
#include "host/platform/database.h"
#include "host/platform/preferences_factory.h"
#include "host/platform/sqlite_preferences.h"
#include "host/platform/tamper_resistant_store.h"
#include "support/temp_folder.h"

namespace host {
namespace {

void ExpectWorking(Stores& stores) {
    ASSERT_TRUE(stores.database && stores.preferences && stores.tamperResistant);
    stores.preferences->SetString("PlayerData", R"({"heart":3})");
    EXPECT_EQ(stores.preferences->GetString("PlayerData"), R"({"heart":3})");
    stores.tamperResistant->SetInt("adsCount", 2);
    EXPECT_EQ(stores.tamperResistant->GetInt("adsCount"), 2);
    // Colleagues' tables live in the same database.
    stores.database->Exec("CREATE TABLE IF NOT EXISTS events(name TEXT)");
}

TEST(OpenStores, KeepsProgressInTheDataFolderAcrossRuns) {
    test::TempFolder tmp;
    const auto folder = tmp / "share" / "vonk";
    LogCapture log;
    {
        Stores stores = OpenStores(folder);
        EXPECT_TRUE(stores.persistent);
        ExpectWorking(stores);
        stores.preferences->SetInt("last_idx", 5);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "vonk.sqlite"));
    EXPECT_EQ(std::filesystem::file_size(folder / "tamper.key"), 32u);

    Stores again = OpenStores(folder);
    EXPECT_TRUE(again.persistent);
    EXPECT_EQ(again.preferences->GetInt("last_idx"), 5);
    EXPECT_EQ(again.preferences->GetString("PlayerData"), R"({"heart":3})");
    EXPECT_EQ(again.tamperResistant->GetInt("adsCount"), 2);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(OpenStores, UnusableStorageGivesInMemoryStoresAndOneError) {
    test::TempFolder tmp;
    struct Case {
        const char* name;
        std::filesystem::path folder;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"folder under a file", tmp.UnwritablePath(), "not a writable folder"},
        {"damaged store file", tmp / "damaged", "not a database"},
    };
    std::filesystem::create_directory(tmp / "damaged");
    const std::string garbage(4096, '#');
    tmp.WriteFile("damaged/vonk.sqlite", garbage);
    if (test::PermissionsApply()) {
        std::filesystem::create_directory(tmp / "locked");
        chmod((tmp / "locked").c_str(), 0500);
        cases.push_back({"read-only folder", tmp / "locked", "not a writable folder"});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Stores stores = OpenStores(c.folder);
        EXPECT_FALSE(stores.persistent);
        ExpectWorking(stores);
        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find("cannot be saved"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find((c.folder / "vonk.sqlite").string()), std::string::npos);
        EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
        EXPECT_FALSE(std::filesystem::exists(c.folder / "tamper.key"));
    }
    // The damaged file is the player's: it is left for repair, not overwritten.
    std::string problem;
    EXPECT_EQ(DataFolder::ReadFile(tmp / "damaged" / "vonk.sqlite", problem), garbage);
}

}  // namespace
}  // namespace host

/*
 * Checks how the folder for saved data is chosen, created and written to. The choice depends on an
 * explicit option and on environment variables, so a fixture changes those and restores them after
 * each test. Creation and file access run against real temporary folders and look at the
 * permission bits on disk. Failures are expected as return values, for file access together with a
 * problem text.
 */
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/platform/data_folder.h"
#include "support/temp_folder.h"

namespace host {
namespace {

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvironmentTest : public testing::Test {
protected:
    void Set(const char* name, const char* value) {
        // Only the first change of a name saves its old value. The loop below sets the same names
        // repeatedly, and saving again would replace the original with a test value.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            // An empty optional records that the variable was not set, so that TearDown removes it
            // again.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

using DataFolderResolve = EnvironmentTest;

TEST_F(DataFolderResolve, OptionThenXdgDataHomeThenHome) {
    // An explicit option wins and is used exactly as given, even when relative, while the other
    // places get a vonk folder appended. A relative XDG_DATA_HOME is ignored in favour of HOME,
    // and an empty option path counts as no option.
    const struct {
        std::optional<std::filesystem::path> option;
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    } cases[] = {
        {"/srv/saves", "/xdg", "/home/p", "/srv/saves"},
        {"relative/saves", "/xdg", "/home/p", "relative/saves"},
        {std::nullopt, "/xdg", "/home/p", "/xdg/vonk"},
        {std::nullopt, nullptr, "/home/p", "/home/p/.local/share/vonk"},
        {std::nullopt, "", "/home/p", "/home/p/.local/share/vonk"},
        {std::nullopt, "not/absolute", "/home/p", "/home/p/.local/share/vonk"},
        {std::filesystem::path(), "/xdg", "/home/p", "/xdg/vonk"},
    };
    for (const auto& c : cases) {
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(DataFolder::Resolve(c.option), c.expected) << c.expected;
    }
    // Without HOME the account's home folder still gives an absolute place.
    Set("XDG_DATA_HOME", nullptr);
    Set("HOME", nullptr);
    // The account's home folder differs between machines, so only the end of the path can be
    // compared.
    const std::filesystem::path fallback = DataFolder::Resolve(std::nullopt);
    EXPECT_EQ(fallback.filename(), "vonk");
    EXPECT_EQ(fallback.parent_path().filename(), "share");
}

TEST(DataFolder, EnsureCreatesAnOwnerOnlyFolderAndReportsWritability) {
    test::TempFolder tmp;
    const auto nested = tmp / "a" / "b" / "vonk";
    EXPECT_TRUE(DataFolder::Ensure(nested));
    struct stat info {};
    ASSERT_EQ(stat(nested.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(DataFolder::Ensure(nested));  // already there

    EXPECT_FALSE(DataFolder::Ensure(tmp.UnwritablePath()));
    // A plain file in the folder's place is a failure, not something to replace.
    EXPECT_FALSE(DataFolder::Ensure(tmp.WriteFile("plain", "x")));
    EXPECT_FALSE(DataFolder::Ensure(""));
    // Permission bits do not stop root, so these checks make sense only where they are enforced.
    if (test::PermissionsApply()) {
        const auto locked = tmp / "locked";
        std::filesystem::create_directory(locked);
        // Mode 0500 allows reading and entering but not writing, so neither the folder itself nor
        // a new one inside it can be used.
        chmod(locked.c_str(), 0500);
        EXPECT_FALSE(DataFolder::Ensure(locked));
        EXPECT_FALSE(DataFolder::Ensure(locked / "vonk"));
    }
}

TEST(DataFolder, SmallFilesAreReplacedWholeAndOwnerOnly) {
    test::TempFolder tmp;
    const auto file = tmp / "device-id";
    std::string problem;
    ASSERT_TRUE(DataFolder::WriteFileAtomically(file, "first", problem)) << problem;
    // The length is given because a string built from the bare literal would end at the zero byte,
    // after three characters. It also replaces the first content, so nothing of that may remain.
    ASSERT_TRUE(DataFolder::WriteFileAtomically(file, std::string("sec\0nd", 6), problem));
    EXPECT_EQ(DataFolder::ReadFile(file, problem), std::string("sec\0nd", 6));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A finished write must not leave its temporary neighbour behind.
    EXPECT_FALSE(std::filesystem::exists(tmp / "device-id.tmp"));

    const auto impossible = tmp.UnwritablePath() / "device-id";
    EXPECT_FALSE(DataFolder::WriteFileAtomically(impossible, "x", problem));
    EXPECT_FALSE(problem.empty());
    // Cleared so that the text examined below can only come from ReadFile.
    problem.clear();
    EXPECT_EQ(DataFolder::ReadFile(tmp / "missing", problem), std::nullopt);
    EXPECT_NE(problem.find("No such file"), std::string::npos) << problem;
}

TEST(DataFolder, CurrentIsWhatStartUpChose) {
    const std::filesystem::path before = DataFolder::Current();
    DataFolder::SetCurrent("/srv/vonk");
    EXPECT_EQ(DataFolder::Current(), "/srv/vonk");
    // The current folder is shared by the whole process, so it is put back for the other tests.
    DataFolder::SetCurrent(before);
}

}  // namespace
}  // namespace host

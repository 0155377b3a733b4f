/*
 * Checks that DeviceId hands out an id of 32 lowercase hex digits, keeps it in the device-id file
 * of the current data folder, and still gives a valid one when that folder cannot be written. The
 * tests steer it by switching DataFolder's current folder, which is state shared by the whole
 * process.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "host/engine/log.h"
#include "host/platform/data_folder.h"
#include "host/platform/device_id.h"
#include "support/temp_folder.h"

namespace host {
namespace {

bool LooksLikeId(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

class DeviceIdTest : public testing::Test {
protected:
    // Runs before tmp is destroyed, so the current folder does not go on naming a removed
    // directory in the next test.
    void TearDown() override { DataFolder::SetCurrent({}); }
    test::TempFolder tmp;
};

TEST_F(DeviceIdTest, CreatedOnceAndReadBackInLaterRuns) {
    DataFolder::SetCurrent(tmp.Path());
    const std::string id = DeviceId::Get();
    EXPECT_TRUE(LooksLikeId(id)) << id;
    EXPECT_EQ(DeviceId::Get(), id);

    test::TempFolder other;
    DataFolder::SetCurrent(other.Path());
    const std::string otherId = DeviceId::Get();
    EXPECT_NE(otherId, id);

    // Coming back to the first folder reads its file again, as a later run would.
    DataFolder::SetCurrent(tmp.Path());
    EXPECT_EQ(DeviceId::Get(), id);

    // A damaged file is replaced by a fresh valid id.
    tmp.WriteFile("device-id", "not an id");
    // Asking for an id in another folder first makes the return to tmp a real change, so the
    // damaged file is read instead of the id already known.
    DataFolder::SetCurrent(other.Path());
    DeviceId::Get();
    DataFolder::SetCurrent(tmp.Path());
    const std::string replaced = DeviceId::Get();
    EXPECT_TRUE(LooksLikeId(replaced));
    EXPECT_NE(replaced, id);
    std::string problem;
    EXPECT_EQ(DataFolder::ReadFile(tmp / "device-id", problem), replaced + "\n");
}

TEST_F(DeviceIdTest, UnwritableFolderGivesARunOnlyIdWithOneWarning) {
    LogCapture log;
    DataFolder::SetCurrent(tmp.UnwritablePath());
    const std::string id = DeviceId::Get();
    EXPECT_TRUE(LooksLikeId(id)) << id;
    EXPECT_EQ(DeviceId::Get(), id);
    DataFolder::SetCurrent({});
    EXPECT_TRUE(LooksLikeId(DeviceId::Get()));
    // Three calls over two unusable folders, the second an empty path, share a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, "device id"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace host

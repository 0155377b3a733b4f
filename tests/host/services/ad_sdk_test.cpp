/*
 * Checks how the ad SDK's settings are read from a JSON file and how its calls are recorded. The
 * SDK keeps its state in statics, so the fixture resets it around each test; the log capture shows
 * what was reported, or that nothing was.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "host/engine/log.h"
#include "host/services/ad_sdk.h"
#include "support/temp_folder.h"

namespace host {
namespace {

class AdSdkTest : public testing::Test {
protected:
    // Reset on both sides: a test starts from zero counts whatever ran before, and leaves none
    // behind.
    void SetUp() override { AdSdk::Reset(); }
    void TearDown() override { AdSdk::Reset(); }
    test::TempFolder tmp;
    LogCapture log;
};

TEST_F(AdSdkTest, ReadsTheSettingsAssetAndToleratesDamage) {
    struct Case {
        const char* name;
        const char* contents;  // nullptr: no file
        std::optional<AdSettings> expected;
        int warnings;
    };
    // A missing key gives an empty text without a warning. A key of the wrong type is also read as
    // empty, with one warning, and the other key survives. Only a missing file or one that isn't a
    // JSON object gives no settings.
    const Case cases[] = {
        {"no file", nullptr, std::nullopt, 0},
        {"both keys", R"({"androidAppKey": "and-123", "iosAppKey": "ios-456"})",
         AdSettings{"and-123", "ios-456"}, 0},
        {"android key only", R"({"androidAppKey": "and-123"})", AdSettings{"and-123", ""}, 0},
        {"empty object", "{}", AdSettings{"", ""}, 0},
        {"key not a text", R"({"androidAppKey": 7, "iosAppKey": "ios"})", AdSettings{"", "ios"}, 1},
        {"not JSON", "androidAppKey=abc", std::nullopt, 1},
        {"not an object", R"(["and-123"])", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const auto file = tmp / "ads_settings.json";
        // Clears the previous case's file, so a case without contents really finds none. Removing
        // a file that doesn't exist is no error.
        std::filesystem::remove(file);
        if (c.contents) tmp.WriteFile("ads_settings.json", c.contents);
        const std::optional<AdSettings> settings = AdSdk::LoadSettings(file);
        // Must stop the test on a mismatch, because the lines below read the expected value
        // whenever settings were returned.
        ASSERT_EQ(settings.has_value(), c.expected.has_value());
        if (settings) {
            EXPECT_EQ(settings->androidAppKey, c.expected->androidAppKey);
            EXPECT_EQ(settings->iosAppKey, c.expected->iosAppKey);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, "ads_settings.json"), c.warnings);
        // With the count above, this shows that nothing was logged besides the expected warnings.
        EXPECT_EQ(log.Lines().size(), static_cast<std::size_t>(c.warnings));
    }
}

TEST_F(AdSdkTest, EmptySettingsPathMeansNoSettings) {
    EXPECT_EQ(AdSdk::SettingsFile(), std::filesystem::path());
    EXPECT_FALSE(AdSdk::LoadSettings(AdSdk::SettingsFile()).has_value());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AdSdkTest, StartsWithoutLoggingTheKeyAndRecordsEachCall) {
    AdSdk::Init("secret-app-key");
    AdSdk::LoadInterstitial();
    AdSdk::HideBanner();
    AdSdk::HideBanner();
    AdSdk::LoadDemandOnlyRewardedVideo("0");

    EXPECT_TRUE(AdSdk::IsInitialized());
    const AdSdkCalls& calls = AdSdk::Calls();
    EXPECT_EQ(calls.init, 1);
    EXPECT_EQ(calls.appKey, "secret-app-key");
    EXPECT_EQ(calls.loadInterstitial, 1);
    EXPECT_EQ(calls.hideBanner, 2);
    EXPECT_EQ(calls.loadDemandOnlyRewardedVideo, 1);
    EXPECT_EQ(calls.lastInstanceId, "0");
    EXPECT_FALSE(log.Contains("secret-app-key"));
}

TEST_F(AdSdkTest, RewardedVideoIsAvailableUntilSwitchedOff) {
    EXPECT_TRUE(AdSdk::IsRewardedVideoAvailable());
    AdSdk::SetRewardedVideoAvailable(false);
    EXPECT_FALSE(AdSdk::IsRewardedVideoAvailable());
    // Asking is itself recorded, whatever the answer: one call before the switch and one after.
    EXPECT_EQ(AdSdk::Calls().isRewardedVideoAvailable, 2);
    AdSdk::Reset();
    EXPECT_TRUE(AdSdk::IsRewardedVideoAvailable());
}

}  // namespace
}  // namespace host

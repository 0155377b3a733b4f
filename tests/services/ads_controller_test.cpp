/*
 * Checks how AdsController forwards calls to host::AdSdk and how RewardedVideoGate::Run chooses
 * between paying a reward and reporting that no video can be shown. The SDK and the network are
 * simulated through static switches on host::AdSdk and host::Reachability, so a test sets those
 * first, acts, and then reads the SDK's call counters or its own tallies from the callbacks. Run
 * receives only callbacks, so a controller has to exist beforehand for an online press to have any
 * effect.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/scene_manager.h"
#include "host/platformer/level_event.h"
#include "services/ads_controller.h"
#include "services/rewarded_video_gate.h"
#include "services/services_fixture.h"

namespace {

class AdsControllerTest : public ServicesTest {
protected:
    AdsController* MakeController() {
        return host::CreateGameObject("AdsController")->AddComponent<AdsController>();
    }
};

TEST_F(AdsControllerTest, InitStartsTheSdkOnlyWithAnAndroidKeyAndNeverLogsIt) {
    struct Case {
        const char* name;
        const char* settings;  // nullptr: no asset
        bool started;
        int warnings;
    };
    const Case cases[] = {
        {"no settings asset", nullptr, false, 0},
        {"empty android key", R"({"androidAppKey": "", "iosAppKey": "ios-secret-9"})", false, 1},
        {"android key", R"({"androidAppKey": "and-secret-7", "iosAppKey": "ios-secret-9"})", true,
         0},
    };
    // One controller runs Init for every row, so the SDK state and the log are cleared at the top
    // of the loop to make the counts below belong to a single row.
    AdsController* ads = MakeController();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::AdSdk::Reset();
        log.Clear();
        const auto file = tmp / "ads_settings.json";
        // Removing the file first means the nullptr row points the SDK at a path where nothing
        // exists.
        std::filesystem::remove(file);
        if (c.settings) tmp.WriteFile("ads_settings.json", c.settings);
        host::AdSdk::SetSettingsFile(file);

        ads->Init();

        EXPECT_EQ(host::AdSdk::IsInitialized(), c.started);
        EXPECT_EQ(host::AdSdk::Calls().loadInterstitial, c.started ? 1 : 0);
        if (c.started) {
            EXPECT_EQ(host::AdSdk::Calls().appKey, "and-secret-7");
        }
        EXPECT_EQ(log.Count(host::LogLevel::Warning, "without an app key"), c.warnings);
        // Both sample keys contain "secret", so one substring search over the lines of every level
        // catches either of them.
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
        }
    }
}

TEST_F(AdsControllerTest, RewardIsPaidBeforeShowRewardVideoReturns) {
    AdsController* ads = MakeController();
    std::vector<bool> results;
    ads->ShowRewardVideo([&](bool ok) { results.push_back(ok); });
    // Compared with no frame run in between, so a callback deferred to a later frame would leave
    // the list empty and fail here.
    EXPECT_EQ(results, std::vector<bool>{true});
    ads->ShowRewardVideo(nullptr);  // no callback: nothing to pay
}

TEST_F(AdsControllerTest, PassesItsCallsToTheSdk) {
    AdsController* ads = MakeController();
    ads->LoadInterstitial();
    ads->HideBanner();
    ads->LoadRewardedAds();
    ads->LoadBanner(true);
    ads->DisplayBanner();
    ads->ShowInterstitial();
    const host::AdSdkCalls& calls = host::AdSdk::Calls();
    EXPECT_EQ(calls.loadInterstitial, 1);
    EXPECT_EQ(calls.hideBanner, 1);
    EXPECT_EQ(calls.loadDemandOnlyRewardedVideo, 1);
    EXPECT_EQ(calls.lastInstanceId, "0");
    EXPECT_TRUE(ads->isRewardedAdReady());
    // The earlier true must not be remembered: the controller's answer has to follow the SDK's
    // current one.
    host::AdSdk::SetRewardedVideoAvailable(false);
    EXPECT_FALSE(ads->isRewardedAdReady());
}

// What one press of a watch-a-video control did.
struct Press {
    int rewards = 0;
    int unavailable = 0;
    // Whether the latest reward arrived while Run was still executing.
    bool paidInsideThePress = false;
};

Press PressWatchVideo() {
    Press press;
    // Captured by reference and cleared once Run returns, which is how the reward callback can
    // tell a synchronous payment from a late one.
    bool inside = true;
    RewardedVideoGate::Run(
        [&](bool ok) {
            // A false result counts as neither a reward nor an unavailable video.
            if (!ok) return;
            ++press.rewards;
            press.paidInsideThePress = inside;
        },
        [&] { ++press.unavailable; });
    inside = false;
    return press;
}

TEST_F(AdsControllerTest, GateOfflineWithACachedVideoRaisesUnavailableWithoutAskingTheSdk) {
    MakeController();
    host::Reachability::ForceOffline(true);
    const Press press = PressWatchVideo();
    EXPECT_EQ(press.unavailable, 1);
    EXPECT_EQ(press.rewards, 0);
    // Zero queries show that the network is tested before the SDK is asked about a video.
    EXPECT_EQ(host::AdSdk::Calls().isRewardedVideoAvailable, 0);
}

namespace {

/// Counts the AdsUnavailble level events it hears.
class UnavailableHeard : public host::LevelEventListener {
public:
    int count = 0;
    void OnLevelEvent(const host::LevelEvent& e) override {
        if (e.EventType == host::LevelEventType::AdsUnavailble) ++count;
    }
};

}  // namespace

TEST_F(AdsControllerTest, GateRaisesTheLevelEventWhenNoVideoCanBeShown) {
    MakeController();
    auto* heard = host::CreateGameObject("Hub")->AddComponent<UnavailableHeard>();
    int rewards = 0;
    host::Reachability::ForceOffline(true);
    // With no second callback given, the gate falls back to raising the level event. Adding the
    // bool counts 1 for a paid video and 0 otherwise.
    RewardedVideoGate::Run([&](bool ok) { rewards += ok; });
    EXPECT_EQ(heard->count, 1);
    host::Reachability::ForceOffline(false);
    host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
    host::AdSdk::SetRewardedVideoAvailable(true);
    RewardedVideoGate::Run([&](bool ok) { rewards += ok; });
    // Still 1 from the offline run: a video that plays raises no event.
    EXPECT_EQ(heard->count, 1);
    EXPECT_EQ(rewards, 1);
}

// The network stays reachable in both halves, so the video's availability alone decides which
// callback runs.
TEST_F(AdsControllerTest, GateOnline) {
    host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
    MakeController();

    host::AdSdk::SetRewardedVideoAvailable(false);
    Press press = PressWatchVideo();
    EXPECT_EQ(press.unavailable, 1);
    EXPECT_EQ(press.rewards, 0);

    host::AdSdk::SetRewardedVideoAvailable(true);
    press = PressWatchVideo();
    EXPECT_EQ(press.unavailable, 0);
    EXPECT_EQ(press.rewards, 1);
    EXPECT_TRUE(press.paidInsideThePress);
}

// Being online is not enough: without a controller the gate calls neither the reward callback nor
// the unavailable one.
TEST_F(AdsControllerTest, GateWithoutAControllerDoesNothingOnline) {
    host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
    const Press press = PressWatchVideo();
    EXPECT_EQ(press.unavailable, 0);
    EXPECT_EQ(press.rewards, 0);
}

}  // namespace

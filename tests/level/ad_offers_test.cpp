/*
 * Checks the level objects that offer a reward for a watched video, and the magnet, key and extra
 * life that act without one. A test sets the network, the video and the ads controller through
 * ConnectTo, then triggers the offer with a collider or by calling WatchAds. The outcome is read
 * from the hearts given, the channels raised, the analytics logged and whether the offer is still
 * active. The heart, magnet and skin offers run through the same table of cases, with a Restart
 * before each case's objects are built.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/events/game_event.h"
#include "common/events/typed_events.h"
#include "game_state/equipment.h"
#include "host/data/resources.h"
#include "host/physics/box_collider2d.h"
#include "host/physics/circle_collider2d.h"
#include "host/platform/reachability.h"
#include "host/platformer/magnet.h"
#include "host/render/sprite_renderer.h"
#include "host/services/ad_sdk.h"
#include "level/ads_heart.h"
#include "level/ads_magnet.h"
#include "level/ads_try_skin.h"
#include "level/collecting_key.h"
#include "level/extra_life.h"
#include "level/level_fixture.h"
#include "level/using_magnet.h"
#include "services/ads_controller.h"

using leveltest::LevelTest;
namespace events_ns = Harlune::Common::EventsSystem;

namespace {

/// Counts the raises of a parameterless channel.
struct CountingListener : events_ns::IEventListener<> {
    int raised = 0;
    void OnEventRaised() override { ++raised; }
};

/// Keeps the skins a skin channel carried.
struct SkinListener : events_ns::IEventListener<std::shared_ptr<EquipmentModelRealTime>> {
    std::vector<std::shared_ptr<EquipmentModelRealTime>> skins;
    void OnEventRaised(std::shared_ptr<EquipmentModelRealTime> skin) override {
        skins.push_back(skin);
    }
};

// The situations ConnectTo can set up. NoAdsController means online with a video ready but no
// controller created.
enum class Network { Offline, NoVideo, Granted, NoAdsController };

// Adds simulated ad and network state to the level fixture, along with a collider tagged "Player"
// and one without that tag.
class AdOffersTest : public LevelTest {
protected:
    void SetUp() override {
        // The level comes up before any object is created in it. TearDown runs the other way round
        // and clears the simulated services before the level goes.
        LevelTest::SetUp();
        host::AdSdk::Reset();
        // Online by default, so a test that never calls ConnectTo does not depend on the machine's
        // own network.
        host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
        playerObject = host::CreateGameObject("Hero");
        playerObject->tag = "Player";
        playerCollider = playerObject->AddComponent<host::BoxCollider2D>();
        host::GameObject* stranger = host::CreateGameObject("Walker");
        strangerCollider = stranger->AddComponent<host::BoxCollider2D>();
    }
    void TearDown() override {
        // The simulated state lives outside the fixture and would otherwise carry over into the
        // next test.
        host::Reachability::Simulate(std::nullopt);
        host::AdSdk::Reset();
        LevelTest::TearDown();
    }
    void ConnectTo(Network network) {
        host::Reachability::Simulate(network == Network::Offline
                                         ? host::NetworkReachability::NotReachable
                                         : host::NetworkReachability::ReachableViaLocalAreaNetwork);
        // A video counts as ready even when offline, so the offline case can fail only because of
        // the network.
        host::AdSdk::SetRewardedVideoAvailable(network != Network::NoVideo);
        // An existing controller is kept, not doubled. NoAdsController does not remove one either,
        // so it needs a level where none has been created yet.
        if (network != Network::NoAdsController && !AdsController::Instance())
            host::CreateGameObject("AdsController")->AddComponent<AdsController>();
    }
    // Builds a skin whose three flags decide whether it may be offered. The head name ends up in
    // the icon's sprite name, which lets a test tell which skin was picked.
    std::shared_ptr<EquipmentModelRealTime> SkinRecord(bool premium, bool coin, bool unlocked,
                                                       const std::string& head) {
        auto skin = std::make_shared<EquipmentModelRealTime>();
        skin->isPremium = premium;
        skin->isCoin = coin;
        skin->isUnlock = unlocked;
        skin->SetIconHeadCharacter(
            std::make_shared<host::Sprite>("Equipment/Skin/ic_head/" + head, head + ".svg"));
        return skin;
    }

    host::GameObject* playerObject = nullptr;
    host::BoxCollider2D* playerCollider = nullptr;
    host::BoxCollider2D* strangerCollider = nullptr;
};

// One situation and what it must lead to: unavailable means the player is told that no ad can be
// shown, granted means the reward is given.
struct OfferCase {
    const char* name;
    Network network;
    bool unavailable;
    bool granted;
};
// In the last row both results are false: without a controller the offer does nothing and reports
// nothing.
const OfferCase kOfferCases[] = {
    {"offline", Network::Offline, true, false},
    {"no video ready", Network::NoVideo, true, false},
    {"granted", Network::Granted, false, true},
    {"no ads controller", Network::NoAdsController, false, false},
};

}  // namespace

TEST_F(AdOffersTest, HeartOfferGrantsTwoHeartsOnlyForAWatchedVideo) {
    for (const OfferCase& c : kOfferCases) {
        SCOPED_TRACE(c.name);
        Restart();
        // These logs are emptied for each case, so the counts below cover this case alone.
        events.clear();
        hub.hearts.clear();
        analytics =
            host::CreateGameObject("Analytics")->AddComponent<leveltest::RecordingAnalytics>();
        ConnectTo(c.network);
        auto* offer = host::CreateGameObject("AdsHeart")->AddComponent<AdsHeart>();
        // The hero is created inside the loop because SetUp runs once per test, while Restart runs
        // for every case.
        auto* hero = host::CreateGameObject("Hero");
        hero->tag = "Player";
        auto* heroCollider = hero->AddComponent<host::BoxCollider2D>();
        auto* other = host::CreateGameObject("Walker")->AddComponent<host::BoxCollider2D>();

        // A collider without the "Player" tag must not even raise the notice that ads are
        // unavailable.
        offer->OnTriggerEnter2D(other);
        EXPECT_TRUE(events.empty());
        offer->OnTriggerEnter2D(heroCollider);
        // Entered again only when refused, since a granted offer has already switched itself off.
        // Two refused entries explain the count of 2 below.
        if (!c.granted) offer->OnTriggerEnter2D(heroCollider);  // every entry asks again
        EXPECT_EQ(Count("AdsUnavailble"), c.unavailable ? 2 : 0);
        EXPECT_EQ(hub.hearts, c.granted ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(analytics->events,
                  c.granted ? std::vector<std::string>{"ShowRewardAds position=add_heart_game_play"}
                            : std::vector<std::string>{});
        EXPECT_EQ(offer->gameObject()->activeSelf(), !c.granted);
    }
}

TEST_F(AdOffersTest, HeartOfferWithoutAHubStillLogsAndGoesAway) {
    UIHub::Set(nullptr);
    ConnectTo(Network::Granted);
    auto* offer = host::CreateGameObject("AdsHeart")->AddComponent<AdsHeart>();
    // Called directly, without a collider. There is no hub to receive the hearts, yet the rest of
    // the grant must still run.
    offer->WatchAds();
    EXPECT_EQ(analytics->events,
              std::vector<std::string>{"ShowRewardAds position=add_heart_game_play"});
    EXPECT_FALSE(offer->gameObject()->activeSelf());
}

TEST_F(AdOffersTest, MagnetOfferRaisesTheMagnetChannelAndTheMagnetComesOnForGood) {
    for (const OfferCase& c : kOfferCases) {
        SCOPED_TRACE(c.name);
        Restart();
        analytics =
            host::CreateGameObject("Analytics")->AddComponent<leveltest::RecordingAnalytics>();
        ConnectTo(c.network);
        auto channel = std::make_shared<events_ns::GameEvent>();
        CountingListener listener;
        // The channel is given the address of a local listener, and the offer holds the channel
        // too, so the listener is unregistered before it goes out of scope.
        channel->Register(&listener);
        auto* offer = host::CreateGameObject("AdsMagnet")->AddComponent<AdsMagnet>();
        offer->eventMagnet = channel;
        offer->WatchAds();
        EXPECT_EQ(listener.raised, c.granted ? 1 : 0);
        EXPECT_EQ(
            analytics->events,
            c.granted
                ? std::vector<std::string>{"ShowRewardAds position=using_coin_magnet_game_play"}
                : std::vector<std::string>{});
        EXPECT_EQ(offer->gameObject()->activeSelf(), !c.granted);
        channel->Unregister(&listener);
    }
}

TEST_F(AdOffersTest, MagnetIsOffUntilGranted) {
    host::GameObject* hero = host::CreateGameObject("MagnetHero");
    auto* circle = hero->AddComponent<host::CircleCollider2D>();
    circle->isTrigger = true;
    auto* magnet = hero->AddComponent<host::Magnet>();
    auto* usage = hero->AddComponent<UsingMagnet>();
    usage->magnetic = magnet;
    usage->circleCollider = circle;
    // After one frame UsingMagnet must have switched off both the magnet and its trigger circle.
    Frames(1);
    EXPECT_FALSE(magnet->enabled());
    EXPECT_FALSE(circle->enabled());
    usage->UsingMaget();
    EXPECT_TRUE(magnet->enabled());
    EXPECT_TRUE(circle->enabled());
    // No timer may end the effect: five seconds later the magnet is still on.
    Seconds(5);
    EXPECT_TRUE(magnet->enabled());
}

// The rule under test is premium, or coin and not unlocked. Being owned rules out a coin skin but
// not a premium one, as the second row shows.
TEST_F(AdOffersTest, TrySkinOffersOnlyPremiumOrStillLockedCoinSkins) {
    struct Case {
        const char* name;
        bool premium;
        bool coin;
        bool unlocked;
        bool offered;
    };
    const Case cases[] = {
        {"premium, locked", true, false, false, true}, {"premium, owned", true, false, true, true},
        {"coin, locked", false, true, false, true},    {"coin, owned", false, true, true, false},
        {"plain", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto costumes = std::make_shared<RealTimeCostumeData>();
        // With a single skin in the table the random pick is certain: either this one or none.
        costumes->skins = {SkinRecord(c.premium, c.coin, c.unlocked, "candidate")};
        host::GameObject* go = host::CreateGameObject("AdsTrySkin");
        auto* icon = go->AddComponent<host::SpriteRenderer>();
        // A sprite set beforehand shows that the icon is left alone when there is nothing to
        // offer.
        const auto designed = std::make_shared<host::Sprite>("designed", "designed.svg");
        icon->sprite = designed;
        auto* offer = go->AddComponent<AdsTrySkin>();
        offer->costumes = costumes;
        offer->icon = icon;
        // The choice is made by the end of the first frame, so costumes and icon have to be wired
        // before it.
        Frames(1);
        EXPECT_EQ(offer->equipmentModels.size(), c.offered ? 1u : 0u);
        EXPECT_EQ(offer->model, c.offered ? costumes->skins[0] : nullptr);
        EXPECT_EQ(icon->sprite->name, c.offered ? "Equipment/Skin/ic_head/candidate" : "designed");
    }
}

TEST_F(AdOffersTest, TrySkinPicksAmongEveryCandidateInTableOrder) {
    auto costumes = std::make_shared<RealTimeCostumeData>();
    costumes->skins = {SkinRecord(true, false, false, "a"),
                       SkinRecord(false, false, false, "plain"),
                       SkinRecord(false, true, false, "b")};
    std::vector<std::string> picked;
    // If both candidates are equally likely, the chance that one of them never comes up in 40
    // picks is 2 × 0.5^40, about 2 in a million million.
    for (int i = 0; i < 40; ++i) {
        auto* offer = host::CreateGameObject("AdsTrySkin")->AddComponent<AdsTrySkin>();
        // No icon is wired here, so picking a skin must also work without one.
        offer->costumes = costumes;
        Frames(1);
        ASSERT_EQ(offer->equipmentModels.size(), 2u);
        EXPECT_EQ(offer->equipmentModels[0], costumes->skins[0]);
        // The plain skin at index 1 is skipped, so the second candidate is the table's third
        // entry.
        EXPECT_EQ(offer->equipmentModels[1], costumes->skins[2]);
        picked.push_back(offer->model->iconHeadCharacter()->name);
    }
    EXPECT_NE(std::find(picked.begin(), picked.end(), "Equipment/Skin/ic_head/a"), picked.end());
    EXPECT_NE(std::find(picked.begin(), picked.end(), "Equipment/Skin/ic_head/b"), picked.end());
}

TEST_F(AdOffersTest, TrySkinRaisesTheOfferedSkinWhenGranted) {
    for (const OfferCase& c : kOfferCases) {
        SCOPED_TRACE(c.name);
        Restart();
        analytics =
            host::CreateGameObject("Analytics")->AddComponent<leveltest::RecordingAnalytics>();
        ConnectTo(c.network);
        auto costumes = std::make_shared<RealTimeCostumeData>();
        costumes->skins = {SkinRecord(true, false, false, "only")};
        auto channel = std::make_shared<events_ns::EquipmentEvent>();
        SkinListener listener;
        channel->Register(&listener);
        auto* offer = host::CreateGameObject("AdsTrySkin")->AddComponent<AdsTrySkin>();
        offer->costumes = costumes;
        offer->skinEvent = channel;
        // The skin has to be picked before WatchAds can hand it over.
        Frames(1);
        offer->WatchAds();
        // Shared pointers compare by address, so the channel must carry the very record from the
        // table, not a copy.
        EXPECT_EQ(listener.skins, c.granted
                                      ? std::vector{costumes->skins[0]}
                                      : std::vector<std::shared_ptr<EquipmentModelRealTime>>{});
        EXPECT_EQ(analytics->events,
                  c.granted ? std::vector<std::string>{"ShowRewardAds position=try_skin_game_play"}
                            : std::vector<std::string>{});
        EXPECT_EQ(offer->gameObject()->activeSelf(), !c.granted);
        channel->Unregister(&listener);
    }
}

TEST_F(AdOffersTest, KeyRaisesItsChannel) {
    auto channel = std::make_shared<events_ns::GameEvent>();
    CountingListener listener;
    channel->Register(&listener);
    auto* key = host::CreateGameObject("Key")->AddComponent<CollectingKey>();
    key->OnCollecting();  // no channel wired: nothing to raise
    EXPECT_EQ(listener.raised, 0);
    key->collectkeyEvent = channel;
    key->OnCollecting();
    EXPECT_EQ(listener.raised, 1);
    channel->Unregister(&listener);
}

TEST_F(AdOffersTest, ExtraLifeGainsCappedLivesThenAddsContainersAndSavesThem) {
    // hearts is the count at the start; lives, containers and fill are what the pickup gives;
    // current, maximum and saved are the results expected.
    struct Case {
        const char* name;
        int hearts;
        int lives;
        int containers;
        bool fill;
        int current;
        int maximum;
        int saved;
    };
    // The maximum starts at 3. In the third row 3 + 1 hearts are capped at 3, then the container
    // raises the maximum to 4 and the fill brings the hearts to 4. In the last row two containers
    // make the maximum 5 and the fill brings the hearts to 5, while the saved number is 3, so
    // saved and current hearts may differ.
    const Case cases[] = {
        {"one more heart", 1, 1, 0, false, 2, 3, 2},
        {"capped at the maximum", 3, 1, 0, false, 3, 3, 3},
        {"a new container, filled", 3, 1, 1, true, 4, 4, 4},
        {"containers, fill everything", 1, 0, 2, true, 5, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameManager* game = MakeGameManager(c.hearts);
        Frames(1);
        auto* heart = host::CreateGameObject("Heart")->AddComponent<ExtraLife>();
        heart->NumberOfAddedLives = c.lives;
        heart->NumberOfAddedLivesContainers = c.containers;
        heart->FillAllContainers = c.fill;
        auto* hero = host::CreateGameObject("Hero");
        hero->tag = "Player";
        // The pickup works through its trigger, so the collider's object needs the "Player" tag
        // before this call.
        heart->OnTriggerEnter2D(hero->AddComponent<host::BoxCollider2D>());
        EXPECT_EQ(game->CurrentLives, c.current);
        EXPECT_EQ(game->MaximumLives, c.maximum);
        // The saved number is checked apart from the manager's counts, as it is kept in the
        // player's data.
        EXPECT_EQ(player->live, c.saved);
        EXPECT_FALSE(heart->gameObject()->activeSelf());
    }
}

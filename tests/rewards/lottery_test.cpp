#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/animation/animator.h"
#include "host/animation/animator_controller.h"
#include "host/platform/random.h"
#include "host/ui/button.h"
#include "host/ui/text.h"
#include "level_ui/hub_fixture.h"
#include "rewards/lotery_item.h"
#include "rewards/ui_lotery.h"

using namespace hubtest;

namespace {

/// A chest as a designer wires one: the amount texts, the question mark, one open button
/// and an animator that knows the trigger "open".
struct Chest {
    LoteryItem* item = nullptr;
    host::GameObject* questionMark = nullptr;
    host::Button* button = nullptr;
};

class LotteryTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        player->levelUnlock = 3;
        player->live = 2;
        player->coin = 100;
        Open(GameConstant::GamePlay);
        MakeAds();
        hub = MakeHub();
    }

    static std::shared_ptr<LoteryReward> Table(std::vector<LoteryItemReward> records) {
        auto table = std::make_shared<LoteryReward>();
        for (const auto& r : records)
            table->itemRewards.push_back(std::make_shared<LoteryItemReward>(r));
        return table;
    }

    Chest MakeChest(host::GameObject* parent, std::shared_ptr<LoteryReward> table,
                    bool withAnimator = true) {
        Chest chest;
        host::GameObject* go = host::CreateGameObject("Chest", parent);
        chest.item = go->AddComponent<LoteryItem>();
        chest.item->loteryReward = std::move(table);
        chest.item->txtcoin = host::CreateGameObject("TxtCoin", go)->AddComponent<host::Text>();
        chest.item->txtheart = host::CreateGameObject("TxtHeart", go)->AddComponent<host::Text>();
        chest.questionMark = host::CreateGameObject("QuestionMark", go);
        chest.item->questionMark = chest.questionMark;
        chest.button = host::CreateGameObject("BtnOpen", go)->AddComponent<host::Button>();
        chest.item->btnOpen.emplace_back(chest.button);
        if (withAnimator) {
            auto controller = std::make_shared<host::AnimatorController>("chest");
            controller->AddParameter("open", host::AnimatorControllerParameterType::Trigger);
            controller->AddState("Idle", std::make_shared<host::AnimationClip>("idle"));
            auto* animator = go->AddComponent<host::Animator>();
            animator->SetController(controller);
            chest.item->animator = animator;
        }
        return chest;
    }

    /// A popup with `count` chests over one table, shown (set up) with the next frame.
    std::vector<Chest> MakePopup(std::shared_ptr<LoteryReward> table, int count = 3,
                                 bool isEquiment = false) {
        host::GameObject* go = host::CreateGameObject("PopupLotery");
        go->SetActive(false);
        popup = go->AddComponent<UILotery>();
        popup->isEquiment = isEquiment;
        std::vector<Chest> chests;
        for (int i = 0; i < count; ++i) {
            chests.push_back(MakeChest(go, table));
            popup->loteryItems.emplace_back(chests.back().item);
        }
        go->SetActive(true);
        Frames(1);
        return chests;
    }

    nlohmann::json Saved() {
        const std::string text = SavedPlayer();
        return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    }

    UIManager* hub = nullptr;
    UILotery* popup = nullptr;
};

}  // namespace

// Each chest shows the record it drew; every record of the table can come up, and with a
// table of one every chest shows and holds that record.
TEST_F(LotteryTest, ChestsDrawTheirRecordFromTheTable) {
    auto single = MakePopup(Table({{40, 1}}));
    for (const Chest& chest : single) {
        EXPECT_EQ(chest.item->txtcoin->text, "+40");
        EXPECT_EQ(chest.item->txtheart->text, "+1");
        EXPECT_EQ(chest.item->coin, 40);
        EXPECT_EQ(chest.item->heart, 1);
        EXPECT_FALSE(chest.item->txtcoin->gameObject()->activeSelf()) << "hidden until opened";
        EXPECT_EQ(chest.item->txtcoin->gameObject()->transform.localScale.x, 0);
    }

    host::Random::Seed(3);
    auto table = Table({{10, 0}, {20, 0}, {30, 0}, {0, 4}});
    std::vector<int> seen(4, 0);
    for (int round = 0; round < 40; ++round) {
        for (const Chest& chest : MakePopup(table)) {
            const auto& records = table->itemRewards;
            for (size_t k = 0; k < records.size(); ++k)
                seen[k] += chest.item->itemReward == records[k];
        }
    }
    for (size_t k = 0; k < seen.size(); ++k)
        EXPECT_GT(seen[k], 0) << "record " << k << " never drawn";
}

// A popup marked isEquiment draws nothing; an empty table leaves the chests empty.
TEST_F(LotteryTest, AnItemPopupOrAnEmptyTableDrawsNothing) {
    for (auto chest : MakePopup(Table({{40, 1}}), 2, /*isEquiment=*/true)) {
        EXPECT_EQ(chest.item->itemReward, nullptr);
        EXPECT_EQ(chest.item->coin, 0);
    }
    for (auto chest : MakePopup(Table({}), 2)) EXPECT_EQ(chest.item->itemReward, nullptr);
}

// Opening pays the drawn amounts once, with the video: after 1 s they rise out of the chest
// and the hub's counter counts up to them for 1 s; the level's own coins stay for the main
// menu.
TEST_F(LotteryTest, OpeningPaysTheDrawnRecordOnceAndKeepsTheLevelsCoins) {
    struct Case {
        LoteryItemReward record;
        bool coinShown, heartShown, markShown;
    } cases[] = {{{30, 0}, true, false, false},
                 {{0, 3}, false, true, false},
                 {{25, 2}, true, true, false},
                 {{0, 0}, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("record " + std::to_string(c.record.coin) + "/" +
                     std::to_string(c.record.heart));
        player->coin = 100;
        player->live = 2;
        GameConstant::isFinishLevel = true;
        GameConstant::coinClaimLevelPlay = 17;
        analytics->events.clear();
        Chest chest = MakePopup(Table({c.record}), 1)[0];

        const std::string heartLabel = hub->txtHealth->text;
        chest.item->OpenChest();
        EXPECT_FALSE(chest.button->gameObject()->activeSelf());
        EXPECT_EQ(player->coin, 100 + c.record.coin) << "paid as the chest starts to open";
        if (c.record.coin > 0 || c.record.heart > 0) {
            EXPECT_EQ(Saved().value("live", -1), 2 + c.record.heart);
        }
        Seconds(0.9);
        EXPECT_FALSE(chest.item->txtcoin->gameObject()->activeSelf()) << "not before 1 s";
        EXPECT_EQ(hub->txtHealth->text, heartLabel) << "counted once revealed";
        Seconds(0.2);
        EXPECT_EQ(chest.item->txtcoin->gameObject()->activeSelf(), c.coinShown);
        EXPECT_EQ(chest.item->txtheart->gameObject()->activeSelf(), c.heartShown);
        EXPECT_EQ(chest.questionMark->activeSelf(), c.markShown);
        Seconds(1.5);
        chest.item->OpenChest();  // already open: nothing more
        Seconds(2.5);

        EXPECT_EQ(player->coin, 100 + c.record.coin);
        EXPECT_EQ(player->live, 2 + c.record.heart);
        if (c.record.coin > 0 || c.record.heart > 0) {
            EXPECT_EQ(Saved().value("coin", -1), 100 + c.record.coin);
            EXPECT_EQ(Saved().value("live", -1), 2 + c.record.heart);
        }
        if (c.coinShown) {
            EXPECT_EQ(chest.item->txtcoin->gameObject()->transform.localScale.x, 1) << "risen";
        }
        EXPECT_EQ(analytics->Count("ShowRewardAds position=lottery"), 1);
        EXPECT_TRUE(GameConstant::isFinishLevel);
        EXPECT_EQ(GameConstant::coinClaimLevelPlay, 17);
    }
}

// Without a video (or offline) the chest stays closed and can be tried again.
TEST_F(LotteryTest, NoVideoKeepsTheChestClosed) {
    Chest chest = MakePopup(Table({{30, 0}}), 1)[0];
    host::AdSdk::SetRewardedVideoAvailable(false);
    chest.item->OpenChest();
    host::Reachability::Simulate(host::NetworkReachability::NotReachable);
    host::AdSdk::SetRewardedVideoAvailable(true);
    chest.item->OpenChest();
    Seconds(3);
    EXPECT_EQ(Count("AdsUnavailble"), 2);
    EXPECT_FALSE(chest.item->opened());
    EXPECT_TRUE(chest.button->gameObject()->activeSelf());
    EXPECT_EQ(player->coin, 100);
    EXPECT_TRUE(analytics->events.empty());

    host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
    chest.item->OpenChest();
    Seconds(2.5);
    EXPECT_EQ(player->coin, 130);
}

// A chest without an animator only hides its controls and logs; nothing is revealed.
TEST_F(LotteryTest, AChestWithoutAnimatorPaysNothing) {
    host::GameObject* go = host::CreateGameObject("PopupLotery");
    Chest chest = MakeChest(go, Table({{30, 1}}), /*withAnimator=*/false);
    chest.item->Setup(false);
    Frames(1);
    chest.item->OpenChest();
    Seconds(3);
    EXPECT_FALSE(chest.button->gameObject()->activeSelf());
    EXPECT_EQ(analytics->Count("ShowRewardAds position=lottery"), 1);
    EXPECT_EQ(player->coin, 100);
    EXPECT_EQ(player->live, 2);
}

// Back leads to the main menu once; pressed while a chest pays out, it waits until what
// the chest pays is saved (the level scene and its hub go with the scene change).
TEST_F(LotteryTest, BackWaitsForAPayoutAndLoadsTheMainMenuOnce) {
    test::MakeStandInLoading();
    Chest chest = MakePopup(Table({{30, 2}}), 1)[0];
    chest.item->OpenChest();
    Seconds(0.5);
    popup->Back();
    popup->Back();
    Seconds(1.2);
    EXPECT_EQ(builds[GameConstant::MainMenu], 0) << "the chest is still paying";
    Seconds(4);
    EXPECT_EQ(builds[GameConstant::MainMenu], 1);
    EXPECT_EQ(Saved().value("coin", -1), 130);
    EXPECT_EQ(Saved().value("live", -1), 4);
}

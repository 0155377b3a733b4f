#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_state/prefs.h"
#include "host/engine/prefab.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/slider.h"
#include "host/ui/text.h"
#include "level_ui/hub_fixture.h"
#include "rewards/gift_item.h"
#include "rewards/ui_gifts.h"

using namespace hubtest;

namespace {

std::shared_ptr<EquipmentModelRealTime> Skin(int id, const std::string& name, bool premium,
                                             bool coin, bool owned = false) {
    auto skin = std::make_shared<EquipmentModelRealTime>();
    skin->id = id;
    skin->assetName = name;
    skin->isPremium = premium;
    skin->isCoin = coin;
    skin->isUnlock = owned;
    return skin;
}

/// What one card shows.
struct Shown {
    std::string name;
    std::string progress;
    bool watch;
    bool take;
    bool border;
    std::string caption;
};

class GiftsTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        player->levelUnlock = 4;
        MakeAds();
        // Premium and coin skins interleaved in table order; 0 is owned from the start.
        costumes->skins = {Skin(0, "start", false, false, true),
                           Skin(1, "c1", false, true),
                           Skin(10, "p1", true, false),
                           Skin(2, "c2", false, true),
                           Skin(3, "c3", false, true),
                           Skin(11, "p2", true, false),
                           Skin(4, "c4", false, true),
                           Skin(5, "c5", false, true),
                           Skin(6, "c6", false, true)};
        board = MakeBoard();
    }

    /// A board as a designer would wire one, each card with its labels and two buttons.
    UIGifts* MakeBoard() {
        host::GameObject* go = host::CreateGameObject("PopupGift");
        go->SetActive(false);
        auto* gifts = go->AddComponent<UIGifts>();
        gifts->costumes = costumes;
        auto* saver = test::AddPrefsSaver(go);
        gifts->dataSaver = saver;
        gifts->dataLoader = test::AddLoaderFor(go, saver[0]);
        gifts->parent = host::CreateGameObject("Cards", go);
        auto playerRecord = player;
        gifts->giftItem = std::make_shared<host::Prefab>("GiftItem", [playerRecord](
                                                                         host::GameObject& card) {
            auto* item = card.AddComponent<GiftItem>();
            item->playerData = playerRecord;
            item->txtName = host::CreateGameObject("TxtName", &card)->AddComponent<host::Text>();
            item->txtPrecenAds =
                host::CreateGameObject("TxtPrecenAds", &card)->AddComponent<host::Text>();
            item->boderYellow = host::CreateGameObject("BoderYellow", &card);
            item->slider = host::CreateGameObject("Progress", &card)->AddComponent<host::Slider>();
            item->btnWatchAds =
                host::CreateGameObject("BtnWatchAds", &card)->AddComponent<host::Button>();
            host::GameObject* take = host::CreateGameObject("BtnUnLock", &card);
            take->AddComponent<host::Image>();
            item->btnUnLock = take->AddComponent<host::Button>();
            item->txtUnlock = host::CreateGameObject("TxtUnlock", take)->AddComponent<host::Text>();
            item->sprGray = std::make_shared<host::Sprite>("gray", "gray.svg");
            item->sprYellow = std::make_shared<host::Sprite>("yellow", "yellow.svg");
        });
        return gifts;
    }

    void OpenBoard() {
        board->gameObject()->SetActive(true);
        Frames(1);
    }
    void CloseBoard() {
        board->gameObject()->SetActive(false);
        Frames(1);
    }

    /// The shown cards, in order.
    std::vector<Shown> Cards() const {
        std::vector<Shown> cards;
        for (const auto& item : board->giftItems) {
            if (!item || !item->gameObject()->activeSelf()) continue;
            cards.push_back({item->txtName->text, item->txtPrecenAds->text,
                             item->btnWatchAds->gameObject()->activeSelf(),
                             item->btnUnLock->gameObject()->activeSelf(),
                             item->boderYellow->activeSelf(), item->txtUnlock->text});
        }
        return cards;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Shown& card : Cards()) names.push_back(card.name);
        return names;
    }
    std::vector<std::string> Progress() const {
        std::vector<std::string> texts;
        for (const Shown& card : Cards()) texts.push_back(card.progress);
        return texts;
    }
    void Own(std::initializer_list<int> ids) {
        for (int id : ids)
            for (auto& skin : costumes->skins)
                if (skin->id == id) skin->isUnlock = true;
    }
    GiftItem* Item(int index) const { return board->giftItems.at(index).get(); }
    nlohmann::json SavedGifts() { return nlohmann::json::parse(Stored("GiftData")); }

    UIGifts* board = nullptr;
};

}  // namespace

// The first premium skin and the first four coin skins, in that order, saved as the set.
TEST_F(GiftsTest, TheFirstSetIsThePremiumThenFourCoinSkins) {
    OpenBoard();
    EXPECT_EQ(Names(), (std::vector<std::string>{"P1", "C1", "C2", "C3", "C4"}));
    EXPECT_EQ(Progress(), (std::vector<std::string>{"0/12", "0/10", "0/10", "0/10", "0/10"}));
    const nlohmann::json saved = SavedGifts();
    std::vector<int> ids;
    for (const auto& gift : saved["giftModels"]) ids.push_back(gift["id"]);
    EXPECT_EQ(ids, (std::vector<int>{10, 1, 2, 3, 4}));
    EXPECT_EQ(board->TotalItemCount, 5);
}

// One counter for all: at 10 the coin gifts can be taken and the premium one still
// collects; a video without a reachable network counts nothing.
TEST_F(GiftsTest, TheSharedCounterMakesGiftsAvailable) {
    OpenBoard();
    Prefs::SetAdsCount(9);
    Item(1)->WatchAds();
    EXPECT_EQ(Prefs::AdsCount(), 10);
    EXPECT_EQ(analytics->Count("ShowRewardAds position=watch_ads_gifts"), 1);
    const std::vector<Shown> cards = Cards();
    EXPECT_EQ(cards[0].progress, "10/12");
    EXPECT_TRUE(cards[0].watch);
    EXPECT_FALSE(cards[0].take);
    for (size_t i = 1; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i].progress, "10/10");
        EXPECT_FALSE(cards[i].watch);
        EXPECT_TRUE(cards[i].take);
        EXPECT_TRUE(cards[i].border);
        EXPECT_EQ(
            Item(static_cast<int>(i))->btnUnLock->gameObject()->GetComponent<host::Image>()->sprite,
            Item(static_cast<int>(i))->sprYellow);
    }
    EXPECT_FLOAT_EQ(Item(0)->slider->value(), 10.0f / 12);

    host::Reachability::Simulate(host::NetworkReachability::NotReachable);
    Item(0)->WatchAds();
    EXPECT_EQ(Prefs::AdsCount(), 10);
    EXPECT_EQ(Count("AdsUnavailble"), 1);
}

// Taking C1 at 11 owns and saves it, logs the gift, and sends the counter and every other
// gift back to 0; an owned gift gives nothing a second time.
TEST_F(GiftsTest, TakingAGiftOwnsItAndStartsTheCounterAgain) {
    OpenBoard();
    Prefs::SetAdsCount(11);
    board->ReFesh();
    Item(1)->OnClickUnlock();
    EXPECT_TRUE(costumes->skins[1]->isUnlock);
    EXPECT_EQ(Prefs::AdsCount(), 0);
    EXPECT_EQ(Progress(), (std::vector<std::string>{"0/12", "0/10", "0/10", "0/10", "0/10"}));
    const std::vector<Shown> cards = Cards();
    EXPECT_EQ(cards[1].caption, "UnLocked");
    EXPECT_TRUE(cards[1].take);
    EXPECT_FALSE(cards[1].watch);
    EXPECT_FALSE(Item(1)->slider->gameObject()->activeSelf());
    for (int i : {0, 2, 3, 4}) EXPECT_TRUE(cards[i].watch) << i;
    EXPECT_EQ(analytics->Count("Buy_Skin"), 1);

    const auto table = nlohmann::json::parse(Stored("RealTimeCostumeData"));
    EXPECT_TRUE(table["skins"][1]["isUnlock"]);
    EXPECT_TRUE(SavedGifts()["giftModels"][1]["isUnlock"]);

    Prefs::SetAdsCount(10);
    Item(1)->OnClickUnlock();
    EXPECT_EQ(Prefs::AdsCount(), 10);
    EXPECT_EQ(analytics->Count("Buy_Skin"), 1);
}

// The saved set stays across openings and restarts, each gift listed once, ownership read
// from the table (a skin bought elsewhere shows owned); a new set comes only when the last
// unowned gift is taken here.
TEST_F(GiftsTest, TheSetStaysUntilItsLastGiftIsTakenHere) {
    OpenBoard();
    CloseBoard();
    Own({10, 1, 2, 3});  // bought in the wardrobe
    OpenBoard();
    EXPECT_EQ(Names(), (std::vector<std::string>{"P1", "C1", "C2", "C3", "C4"}));
    EXPECT_EQ(Cards()[0].caption, "UnLocked");
    EXPECT_EQ(board->giftData->giftModels.size(), 5u);

    Restart();
    MakeAds();
    board = MakeBoard();
    OpenBoard();
    EXPECT_EQ(Names(), (std::vector<std::string>{"P1", "C1", "C2", "C3", "C4"}));

    Prefs::SetAdsCount(10);
    board->ReFesh();
    Item(4)->OnClickUnlock();  // C4, the last one not owned
    EXPECT_EQ(Names(), (std::vector<std::string>{"P2", "C5", "C6"}));
    EXPECT_EQ(Progress(), (std::vector<std::string>{"0/12", "0/10", "0/10"}));
}

// A board built with three gifts keeps three cards: a later set of five shows its first
// three; with no skin left to give every card is hidden.
TEST_F(GiftsTest, CardsAreMadeOnceAndHiddenWhenNothingIsLeft) {
    Own({10, 11, 1, 2, 3});
    OpenBoard();
    EXPECT_EQ(Names(), (std::vector<std::string>{"C4", "C5", "C6"}));
    CloseBoard();

    // Skins the table gained since (an update), and a fresh choice.
    costumes->skins.push_back(Skin(12, "p3", true, false));
    costumes->skins.push_back(Skin(7, "c7", false, true));
    costumes->skins.push_back(Skin(8, "c8", false, true));
    costumes->skins.push_back(Skin(9, "c9", false, true));
    Own({4, 5, 6});
    board->isReset = true;
    board->CheckData();
    EXPECT_EQ(board->giftData->giftModels.size(), 4u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"P3", "C7", "C8"}));

    for (auto& skin : costumes->skins) skin->isUnlock = true;
    board->isReset = true;
    board->CheckData();
    EXPECT_TRUE(Cards().empty());
}

TEST(GiftItemName, ReadsTheAssetNameAsWords) {
    EXPECT_EQ(GiftItem::DisplayName("hero_forest"), "Hero Forest");
    EXPECT_EQ(GiftItem::DisplayName("knight_gold"), "Knight Gold");
    EXPECT_EQ(GiftItem::DisplayName(""), "");
}

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/design_tables.h"
#include "game/game_assets.h"
#include "game/scenes/ui/gifts_ui.h"
#include "game_state/prefs.h"
#include "host/data/resources.h"
#include "host/engine/object.h"
#include "host/engine/scene.h"
#include "host/engine/scene_manager.h"
#include "host/render/drawing.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/screen.h"
#include "host/ui/text.h"
#include "services/ads_controller.h"
#include "services/services_fixture.h"

namespace {

/// The gifts board as the main menu builds it, over the shipped skin table and real saves.
class GiftsBoardTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
        RegisterResourceRoots(VONK_ASSETS_DIR);
        assets = GameAssets::Create(LoadDesignTables(VONK_ASSETS_DIR));
        for (const auto& skin : assets->design.costumes->skins)
            assets->realTimeCostumeData->skins.push_back(EquipmentModelRealTime::FromDesign(*skin));
        host::CreateGameObject("AdsController")->AddComponent<AdsController>();
        host::GameObject* canvas = host::CreateGameObject("MainMenuCanvas");
        canvas->AddComponent<host::Canvas>();
        popup = BuildGiftsPopup(*canvas, assets);
        popup->SetActive(true);
        Frames(2);
    }
    void TearDown() override {
        ServicesTest::TearDown();
        host::Resources::ClearRoots();
    }

    std::string Text(int card, const std::string& label) const {
        host::GameObject* found =
            popup->transform.Find("Panel")->transform.Find("Cards")->transform.Find(
                "GiftItem" + std::to_string(card));
        if (!found) return "(no card)";
        host::GameObject* text = found->transform.Find(label);
        return text ? text->GetComponent<host::Text>()->text : "(no " + label + ")";
    }
    bool Click(int card, const std::string& button) {
        return host::EventSystem::Main().Click("MainMenuCanvas/PopupGift/Panel/Cards/GiftItem" +
                                               std::to_string(card) + "/" + button);
    }

    std::shared_ptr<GameAssets> assets;
    host::GameObject* popup = nullptr;
};

}  // namespace

// The built cards show the shipped first set; after ten videos a coin gift is taken by
// its button, and every other card shows its progress from 0 again.
TEST_F(GiftsBoardTest, TakenGiftShowsUnlockedAndTheOthersStartAgain) {
    std::vector<std::string> names;
    for (int card = 1; card <= 5; ++card) names.push_back(Text(card, "TxtName"));
    EXPECT_EQ(names, (std::vector<std::string>{"Knight Gold", "Hero Forest", "Hero Ember",
                                               "Hero Frost", "Hero Desert"}));
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Click(2, "BtnWatchAds")) << "video " << i + 1;
        Frames(1);
    }
    EXPECT_EQ(Text(1, "TxtPrecenAds"), "10/12");
    EXPECT_EQ(Text(3, "TxtPrecenAds"), "10/10");
    ASSERT_TRUE(Click(2, "BtnUnLock"));
    Frames(1);
    EXPECT_TRUE(assets->realTimeCostumeData->skins[1]->isUnlock);
    EXPECT_EQ(Prefs::AdsCount(), 0);
    EXPECT_EQ(Text(1, "TxtPrecenAds"), "0/12");
    for (int card : {3, 4, 5}) EXPECT_EQ(Text(card, "TxtPrecenAds"), "0/10") << card;
    EXPECT_FALSE(Click(3, "BtnUnLock")) << "collecting again: no take button";
    EXPECT_TRUE(Click(3, "BtnWatchAds"));
}

// Keys and the d-pad reach the board: the first arrow selects a card's button near the
// middle, Enter presses it.
TEST_F(GiftsBoardTest, KeysMoveBetweenTheCardsAndPressTheirButtons) {
    host::EventSystem& events = host::EventSystem::Main();
    events.Navigate(host::MoveDirection::Down);
    ASSERT_NE(events.selected(), nullptr);
    EXPECT_EQ(events.selected()->gameObject()->name, "BtnWatchAds");
    events.Submit();
    Frames(1);
    EXPECT_EQ(Prefs::AdsCount(), 1);
    events.Navigate(host::MoveDirection::Right);
    EXPECT_EQ(events.selected()->gameObject()->name, "BtnWatchAds");
    EXPECT_EQ(events.selected()->gameObject()->transform.parent()->name, "GiftItem4");
}

// Upright the hint line spans the board between the title plate and the first row of cards:
// it keeps clear room from the premium ribbon on the first card and from the plate.
TEST_F(GiftsBoardTest, UprightTheHintKeepsRoomFromTheRibbonAndTheTitle) {
    struct Restore {
        ~Restore() { host::Screen::Set(1920, 1080); }
    } restore;
    for (const auto& [width, height] : {std::pair{1080, 1920}, {600, 900}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        host::Screen::Set(width, height);
        popup->SetActive(false);
        popup->SetActive(true);
        Frames(40);  // zoomed in, cards laid out
        auto quad = [&](const std::string& path) {
            host::GameObject* go = host::FindObjectByPath("MainMenuCanvas/PopupGift/Panel/" + path);
            EXPECT_TRUE(go) << path;
            return go ? host::InterfaceQuad(*go) : host::ScreenQuad{};
        };
        const host::ScreenQuad hint = quad("TxtHint");
        const host::ScreenQuad ribbon = quad("Cards/GiftItem1/Premium");
        const host::ScreenQuad title = quad("Header");
        const float room = 0.018f * static_cast<float>(std::min(width, height));
        auto top = [](const host::ScreenQuad& q) { return q.centre.y - q.size.y / 2; };
        auto bottom = [](const host::ScreenQuad& q) { return q.centre.y + q.size.y / 2; };
        EXPECT_GE(top(ribbon) - bottom(hint), room) << "the hint runs into the ribbon";
        EXPECT_GE(top(hint) - bottom(title), room) << "the hint runs into the title plate";
    }
}

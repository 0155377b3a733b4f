/*
 * Checks two places outside the popup where a skin can be gained or put on: the main menu preview,
 * with its arrows and buttons, and the reward popup for a rescued skin. Tests set up the costume
 * table first, and the offer or the ads where they need them, then build the component and call
 * its button methods directly. Results are read from the shared models, the stored JSON, the
 * analytics lines and the count of main menu loads.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_state/game_constant.h"
#include "host/platform/player_prefs.h"
#include "host/services/ad_sdk.h"
#include "wardrobe/character_preview_main_menu.h"
#include "wardrobe/skin_reward.h"
#include "wardrobe_fixture.h"

namespace wardrobetest {
namespace {

class PreviewTest : public WardrobeTest {
protected:
    // Built inactive so that the preview wakes up with its fields wired. It points library and
    // blade at the preview's own parts, so a test that also needs the popup calls MakePopup first;
    // otherwise its checks would not look at the preview.
    CharacterPreviewMainMenu* MakePreview() {
        host::GameObject* go = host::CreateGameObject("Preview");
        go->SetActive(false);
        preview = go->AddComponent<CharacterPreviewMainMenu>();
        preview->weaponData = weaponData;
        preview->playerData = player;
        preview->levelConfig = levels;
        preview->costumes = costumes;
        preview->realTimeSelectSkin = selectedSkin;
        preview->realTimeTrySkin = trySkin;
        library = go->AddComponent<host::SpriteLibrary>();
        preview->spriteLibrary = library;
        blade = host::CreateGameObject("weapon", go)->AddComponent<host::SpriteRenderer>();
        preview->weaponPictures.sprWeapon = blade;
        preview->dataSaver = MakeSaver(go);
        preview->getSkin = MakeButton(go, "Get");
        preview->selectSkin = MakeButton(go, "Select");
        preview->buySkin = MakeButton(go, "Buy");
        preview->trySkin = MakeButton(go, "Try");
        go->SetActive(true);
        return preview;
    }
    // Names the visible buttons in a fixed order with spaces between them, so one string
    // comparison also catches a button that should be hidden. No visible button gives an empty
    // string.
    std::string Buttons() {
        std::string shown;
        for (auto [name, button] : {std::pair{"get", preview->getSkin},
                                    {"select", preview->selectSkin},
                                    {"buy", preview->buySkin},
                                    {"try", preview->trySkin}})
            if (Shown(button)) shown += shown.empty() ? name : std::string(" ") + name;
        return shown;
    }
    CharacterPreviewMainMenu* preview = nullptr;
};

// The preview opens on the worn skin, index 4. Fifteen steps reach 19, the last of 20; one more
// wraps to 0, and a step back returns to 19.
TEST_F(PreviewTest, ArrowsWrapBothWaysOverTheWholeTable) {
    for (int i = 0; i < 20; ++i) AddSkin(i % 3 == 0 ? Kind::Premium : Kind::Coin, i == 4, i == 4);
    MakePreview();
    EXPECT_EQ(preview->idSkin, 4);
    EXPECT_EQ(library->spriteLibraryAsset(), costumes->skins[4]->asset());
    for (int i = 0; i < 15; ++i) preview->NextSkin();
    EXPECT_EQ(preview->idSkin, 19);
    preview->NextSkin();
    EXPECT_EQ(preview->idSkin, 0);
    EXPECT_EQ(preview->equipmentModel, costumes->skins[0]);
    EXPECT_EQ(library->spriteLibraryAsset(), costumes->skins[0]->asset());
    preview->PreviusSkin();
    EXPECT_EQ(preview->idSkin, 19);
    EXPECT_EQ(library->spriteLibraryAsset(), costumes->skins[19]->asset());
}

// In table order: the worn skin needs no button, the owned one can be selected, the locked rescue
// skin can be tried, the one on offer can be claimed, and the locked premium one can be tried.
TEST_F(PreviewTest, ButtonsFitTheSkinOnShow) {
    AddSkin(Kind::Start, true, true);
    AddSkin(Kind::Coin, true);
    AddSkin(Kind::Rescue);
    AddSkin(Kind::Rescue)->Get = true;
    AddSkin(Kind::Premium);
    MakePreview();
    std::vector<std::string> seen{Buttons()};
    for (int i = 1; i < 5; ++i) {
        preview->NextSkin();
        seen.push_back(Buttons());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "select", "try", "get", "try"}));
}

TEST_F(PreviewTest, SelectingWearsAndSavesTheSkinOnShow) {
    const auto worn = AddSkin(Kind::Start, true, true);
    const auto owned = AddSkin(Kind::Coin, true);
    MakePreview();
    preview->NextSkin();
    preview->SelectSkin();
    EXPECT_TRUE(owned->isUse);
    EXPECT_FALSE(worn->isUse);
    EXPECT_EQ(selectedSkin->model, owned);
    EXPECT_EQ(Buttons(), "");
    EXPECT_TRUE(
        nlohmann::json::parse(Stored("RealTimeCostumeData"))["skins"][1]["isUse"].get<bool>());
}

// The test changes things through the popup's info panel and does not call the preview, so new
// clothes on the preview show that it heard of the change itself.
TEST_F(PreviewTest, ChangeSkinDressesItAgainInWhatIsInUse) {
    AddSkin(Kind::Start, true, true);
    const auto premium = AddSkin(Kind::Premium, true);
    MakePopup();
    MakePreview();
    EXPECT_EQ(blade->sprite, weaponData->weapons[0]->sprWeapon.weapon);
    info->OnChangeSkin(premium);
    info->SeletedSkin();
    EXPECT_EQ(library->spriteLibraryAsset(), premium->asset());
    weaponData->weapons[1]->isUnlock = true;
    info->OnChangeWeapon(weaponData->weapons[1]);
    info->SelectWeapon();
    EXPECT_EQ(blade->sprite, weaponData->weapons[1]->sprWeapon.weapon);
    // Asleep it hears nothing.
    preview->gameObject()->SetActive(false);
    info->OnChangeWeapon(weaponData->weapons[0]);
    info->SelectWeapon();
    EXPECT_EQ(blade->sprite, weaponData->weapons[1]->sprWeapon.weapon);
}

TEST_F(PreviewTest, TryAndGetNeedAVideo) {
    AddSkin(Kind::Start, true, true);
    const auto rescue = AddSkin(Kind::Rescue);
    rescue->Get = true;
    const auto coin = AddSkin(Kind::Coin);
    MakeAds();
    MakePreview();
    host::AdSdk::SetRewardedVideoAvailable(false);
    preview->NextSkin();
    preview->GetSkin();
    EXPECT_EQ(Count("AdsUnavailble"), 1);
    EXPECT_FALSE(rescue->isUnlock);

    host::AdSdk::SetRewardedVideoAvailable(true);
    // No frame is stepped before the checks, so the reward has to land within this call. It
    // unlocks the skin, puts it on and takes it off offer.
    preview->GetSkin();
    EXPECT_TRUE(rescue->isUnlock && rescue->isUse);
    EXPECT_FALSE(rescue->Get);
    EXPECT_EQ(selectedSkin->model, rescue);
    EXPECT_EQ(library->spriteLibraryAsset(), rescue->asset());
    EXPECT_EQ(Buttons(), "");
    EXPECT_EQ(analytics->Count("Buy_Skin"), 1);

    preview->NextSkin();
    // Trying a skin opens the level before the unlocked one in number: 13 gives idCurrentLevel 12.
    // The skin is lent through trySkin and stays locked in the table.
    player->levelUnlock = 13;
    preview->TrySkin();
    EXPECT_EQ(trySkin->model, coin);
    EXPECT_TRUE(host::PlayerPrefs::HasKey("Try Skin"));
    EXPECT_EQ(GameConstant::idCurrentLevel, 12);
    EXPECT_FALSE(coin->isUnlock);
    EXPECT_EQ(analytics->Count("ShowRewardAds position=try_skin_main_menu"), 1);
}

class SkinRewardTest : public WardrobeTest {
protected:
    /// Level 3's rescue skin offered, as the level's hub prepares it.
    void Offer() {
        worn = AddSkin(Kind::Start, true, true);
        rescued = AddSkin(Kind::Rescue);  // id 1: level 6
        GameConstant::idCurrentLevel = rescued->levelUnlock;
        // newSkin holds a copy, not the table's entry. The tests check rescued itself, so claiming
        // or declining has to find its way back to the table.
        newSkin->model->CopyValuesFrom(*rescued);
        GameConstant::isSkinUnlock = true;
    }
    // Call Offer first when the test needs an offer, since the popup dresses its hero while it
    // starts. The one frame lets that finish before a button is pressed.
    SkinReward* MakeReward(bool failingSaves = false) {
        host::GameObject* go = host::CreateGameObject("PopupSkinReward");
        go->SetActive(false);
        reward = go->AddComponent<SkinReward>();
        reward->dataSaver = MakeSaver(go, failingSaves);
        reward->costumes = costumes;
        reward->weaponData = weaponData;
        reward->newSkin = newSkin;
        reward->skinSelected = selectedSkin;
        library = go->AddComponent<host::SpriteLibrary>();
        reward->spriteLibrary = library;
        go->SetActive(true);
        Frames(1);
        return reward;
    }
    std::shared_ptr<EquipmentModelRealTime> worn, rescued;
    SkinReward* reward = nullptr;
};

// Unlike the preview's GetSkin, claiming here unlocks the skin without putting it on, so worn
// stays in use both in memory and in the saved record.
TEST_F(SkinRewardTest, ClaimOwnsTheRescuedSkinAndKeepsTheWornOne) {
    Offer();
    MakeAds();
    MakeReward();
    EXPECT_EQ(library->spriteLibraryAsset(), rescued->asset());
    reward->GetSkin();
    reward->GetSkin();  // a second press while the menu loads pays nothing more
    EXPECT_TRUE(rescued->isUnlock);
    EXPECT_FALSE(rescued->isUse);
    EXPECT_TRUE(worn->isUse);
    EXPECT_FALSE(GameConstant::isSkinUnlock);
    EXPECT_EQ(analytics->Count("ShowRewardAds position=get_skin_reward"), 1);
    const auto saved = nlohmann::json::parse(Stored("RealTimeCostumeData"));
    EXPECT_TRUE(saved["skins"][1]["isUnlock"].get<bool>());
    EXPECT_TRUE(saved["skins"][0]["isUse"].get<bool>());
    Frames(3);
    EXPECT_EQ(builds["Main Menu"], 1);
}

// A failed video must leave the popup usable: nothing is unlocked or saved, and declining
// afterwards still sets Get, saves it and loads the menu once.
TEST_F(SkinRewardTest, DeclinePutsTheSkinOnOfferEvenAfterAFailedVideo) {
    Offer();
    MakeAds();
    host::AdSdk::SetRewardedVideoAvailable(false);
    MakeReward();
    reward->GetSkin();
    EXPECT_EQ(Count("AdsUnavailble"), 1);
    EXPECT_FALSE(rescued->isUnlock);
    EXPECT_EQ(Stored("RealTimeCostumeData"), "");
    reward->NoThanks();
    EXPECT_TRUE(rescued->Get);
    EXPECT_FALSE(rescued->isUnlock);
    EXPECT_TRUE(
        nlohmann::json::parse(Stored("RealTimeCostumeData"))["skins"][1]["Get"].get<bool>());
    Frames(3);
    EXPECT_EQ(builds["Main Menu"], 1);
}

TEST_F(SkinRewardTest, AFailedSaveIsLoggedAndStillLeadsToTheMenu) {
    Offer();
    MakeAds();
    MakeReward(true);
    reward->GetSkin();
    EXPECT_TRUE(rescued->isUnlock);  // kept in memory for the next save
    EXPECT_TRUE(log.Contains("saving \"RealTimeCostumeData\" failed"));
    Frames(3);
    EXPECT_EQ(builds["Main Menu"], 1);
}

// Offer is not called, so there is no skin to dress the hero in, and declining must load the menu
// without writing a costume record.
TEST_F(SkinRewardTest, WithoutAnOfferDeclineJustGoesBack) {
    AddSkin(Kind::Start, true, true);
    MakeReward();
    EXPECT_EQ(library->spriteLibraryAsset(), nullptr);
    reward->NoThanks();
    Frames(3);
    EXPECT_EQ(builds["Main Menu"], 1);
    EXPECT_EQ(Stored("RealTimeCostumeData"), "");
}

}  // namespace
}  // namespace wardrobetest

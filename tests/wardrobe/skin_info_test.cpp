/*
 * Drives the wardrobe's detail panel through its own handlers and checks what follows: visible
 * buttons, the preview's sprites, the worn item, coins, saved tables, analytics and events. A test
 * first adds skins to the shared table, then builds the panel alone with MakeInfo or together with
 * the popup through MakePopup, then puts an item on show with OnChangeSkin or OnChangeWeapon. The
 * handlers act on the item last put on show, so that call has to come before buying, selecting,
 * trying or getting. Read and Text boil the visible buttons down to one phrase for the table of
 * cases.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game_state/game_constant.h"
#include "host/platform/player_prefs.h"
#include "host/services/ad_sdk.h"
#include "wardrobe_fixture.h"

namespace wardrobetest {
namespace {

struct Buttons {
    bool premium, rescue, coin, weapon;      // which group shows
    bool tryShown, selectShown, extraShown;  // Unlock for coin skins, Get for rescue skins
};

class SkinInfoTest : public WardrobeTest {
protected:
    // Only the buttons of the group that shows are read, in the same order of groups as Text uses.
    // For a weapon the last three flags stay false; its buttons are checked directly.
    Buttons Read() {
        Buttons b{Shown(info->objButtonPremium),
                  Shown(info->objButtonRescue),
                  Shown(info->objButtonCoin),
                  Shown(info->objButtonWeapon),
                  false,
                  false,
                  false};
        if (b.premium) {
            b.tryShown = Shown(info->btnPremiumTry);
            b.selectShown = Shown(info->btnPremiumSelect);
        } else if (b.rescue) {
            b.tryShown = Shown(info->btnRescueTry);
            b.selectShown = Shown(info->btnRescueSelect);
            b.extraShown = Shown(info->btnRescueGet);
        } else if (b.coin) {
            b.tryShown = Shown(info->btncoinTry);
            b.selectShown = Shown(info->btnCoinSelect);
            b.extraShown = Shown(info->btnCoinUnlock);
        }
        return b;
    }
    // Names the first group showing in the order premium, rescue, coin, so a result of coin also
    // proves that the premium and rescue groups are hidden.
    static std::string Text(const Buttons& b) {
        return std::string(b.premium  ? "premium"
                           : b.rescue ? "rescue"
                           : b.coin   ? "coin"
                                      : "weapon") +
               (b.tryShown ? " try" : "") + (b.selectShown ? " select" : "") +
               (b.extraShown ? " extra" : "");
    }
};

TEST_F(SkinInfoTest, EachKindAndStateShowsItsGroupAndButtons) {
    struct Case {
        const char* name;
        bool premium, rescue, coin, owned, get;
        const char* shows;
    };
    // The five flags are premium, rescue, coin, owned and get, in that order. An offer outranks
    // ownership: with both owned and get set, a rescue skin still shows only its Get button.
    const Case cases[] = {
        {"premium not owned", true, false, false, false, false, "premium try"},
        {"premium owned", true, false, false, true, false, "premium select"},
        {"rescue not freed", false, true, false, false, false, "rescue try"},
        {"rescue owned", false, true, false, true, false, "rescue select"},
        {"rescue on offer", false, true, false, false, true, "rescue extra"},
        {"rescue on offer and owned", false, true, false, true, true, "rescue extra"},
        {"coin not owned", false, false, true, false, false, "coin try extra"},
        {"coin owned", false, false, true, true, false, "coin select"},
        // Flags are tested in order: the last kind's group wins.
        {"premium and coin", true, false, true, false, false, "coin try extra"},
        {"premium and rescue", true, true, false, true, false, "rescue select"},
        // The starting skin is of no kind: it sits on the Coin shelf, to be worn again.
        {"no kind, owned", false, false, false, true, false, "coin select"},
    };
    // One panel serves all the cases, so a case also checks that the buttons left by the one
    // before it are hidden again.
    MakeInfo();
    for (const Case& c : cases) {
        auto skin = std::make_shared<EquipmentModelRealTime>();
        skin->isPremium = c.premium;
        skin->isRescue = c.rescue;
        skin->isCoin = c.coin;
        skin->isUnlock = c.owned;
        skin->Get = c.get;
        skin->price = 750;
        info->OnChangeSkin(skin);
        EXPECT_EQ(Text(Read()), c.shows) << c.name;
        EXPECT_EQ(info->equipmentModel, skin) << c.name;
        EXPECT_TRUE(info->isSkin && !info->isWeapon) << c.name;
        if (c.coin && !c.owned) {
            EXPECT_EQ(info->txtPrice->text, "750") << c.name;
        }
    }
    // SetUp unlocks only weapon 0, so weapon 1 must show Try without Select.
    info->OnChangeWeapon(weaponData->weapons[1]);
    EXPECT_TRUE(Shown(info->objButtonWeapon));
    EXPECT_FALSE(Shown(info->objButtonRescue));
    EXPECT_TRUE(Shown(info->btnWeaponTry));
    EXPECT_FALSE(Shown(info->btnWeaponSelect));
    EXPECT_EQ(blade->sprite, weaponData->weapons[1]->sprWeapon.weapon);
    EXPECT_TRUE(info->isWeapon && !info->isSkin);
}

TEST_F(SkinInfoTest, ThePreviewWearsTheSkinOnShow) {
    AddSkin(Kind::Start, true, true);
    const auto coin = AddSkin(Kind::Coin);
    MakeInfo();
    // Nothing has been put on show yet: after one frame the preview must already wear the selected
    // skin, which AddSkin set through inUse.
    Frames(1);
    EXPECT_EQ(library->spriteLibraryAsset(), selectedSkin->model->asset());
    info->OnChangeSkin(coin);
    EXPECT_EQ(library->spriteLibraryAsset(), coin->asset());
    // Weapons are shown in the worn skin, skins with the worn weapon.
    info->OnChangeWeapon(weaponData->weapons[2]);
    EXPECT_EQ(library->spriteLibraryAsset(), selectedSkin->model->asset());
    EXPECT_EQ(blade->sprite, weaponData->weapons[2]->sprWeapon.weapon);
    // The blade still shows weapon 2 here, so this proves that showing a skin brings back the worn
    // weapon, number 0.
    info->OnChangeSkin(coin);
    EXPECT_EQ(blade->sprite, selectedWeapon->model->sprWeapon.weapon);
}

TEST_F(SkinInfoTest, BuyingTakesExactlyThePriceOrNothing) {
    const auto worn = AddSkin(Kind::Start, true, true);
    const auto coin = AddSkin(Kind::Coin);
    MakeCountingHub();
    MakePopup();
    Frames(1);
    // The coin skin has id 1 and so costs 100 * (1 + 1) = 200; 199 coins must be refused. The wait
    // gives a wrongly started countdown time to show up in the balance.
    player->coin = coin->price - 1;
    info->OnChangeSkin(coin);
    info->UnlockBycoin();
    Seconds(1.5);
    EXPECT_FALSE(coin->isUnlock);
    EXPECT_EQ(player->coin, coin->price - 1);
    EXPECT_EQ(analytics->Count("Buy_Skin"), 0);
    EXPECT_EQ(Stored("RealTimeCostumeData"), "");

    // Holding exactly the price is enough. Ownership, wear, buttons and the save are checked
    // before any time passes, since they must change within the call, while the balance is checked
    // after the countdown.
    player->coin = coin->price;
    info->UnlockBycoin();
    EXPECT_TRUE(coin->isUnlock && coin->isUse);
    EXPECT_FALSE(worn->isUse);
    EXPECT_EQ(selectedSkin->model, coin);
    EXPECT_FALSE(Shown(info->btnCoinUnlock));
    EXPECT_TRUE(Shown(info->btnCoinSelect));
    EXPECT_EQ(info->txtCoinSelect->text, "Selected");
    EXPECT_EQ(analytics->Count("Buy_Skin"), 1);
    // Index 1 is the coin skin, because it was added second and the save keeps table order.
    EXPECT_TRUE(
        nlohmann::json::parse(Stored("RealTimeCostumeData"))["skins"][1]["isUnlock"].get<bool>());
    Seconds(1.5);  // the hub counts the coins down, then banks them
    EXPECT_EQ(player->coin, 0);
    EXPECT_EQ(nlohmann::json::parse(SavedPlayer())["coin"].get<int>(), 0);
}

TEST_F(SkinInfoTest, ASecondPurchaseWhileTheFirstCountsDownSeesTheCoinsLeft) {
    AddSkin(Kind::Start, true, true);
    const auto first = AddSkin(Kind::Coin);   // 200
    const auto second = AddSkin(Kind::Coin);  // 300
    MakeCountingHub();
    MakePopup();
    Frames(1);
    player->coin = 400;
    info->OnChangeSkin(first);
    info->UnlockBycoin();
    // The second purchase comes 0.3 seconds in, while the first is still counting. It must be
    // judged against 400 - 200 = 200 coins, short of the 300 asked; judged against the old 400 it
    // would go through.
    Seconds(0.3);
    info->OnChangeSkin(second);
    info->UnlockBycoin();
    Seconds(2);
    EXPECT_TRUE(first->isUnlock);
    EXPECT_FALSE(second->isUnlock);
    EXPECT_EQ(player->coin, 200);
}

TEST_F(SkinInfoTest, SelectingMakesTheItemWornAndAnnouncesIt) {
    const auto worn = AddSkin(Kind::Start, true, true);
    const auto premium = AddSkin(Kind::Premium, true);
    const auto other = AddSkin(Kind::Premium, true);
    MakePopup();
    info->OnChangeSkin(premium);
    info->SeletedSkin();
    EXPECT_EQ(selectedSkin->model, premium);
    // Wear has to move, not spread: selecting sets isUse on the new skin and clears it on the old
    // one.
    EXPECT_TRUE(premium->isUse);
    EXPECT_FALSE(worn->isUse);
    EXPECT_EQ(info->txtPremiumSelect->text, "Selected");
    EXPECT_FALSE(info->btnPremiumSelect->interactable) << "Selected is a state, not an action";
    EXPECT_EQ(Count("ChangeSkin"), 1);
    EXPECT_NE(Stored("RealTimeCostumeData"), "");
    // The same button offers another owned skin of the kind, and is a state again back on
    // the worn one.
    info->OnChangeSkin(other);
    EXPECT_EQ(info->txtPremiumSelect->text, "Select");
    EXPECT_TRUE(info->btnPremiumSelect->interactable);
    info->OnChangeSkin(premium);
    EXPECT_FALSE(info->btnPremiumSelect->interactable);

    info->OnChangeWeapon(weaponData->weapons[2]);
    weaponData->weapons[2]->isUnlock = true;
    info->SelectWeapon();
    EXPECT_EQ(selectedWeapon->model, weaponData->weapons[2]);
    EXPECT_TRUE(weaponData->weapons[2]->isUse);
    EXPECT_FALSE(weaponData->weapons[0]->isUse);
    EXPECT_EQ(info->txtWeaponSelect->text, "Selected");
    EXPECT_FALSE(info->btnWeaponSelect->interactable);
    // The count runs on from the skin selection above; the weapon adds the second event.
    EXPECT_EQ(Count("ChangeSkin"), 2);
    EXPECT_NE(Stored("WeaponData"), "");
}

TEST_F(SkinInfoTest, TryingStartsTheNextLevelInTheItemWithoutChangingTheTables) {
    struct Case {
        int levelUnlock, level;
    };
    AddSkin(Kind::Start, true, true);
    const auto premium = AddSkin(Kind::Premium);
    MakeAds();
    MakePopup();
    // SetUp makes 12 levels, so with levelUnlock at 13 the try must start level 12, the last there
    // is. Resetting idCurrentLevel to 0 each time makes sure that the value checked was written by
    // this TrySkin.
    for (const Case c : {Case{4, 4}, Case{12, 12}, Case{13, 12}}) {
        player->levelUnlock = c.levelUnlock;
        GameConstant::idCurrentLevel = 0;
        info->OnChangeSkin(premium);
        info->TrySkin();
        EXPECT_EQ(GameConstant::idCurrentLevel, c.level) << c.levelUnlock;
    }
    EXPECT_EQ(trySkin->model, premium);
    EXPECT_TRUE(host::PlayerPrefs::HasKey("Try Skin"));
    EXPECT_FALSE(premium->isUnlock || premium->isUse);
    EXPECT_EQ(Stored("RealTimeCostumeData"), "");
    EXPECT_EQ(analytics->Count("ShowRewardAds position=try_skin_ui_skin"), 3);

    info->OnChangeWeapon(weaponData->weapons[1]);
    info->TrySkin();
    EXPECT_TRUE(host::PlayerPrefs::HasKey("Try Weapon"));
    EXPECT_EQ(tryWeapon->model->sprWeapon.weapon, weaponData->weapons[1]->sprWeapon.weapon);
    // Unlike the skin, which is tried as the table's own object, the weapon on trial is a separate
    // object, so it is recognised by its sprite.
    EXPECT_NE(tryWeapon->model, weaponData->weapons[1]);
    EXPECT_EQ(analytics->Count("ShowRewardAds position=try_woeapon_ui_skin"), 1);
    Frames(2);
    EXPECT_GE(builds["Game Play"], 1);
}

TEST_F(SkinInfoTest, WithoutAVideoTryAndGetChangeNothing) {
    AddSkin(Kind::Start, true, true);
    const auto rescue = AddSkin(Kind::Rescue);
    rescue->Get = true;
    MakeAds();
    host::AdSdk::SetRewardedVideoAvailable(false);
    MakePopup();
    info->OnChangeSkin(rescue);
    info->TrySkin();
    info->GetSkin();
    // One event comes from the try and one from the get.
    EXPECT_EQ(Count("AdsUnavailble"), 2);
    EXPECT_FALSE(host::PlayerPrefs::HasKey("Try Skin"));
    EXPECT_FALSE(rescue->isUnlock);
    // The offer must outlast a missing video, so that the skin can still be got later.
    EXPECT_TRUE(rescue->Get);
    EXPECT_EQ(Stored("RealTimeCostumeData"), "");
}

TEST_F(SkinInfoTest, GettingARescueSkinOwnsAndWearsIt) {
    const auto worn = AddSkin(Kind::Start, true, true);
    const auto rescue = AddSkin(Kind::Rescue);
    rescue->Get = true;
    MakeAds();
    MakePopup();
    info->OnChangeSkin(rescue);
    info->GetSkin();
    EXPECT_TRUE(rescue->isUnlock && rescue->isUse);
    // Get outranks ownership in the choice of buttons, so if it stayed set the panel would go on
    // showing Get instead of Select.
    EXPECT_FALSE(rescue->Get);
    EXPECT_FALSE(worn->isUse);
    EXPECT_EQ(selectedSkin->model, rescue);
    EXPECT_TRUE(Shown(info->btnRescueSelect));
    EXPECT_FALSE(Shown(info->btnRescueGet));
    EXPECT_EQ(analytics->Count("Buy_Skin"), 1);
    EXPECT_EQ(Count("ChangeSkin"), 1);
    const auto saved = nlohmann::json::parse(Stored("RealTimeCostumeData"));
    EXPECT_TRUE(saved["skins"][1]["isUnlock"].get<bool>());
    EXPECT_FALSE(saved["skins"][1]["Get"].get<bool>());
}

// With idCurrentLevel at 0 the unlocked level is reported as it stands, 7; with 5 the answer is
// the level before it, 4. The result is text, not a number.
TEST_F(SkinInfoTest, BuySkinLevelIsTheLastLevelPlayedElseTheUnlockedOne) {
    player->levelUnlock = 7;
    GameConstant::idCurrentLevel = 0;
    EXPECT_EQ(Wardrobe::BuySkinLevel(player.get()), "7");
    GameConstant::idCurrentLevel = 5;
    EXPECT_EQ(Wardrobe::BuySkinLevel(player.get()), "4");
}

}  // namespace
}  // namespace wardrobetest

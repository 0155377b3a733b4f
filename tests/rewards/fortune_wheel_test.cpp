/*
 * Tests a prize wheel of eight sectors: which sector a spin stops on, when a spin is free, and how
 * its prize is saved and shown. One group steps a bare wheel by hand, past the button and the
 * popup. The other builds the full popup closed, opens it, then presses the spin button or hands
 * over a sector's prize directly. Simulated time carries the spin and the payout effects to their
 * end, and the results are read back from the player, the stored preferences and the
 * congratulation popup. Sector numbers, wheel models and faces share one index, so their order
 * must stay aligned.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/save_load/data_saver.h"
#include "game_state/equipment.h"
#include "game_state/player_data.h"
#include "game_state/reward_tables.h"
#include "game_state/weapon.h"
#include "host/data/resources.h"
#include "host/engine/frame_schedule.h"
#include "host/engine/object.h"
#include "host/platform/clock.h"
#include "host/platform/player_prefs.h"
#include "host/platform/random.h"
#include "host/platform/reachability.h"
#include "host/platform/sqlite_preferences.h"
#include "host/services/ad_sdk.h"
#include "host/ui/button.h"
#include "host/ui/image.h"
#include "host/ui/text.h"
#include "menus/ui_congratulation.h"
#include "rewards/fortune_wheel_manager.h"
#include "rewards/spin_item.h"
#include "rewards/wheel_tick.h"
#include "services/ads_controller.h"
#include "services/services_fixture.h"
#include "support/game_manager_setup.h"
#include "support/game_stand_ins.h"
#include "support/payout_hub.h"

namespace {

using host::GameObject;

// The amount counts for coin and heart sectors alone. A skin or weapon sector takes its heart
// count from the last argument, which it pays once its item is owned: Sector("skin", 0, 3) ends
// with no coins and 3 hearts.
std::shared_ptr<SpinWheelModel> Sector(const char* kind, int amount, int hearts = 0) {
    auto m = std::make_shared<SpinWheelModel>();
    const std::string k = kind;
    m->isCoin = k == "coin";
    m->isHeart = k == "heart";
    m->isSkin = k == "skin";
    m->isWeapon = k == "weapon";
    m->coinNumber = m->isCoin ? amount : 0;
    m->heartNumber = m->isHeart ? amount : hearts;
    return m;
}

// Premium and coin are independent flags, so a skin can be both. The icon is the same for all
// skins made here, so it is the id that tells them apart.
std::shared_ptr<EquipmentModelRealTime> Skin(int id, bool premium, bool coin, bool owned) {
    auto s = std::make_shared<EquipmentModelRealTime>();
    s->id = id;
    s->isPremium = premium;
    s->isCoin = coin;
    s->isUnlock = owned;
    s->SetIconHeadCharacter(host::Resources::Load<host::Sprite>("UI/icons/heart"));
    return s;
}

std::shared_ptr<WeaponModel> Blade(int id, bool owned) {
    auto w = std::make_shared<WeaponModel>();
    w->id = id;
    w->isUnlock = owned;
    w->sprWeapon.weapon = host::Resources::Load<host::Sprite>("UI/icons/coin");
    return w;
}

/// The wheel popup wired as a scene would, closed, over real saves, a payout hub whose
/// effects pay at once, an ads controller and a congratulation popup.
class FortuneWheelTest : public ServicesTest, protected test::LevelEventLog {
protected:
    // The base fixture comes first, since the objects below are built on what it prepares. Both
    // popups are switched off before their components are added, so the fields are filled in while
    // they are inactive.
    void SetUp() override {
        ServicesTest::SetUp();
        host::Reachability::Simulate(host::NetworkReachability::ReachableViaLocalAreaNetwork);
        RecordLevelEvents();
        host::CreateGameObject("AdsController")->AddComponent<AdsController>();
        analytics = host::CreateGameObject("Analytics")->AddComponent<test::RecordingAnalytics>();
        payouts = std::make_unique<test::PayoutHub>(player);

        GameObject* congratulationGo = host::CreateGameObject("PopupCongratulation");
        congratulationGo->SetActive(false);
        congratulation = congratulationGo->AddComponent<UICongratulation>();
        congratulation->txtReward =
            host::CreateGameObject("TxtReward", congratulationGo)->AddComponent<host::Text>();
        congratulation->claimSkin =
            host::CreateGameObject("BtnClaim", congratulationGo)->AddComponent<host::Button>();
        congratulation->iconReward =
            host::CreateGameObject("IconReward", congratulationGo)->AddComponent<host::Image>();
        payouts->hub->SetCongratulation(congratulation);

        // The position in this list is the sector number the tests use: 3 is the skin with 3
        // hearts to fall back on, 6 the weapon with 4. Moving an entry changes what Reward(3) or
        // FaceOf(6) means.
        wheelData->spinWheelModels = {
            Sector("coin", 100), Sector("heart", 1), Sector("coin", 200),    Sector("skin", 0, 3),
            Sector("coin", 300), Sector("heart", 2), Sector("weapon", 0, 4), Sector("coin", 500)};
        // Skins 1 and 2 are the unowned ones, one sold for coins and one premium, which gives the
        // draw two candidates. Skins 0 and 3 are owned and must not be drawn.
        costumes->skins = {Skin(0, false, false, true), Skin(1, false, true, false),
                           Skin(2, true, false, false), Skin(3, true, false, true)};
        weapons->weapons = {Blade(0, true), Blade(1, false), Blade(2, false)};

        popup = host::CreateGameObject("PopupSpinWheel");
        popup->SetActive(false);
        wheel = popup->AddComponent<FortuneWheelManager>();
        wheel->spinWheelData = wheelData;
        wheel->costumes = costumes;
        wheel->weaponData = weapons;
        // The loader is made from this same saver, so what the wheel writes is what it reads back
        // when it is reopened.
        auto* saver = test::AddPrefsSaver(popup);
        wheel->dataSaver = saver;
        wheel->dataLoader = test::AddLoaderFor(popup, *saver);
        wheel->TurnButton = host::CreateGameObject("BtnTurn", popup)->AddComponent<host::Button>();
        // The image sits on the button's own object; its alpha is how a test sees the button
        // dimmed during a spin.
        turnImage = wheel->TurnButton->gameObject()->AddComponent<host::Image>();
        wheel->closePopup = host::CreateGameObject("BtnClose", popup)->AddComponent<host::Button>();
        wheel->Circle = host::CreateGameObject("Circle", popup);
        wheel->freeSpin = host::CreateGameObject("Free", popup);
        wheel->adsSpin = host::CreateGameObject("Video", popup);
        wheel->sprCoin = host::Resources::Load<host::Sprite>("UI/icons/coin");
        wheel->sprHeart = host::Resources::Load<host::Sprite>("UI/icons/heart");
        // Faces are appended in sector order, so face i belongs to the model at index i. They are
        // children of the circle and turn with it.
        for (int i = 0; i < 8; ++i) {
            GameObject* faceGo =
                host::CreateGameObject("Face" + std::to_string(i), wheel->Circle.get());
            auto* face = faceGo->AddComponent<SpinItem>();
            face->objCoin = host::CreateGameObject("Coin", faceGo);
            face->objHeart = host::CreateGameObject("Heart", faceGo);
            face->objSkin = host::CreateGameObject("Skin", faceGo);
            face->objWeapon = host::CreateGameObject("Weapon", faceGo);
            face->txtCoin = host::CreateGameObject("TxtCoin", faceGo)->AddComponent<host::Text>();
            face->txtHeart = host::CreateGameObject("TxtHeart", faceGo)->AddComponent<host::Text>();
            face->imgSkin = face->objSkin->AddComponent<host::Image>();
            face->imgWeapon = face->objWeapon->AddComponent<host::Image>();
            wheel->spinItems.emplace_back(face);
        }
        Frames(1);
    }
    // Ends the recording that SetUp began, before the base fixture takes down what the tests ran
    // on.
    void TearDown() override {
        StopRecordingLevelEvents();
        ServicesTest::TearDown();
    }

    // Switching off first makes this a real reopening even if the popup is already up. Activation
    // is when the wheel decides between a free and a video spin and draws or reloads its pair.
    void Open() {
        popup->SetActive(false);
        popup->SetActive(true);
    }
    /// Presses the spin button and waits until the spin has ended.
    void Spin() {
        // A spin lasts four seconds; the extra 0.2 carries the clock past its end. The time also
        // passes when the press is refused.
        wheel->TurnWheel();
        Seconds(4.2);
    }
    /// What face i shows: "coin +100", "heart +3", "skin", "weapon".
    std::string FaceOf(int i) {
        const SpinItem& f = *wheel->spinItems[i];
        std::string shown;
        // The parts are joined without a separator, so comparing with "skin" also proves that the
        // heart, coin and weapon objects are hidden: a face showing two of them would give a
        // longer string.
        if (f.ObjCoin()->activeSelf()) shown += "coin " + f.TxtCoin()->text;
        if (f.ObjHeart()->activeSelf()) shown += "heart " + f.TxtHeart()->text;
        if (f.ObjSkin()->activeSelf()) shown += "skin";
        if (f.ObjWeapon()->activeSelf()) shown += "weapon";
        return shown;
    }
    std::string LastSpun() { return host::PlayerPrefs::GetString("LastDateSpun", ""); }
    // A key that was not stored parses to a JSON null. An empty default would make the parser
    // throw instead.
    nlohmann::json Saved(const std::string& key) {
        return nlohmann::json::parse(host::PlayerPrefs::GetString(key, "null"));
    }

    std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
    std::shared_ptr<SpinWheelData> wheelData = std::make_shared<SpinWheelData>();
    // The wheel gets this same object, so replacing its skins changes what the next opening draws
    // from.
    std::shared_ptr<RealTimeCostumeData> costumes = std::make_shared<RealTimeCostumeData>();
    std::shared_ptr<WeaponData> weapons = std::make_shared<WeaponData>();
    std::unique_ptr<test::PayoutHub> payouts;
    test::RecordingAnalytics* analytics = nullptr;
    UICongratulation* congratulation = nullptr;
    GameObject* popup = nullptr;
    FortuneWheelManager* wheel = nullptr;
    host::Image* turnImage = nullptr;
};

// 100,000 spins with a fixed seed land on every sector with the same chance (chi-square with
// 7 degrees of freedom below 24.32, p > 0.001), and each spin rests at -(angle + 1800) and
// starts the next from that angle reduced modulo 360.
class FortuneWheelDraw : public EngineTest {};

TEST_F(FortuneWheelDraw, SectorsAreEquallyLikelyAndEachSpinRestsOnItsStopAngle) {
    // The wheel's preferences go to memory for this test. The store is a local variable, so it is
    // detached again once the spins are done.
    host::MemoryPreferences prefs;
    host::PlayerPrefs::Use(&prefs);
    host::Random::Seed(12345);
    GameObject& circle = *host::CreateGameObject("Circle");
    FortuneWheelManager& wheel =
        *host::CreateGameObject("Wheel")->AddComponent<FortuneWheelManager>();
    wheel.Circle = &circle;
    constexpr int kSpins = 100'000;
    std::vector<int> hits(8, 0);
    // Both flags stay false after a single miss, which turns 100,000 comparisons into one report
    // each.
    bool restsOnStop = true;
    bool startsFromRest = true;
    for (int i = 0; i < kSpins; ++i) {
        const float previousRest = wheel._startAngle;
        wheel.OnWheelSpun();
        // A step of zero time places the circle at the start of the new spin, which must be
        // exactly where the last one rested.
        wheel.Step(0);
        startsFromRest = startsFromRest && circle.transform.localRotationZ == previousRest;
        const float target = wheel._finalAngle;
        // One step longer than the four-second spin finishes it at once, with no frames between.
        wheel.Step(4.01f);
        ASSERT_FALSE(wheel._isStarted);
        // The circle keeps the full angle while the start angle keeps the remainder: a target of
        // -2110 leaves -310, which is sector 1. fmod takes the sign of its first argument, so the
        // remainder stays above -360 and never goes over 0.
        restsOnStop = restsOnStop && circle.transform.localRotationZ == target &&
                      wheel._startAngle == std::fmod(target, 360.0f) && wheel._startAngle <= 0 &&
                      wheel._startAngle > -360;
        // A rest angle that matches no sector gives -1, so this must hold before the value is used
        // as an index.
        ASSERT_GE(wheel.lastReward, 0) << "rest angle " << wheel._startAngle;
        ++hits[wheel.lastReward];
    }
    host::PlayerPrefs::Use(nullptr);
    EXPECT_TRUE(restsOnStop);
    EXPECT_TRUE(startsFromRest);
    const double expected = kSpins / 8.0;
    double chiSquare = 0;
    // With 12,500 hits expected per sector, one that is hit 12,700 times adds 200 * 200 / 12,500 =
    // 3.2 to the sum.
    for (int h : hits) chiSquare += (h - expected) * (h - expected) / expected;
    EXPECT_LT(chiSquare, 24.32) << testing::PrintToString(hits);
}

TEST_F(FortuneWheelDraw, RestAnglesMapToTheirSectors) {
    // The index is the sector. Sectors 2 to 7 rest at 45 * sector - 360, so sector 3 rests at
    // -225. Sector 0 rests at 0, and sector 1 steps out of the pattern at -310.
    const int rests[] = {0, -310, -270, -225, -180, -135, -90, -45};
    for (int sector = 0; sector < 8; ++sector)
        EXPECT_EQ(FortuneWheelManager::SectorAt(rests[sector]), sector);
    // The match is exact and takes the reduced, non-positive angle: -315 is not rounded to -310,
    // and a full turn of -360 is not taken for 0. Callers have to reduce the angle first.
    for (int other : {-315, -1, 45, 310, -360}) EXPECT_EQ(FortuneWheelManager::SectorAt(other), -1);
}

TEST_F(FortuneWheelTest, OneFreeSpinInStrictlyMoreThan24HoursAnyOtherAfterAVideo) {
    Open();
    EXPECT_TRUE(wheel->freeSpin->activeSelf());
    EXPECT_FALSE(wheel->adsSpin->activeSelf());
    // Read before the press, yet compared after the spin has ended: the stored ticks are those of
    // the press and not of the stop 4.2 seconds later.
    const host::DateTime firstSpin = host::Clock::Now();
    Spin();
    EXPECT_EQ(LastSpun(), std::to_string(firstSpin.Ticks()));
    EXPECT_EQ(Count("AdsUnavailble"), 0);
    EXPECT_FALSE(wheel->freeSpin->activeSelf());
    EXPECT_TRUE(wheel->adsSpin->activeSelf());
    const std::string freeSpun = LastSpun();

    struct Case {
        const char* name;
        double hoursLater;
        bool video;
        bool spins;
        bool free;
    };
    // The cases share one wheel and run in order. The first three must leave the stored time
    // alone, or the last would no longer be due: 24 + 1/3600 hours is 86,401 seconds after the
    // first spin, one more than the limit.
    const Case cases[] = {
        {"an hour later, no video", 1, false, false, false},
        {"an hour later, a video", 1, true, true, false},
        {"exactly 24 hours later", 24, false, false, false},
        {"24 hours and a second later", 24 + 1.0 / 3600, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seconds of frames moved the clock on; each case counts from the free spin.
        host::Clock::SetOverride(firstSpin.AddSeconds(c.hoursLater * 3600));
        host::AdSdk::SetRewardedVideoAvailable(c.video);
        events.clear();
        analytics->events.clear();
        // Cleared so that a sector of 0 or more afterwards can come from this case's spin alone,
        // not from the one before.
        wheel->lastReward = -1;
        Open();
        EXPECT_EQ(wheel->freeSpin->activeSelf(), c.free);
        const host::DateTime pressed = host::Clock::Now();
        wheel->TurnWheel();
        EXPECT_EQ(wheel->_isStarted, c.spins);
        Seconds(4.2);
        EXPECT_EQ(Count("AdsUnavailble"), c.spins ? 0 : 1);
        EXPECT_EQ(wheel->lastReward >= 0, c.spins);
        EXPECT_EQ(LastSpun(), c.free ? std::to_string(pressed.Ticks()) : freeSpun)
            << "only a free spin moves the clock";
        // The rewarded video is logged when it pays for the spin; a free spin and a refused press
        // leave the log empty.
        EXPECT_EQ(analytics->events,
                  c.spins && !c.free
                      ? std::vector<std::string>{"ShowRewardAds position=watch_ads_spin"}
                      : std::vector<std::string>{});
        congratulation->gameObject()->SetActive(false);
    }
}

TEST_F(FortuneWheelTest, ASpinTakesFourSecondsOnTheSmoothCurveWithTheButtonsOff) {
    Open();
    Frames(1);
    EXPECT_TRUE(wheel->TurnButton->interactable);
    wheel->TurnWheel();
    // The buttons are read one frame after the spin starts, and again one frame after it stops.
    Frames(1);
    EXPECT_FALSE(wheel->TurnButton->interactable);
    EXPECT_FALSE(wheel->closePopup->interactable);
    EXPECT_FLOAT_EQ(turnImage->color.a, 0.5f);
    const float target = wheel->_finalAngle;
    // The target is five full turns plus 45 to 360 degrees, counted downwards: -(45 + 1800) to
    // -(360 + 1800).
    EXPECT_LE(target, -1845);
    EXPECT_GE(target, -2160);
    // Halfway in time the smootherstep curve is halfway in angle; it has barely begun
    // after a tenth of the time (0.856 %).
    Seconds(2 - 1.0 / 60);
    // One frame has already run, so this is two seconds in. The curve is steepest here, 1.875
    // times the average speed, or about 14 to 17 degrees per sixtieth of a second, so a margin of
    // 8 still catches a spin that is one frame off.
    EXPECT_NEAR(wheel->Circle->transform.localRotationZ, target / 2, 8);
    // This makes 3.95 seconds, just short of the end; the 0.1 further down goes past it to 4.05.
    Seconds(1.95);
    EXPECT_TRUE(wheel->_isStarted);
    // Its last slow turns too show in every frame of a window left alone.
    EXPECT_TRUE(host::FrameSchedule::everyFrame());
    EXPECT_FALSE(congratulation->gameObject()->activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(wheel->_isStarted);
    EXPECT_TRUE(congratulation->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(wheel->Circle->transform.localRotationZ, target);
    Frames(1);
    EXPECT_TRUE(wheel->TurnButton->interactable);
    EXPECT_TRUE(wheel->closePopup->interactable);
    EXPECT_FLOAT_EQ(turnImage->color.a, 1);
}

TEST_F(FortuneWheelTest, ThePairIsDrawnOnceFromTheUnownedCoinAndPremiumSkinsAndWeapons) {
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<EquipmentModelRealTime>> skins;
        int skinId;    // -1: no pair
        int weaponId;  // with the weapons 0 (owned), 1, 2
    };
    const Case cases[] = {
        // Skin 1 is sold for coins, 2 is premium; the last candidate is never drawn.
        {"two candidates: the first",
         {Skin(0, false, false, true), Skin(1, false, true, false), Skin(2, true, false, false)},
         1,
         1},
        {"one candidate", {Skin(0, false, false, true), Skin(5, true, false, false)}, 5, 1},
        // Both premium and sold for coins: listed twice, so two candidates of one skin.
        {"a premium coin skin", {Skin(6, true, true, false), Skin(7, true, false, false)}, 6, 1},
        {"nothing unowned", {Skin(0, false, false, true), Skin(3, true, false, true)}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the next case would read back the pair of the case before instead of
        // drawing its own.
        host::PlayerPrefs::DeleteKey("SpinWheelEQ");
        costumes->skins = c.skins;
        Open();
        // A pair needs a skin. With none left to draw, nothing is stored, and the weapon face
        // falls back to its hearts as well, although weapons 1 and 2 are still unowned.
        if (c.skinId < 0) {
            EXPECT_FALSE(host::PlayerPrefs::HasKey("SpinWheelEQ"));
            EXPECT_EQ(FaceOf(3), "heart +3");
            EXPECT_EQ(FaceOf(6), "heart +4");
            continue;
        }
        const nlohmann::json saved = Saved("SpinWheelEQ");
        EXPECT_EQ(saved["equipmentModel"]["id"], c.skinId);
        EXPECT_EQ(saved["weaponModel"]["id"], c.weaponId);
        EXPECT_EQ(wheel->model->id, c.skinId);
        // Drawn once: reopening reads the saved pair back.
        costumes->skins.push_back(Skin(9, true, false, false));
        // Skin 9 is now first in the list, so a new draw would choose differently: in the
        // one-candidate case the list becomes 9, 5, 0, and two candidates give the first, 9
        // instead of 5.
        std::swap(costumes->skins.front(), costumes->skins.back());
        Open();
        EXPECT_EQ(wheel->model->id, c.skinId);
        EXPECT_EQ(Saved("SpinWheelEQ"), saved);
    }
}

TEST_F(FortuneWheelTest, FacesShowAmountsAndTheDrawnItemsUntilTheyAreWon) {
    Open();
    EXPECT_EQ(FaceOf(0), "coin +100");
    EXPECT_EQ(FaceOf(1), "heart +1");
    EXPECT_EQ(FaceOf(3), "skin");
    EXPECT_EQ(wheel->spinItems[3]->ImgSkin()->sprite, wheel->model->iconHeadCharacter());
    EXPECT_EQ(FaceOf(6), "weapon");
    EXPECT_EQ(wheel->spinItems[6]->ImgWeapon()->sprite, weapons->weapons[1]->sprWeapon.weapon);
    EXPECT_EQ(FaceOf(7), "coin +500");

    // Hands over sector 3 directly, without a spin. The pair drawn from the fixture's lists is
    // skin 1 and weapon 1, hence the index 1 in the checks. The face must change at once, with no
    // reopening.
    wheel->Reward(3);
    EXPECT_TRUE(costumes->skins[1]->isUnlock);
    EXPECT_TRUE(Saved("RealTimeCostumeData")["skins"][1]["isUnlock"]);
    EXPECT_TRUE(congratulation->claimSkin->gameObject()->activeSelf());
    EXPECT_FALSE(congratulation->txtReward->gameObject()->activeSelf());
    EXPECT_EQ(congratulation->iconReward->sprite, costumes->skins[1]->iconHeadCharacter());
    EXPECT_EQ(FaceOf(3), "heart +3");
    EXPECT_TRUE(wheel->isSkinUnlock);

    wheel->Reward(6);
    EXPECT_TRUE(weapons->weapons[1]->isUnlock);
    EXPECT_TRUE(Saved("WeaponData")["weapons"][1]["isUnlock"]);
    EXPECT_EQ(FaceOf(6), "heart +4");

    // Won items now pay their sectors' hearts through the popup, the same way after a
    // restart of the wheel.
    Open();
    EXPECT_EQ(FaceOf(3), "heart +3");
    EXPECT_EQ(FaceOf(6), "heart +4");
    wheel->Reward(3);
    EXPECT_TRUE(congratulation->isHeart);
    EXPECT_EQ(congratulation->totalreward, 3);
    // Dismissing the popup starts the payout effect, and the wait lets it land. One flight of 3
    // and a total of 3 show that the hearts are counted once.
    congratulation->NoThanksSpin();
    Seconds(2.5);
    EXPECT_EQ(*payouts->heartFlights, std::vector<int>{3});
    EXPECT_EQ(player->live, 3);
}

// The single amount is banked as the prize is handed over; the popup only shows it.
TEST_F(FortuneWheelTest, CoinAndHeartSectorsBankTheirAmountAndThePopupShowsIt) {
    Open();
    wheel->Reward(4);
    EXPECT_TRUE(congratulation->isCoin);
    EXPECT_EQ(congratulation->totalreward, 300);
    EXPECT_EQ(congratulation->iconReward->sprite, wheel->sprCoin);
    // The amount is in the save before the popup is dismissed. The default of -1 keeps a missing
    // field from passing for a balance of zero.
    EXPECT_EQ(Saved("PlayerData").value("coin", -1), 300);
    Seconds(2.5);
    // Waiting alone starts no coin flight; that takes the dismissal below. The balance is still
    // 300 after the flight, so the effect does not add the amount a second time.
    EXPECT_TRUE(payouts->coinFlights->empty());
    congratulation->NoThanksSpin();
    Seconds(2.5);
    EXPECT_EQ(*payouts->coinFlights, std::vector<int>{300});
    EXPECT_EQ(player->coin, 300);

    wheel->Reward(5);
    EXPECT_TRUE(congratulation->isHeart);
    EXPECT_EQ(congratulation->iconReward->sprite, wheel->sprHeart);
    EXPECT_EQ(congratulation->totalreward, 2);
    EXPECT_EQ(Saved("PlayerData").value("live", -1), player->live);
}

// A spin's prize is the player's from the press: banked, or unlocked and saved, while the
// wheel still turns; the popup and the faces follow when it stops. Spins until it has seen
// the skin sector (won, then paying hearts) and a coin sector.
TEST_F(FortuneWheelTest, ASpinSettlesItsPrizeAsItStartsAndShowsItWhenItStops) {
    Open();
    // The first spin is free and those after it need a video, so one must be on offer for the loop
    // to go on.
    host::AdSdk::SetRewardedVideoAvailable(true);
    bool skinWon = false;
    bool coinsSeen = false;
    // Stops as soon as both sectors have been seen. With eight equally likely sectors, the chance
    // that 60 spins miss a given one is (7/8)^60, about 0.03 percent.
    for (int spin = 0; spin < 60 && !(skinWon && coinsSeen); ++spin) {
        const int coins = player->coin;
        const std::string skinFace = FaceOf(3);
        wheel->TurnWheel();
        ASSERT_TRUE(wheel->_isStarted);
        // The stop angle is fixed at the press, so the prize can be worked out while the wheel
        // turns: -1935 reduces to -135, which is sector 5.
        const int sector =
            FortuneWheelManager::SectorAt(static_cast<int>(std::fmod(wheel->_finalAngle, 360.0f)));
        ASSERT_GE(sector, 0);
        Seconds(2);
        EXPECT_FALSE(congratulation->gameObject()->activeSelf());
        EXPECT_EQ(FaceOf(3), skinFace) << "the faces stay while the wheel turns";
        const SpinWheelModel& m = *wheelData->spinWheelModels[sector];
        // The skin can be won once. After that its face shows hearts, and landing on sector 3
        // again must not count as a win.
        const bool winsSkin = sector == 3 && skinFace == "skin";
        if (winsSkin) {
            skinWon = true;
            EXPECT_TRUE(Saved("RealTimeCostumeData")["skins"][1]["isUnlock"]);
        }
        if (m.isCoin) {
            coinsSeen = true;
            EXPECT_EQ(player->coin, coins + m.coinNumber);
            EXPECT_EQ(Saved("PlayerData").value("coin", -1), player->coin);
        }
        Seconds(2.2);
        EXPECT_TRUE(congratulation->gameObject()->activeSelf());
        if (winsSkin) {
            EXPECT_EQ(FaceOf(3), "heart +3");
        }
        // The next round expects the popup to be hidden while the wheel turns, so it is closed
        // here.
        congratulation->gameObject()->SetActive(false);
    }
    EXPECT_TRUE(skinWon);
    EXPECT_TRUE(coinsSeen);
}

TEST_F(FortuneWheelTest, TheTickSoundsOncePerSectorBorderPassed) {
    auto* ticker = popup->AddComponent<WheelTick>();
    ticker->wheel = wheel->Circle;
    Open();
    wheel->TurnWheel();
    // This is the first spin of a fresh wheel, which starts from 0, so the target alone gives the
    // whole distance travelled.
    const float turned = -wheel->_finalAngle;
    Seconds(4.2);
    // The borders sit 22.5 degrees either side of the pointer.
    EXPECT_EQ(ticker->ticks, static_cast<int>(std::floor((turned + 22.5f) / 45)));
}

}  // namespace

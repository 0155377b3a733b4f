#include <gtest/gtest.h>

#include "host/engine/scene_manager.h"
#include "host/platform/player_prefs.h"
#include "services/services_fixture.h"
#include "services/ui_rating.h"
#include "services/vibratable.h"
#include "services/vibrator.h"

namespace {

using RatingVibrationTest = ServicesTest;

TEST_F(RatingVibrationTest, OneToFourStarsCloseThePopup) {
    host::GameObject* popup = host::CreateGameObject("PopupRating");
    popup->AddComponent<UIRating>()->RateOneTofour();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(host::ReviewPrompt::RequestCount(), 0);
}

TEST_F(RatingVibrationTest, FiveStarsRequestTheReviewWhileItCanBeRequested) {
    auto* rating = host::CreateGameObject("PopupRating")->AddComponent<UIRating>();
    rating->RateFiveStar();
    EXPECT_EQ(host::ReviewPrompt::RequestCount(), 1);
    EXPECT_EQ(host::PlayerPrefs::GetString("Rate"), "ok");

    // The prompt is used up: the answer now does nothing, the popup stays.
    host::PlayerPrefs::DeleteKey("Rate");
    rating->RateFiveStar();
    EXPECT_EQ(host::ReviewPrompt::RequestCount(), 1);
    EXPECT_FALSE(host::PlayerPrefs::HasKey("Rate"));
    EXPECT_TRUE(rating->gameObject()->activeSelf());
}

TEST_F(RatingVibrationTest, VibrationFollowsTheSetting) {
    auto* vibratable = host::CreateGameObject("Button")->AddComponent<Vibratable>();
    GameConstant::isVibrate = false;
    vibratable->Vibrate();
    Vibrator::Vibrate(300);
    EXPECT_EQ(host::VibratorDevice::Calls().vibrations, 0);

    GameConstant::isVibrate = true;
    vibratable->Vibrate();
    EXPECT_EQ(host::VibratorDevice::Calls().vibrations, 1);
    EXPECT_EQ(host::VibratorDevice::Calls().lastMilliseconds, 25);
    Vibrator::Cancel();
    EXPECT_EQ(host::VibratorDevice::Calls().cancels, 1);
    EXPECT_TRUE(Vibrator::IsDevice());
}

}  // namespace

#include <SDL.h>
#include <gtest/gtest.h>

#include "host/engine/scene_manager.h"
#include "host/input/input_manager.h"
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
    // The key was deleted just before, so its absence shows that the second answer stored nothing.
    EXPECT_FALSE(host::PlayerPrefs::HasKey("Rate"));
    EXPECT_TRUE(rating->gameObject()->activeSelf());
}

TEST_F(RatingVibrationTest, VibrationFollowsTheSetting) {
    auto* vibratable = host::CreateGameObject("Button")->AddComponent<Vibratable>();
    GameConstant::isVibrate = false;
    vibratable->Vibrate();
    // The static call obeys the setting too, not just the component.
    Vibrator::Vibrate(300);
    EXPECT_EQ(host::VibratorDevice::Calls().vibrations, 0);

    GameConstant::isVibrate = true;
    vibratable->Vibrate();
    EXPECT_EQ(host::VibratorDevice::Calls().vibrations, 1);
    // 25 is the component's own length. With a count of 1, it also shows that the calls made while
    // switched off weren't kept for later.
    EXPECT_EQ(host::VibratorDevice::Calls().lastMilliseconds, 25);
    Vibrator::Cancel();
    EXPECT_EQ(host::VibratorDevice::Calls().cancels, 1);
    EXPECT_TRUE(Vibrator::IsDevice());
}

/// What SDL asked a virtual gamepad's motors to do.
struct Motors {
    std::vector<std::pair<Uint16, Uint16>> rumbles;
    // Static, because SDL takes a plain function pointer; self is the userdata given in the
    // description. Returning 0 reports success.
    static int Rumble(void* self, Uint16 low, Uint16 high) {
        static_cast<Motors*>(self)->rumbles.emplace_back(low, high);
        return 0;
    }
};

// A gamepad plugged in while the game runs in a window shakes at each vibration, and stays
// still while vibration is switched off.
TEST_F(RatingVibrationTest, VibrationsShakeAPluggedInGamepadWhileSwitchedOn) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    Motors motors;
    // Zeroed first, so the callbacks not set below are null.
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "test pad";
    pad.userdata = &motors;
    pad.Rumble = &Motors::Rumble;
    const int index = SDL_JoystickAttachVirtualEx(&pad);
    ASSERT_GE(index, 0) << SDL_GetError();
    {
        // The inner block ends the manager's life before the pad it opened is detached.
        host::InputManager input;  // as a window's: it opens the pads and takes the vibrations
        ASSERT_TRUE(input.OpenGamepads());
        ASSERT_EQ(input.gamepadCount(), 1);
        auto* vibratable = host::CreateGameObject("Hero")->AddComponent<Vibratable>();
        GameConstant::isVibrate = false;
        vibratable->Vibrate();
        EXPECT_TRUE(motors.rumbles.empty());
        GameConstant::isVibrate = true;
        vibratable->Vibrate();
        // Must hold before the first entry is read below.
        ASSERT_EQ(motors.rumbles.size(), 1u);
        // Either motor will do, so the sum is checked.
        EXPECT_GT(motors.rumbles[0].first + motors.rumbles[0].second, 0);
        input.CloseGamepads();
    }
    // SDL keeps the address of motors, so the pad must go before that local does.
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace

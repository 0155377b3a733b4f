#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/main_menu_fixture.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/platform/clock.h"
#include "host/platform/player_prefs.h"
#include "host/render/drawing.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/screen.h"
#include "host/ui/selectable.h"
#include "host/ui/text.h"
#include "menus/ui_congratulation.h"
#include "rewards/fortune_wheel_manager.h"

namespace {

class WheelLayoutTest : public MainMenuTest {};

// Each stop angle brings its own sector's face under the pointer: the faces go round the
// wheel in the order of the sector records.
TEST_F(WheelLayoutTest, EachRestAngleBringsItsSectorUnderThePointer) {
    host::GameObject* popup = host::FindObjectByPath("MainMenuCanvas/PopupSpinWheel");
    ASSERT_TRUE(popup);
    popup->SetActive(true);
    Frames(40);  // the panel has zoomed in
    host::GameObject* wheel = host::FindObjectByPath("MainMenuCanvas/PopupSpinWheel/Panel/Wheel");
    host::GameObject* pointer =
        host::FindObjectByPath("MainMenuCanvas/PopupSpinWheel/Panel/Pointer");
    ASSERT_TRUE(wheel && pointer);
    const int rests[] = {0, -310, -270, -225, -180, -135, -90, -45};
    for (int sector = 0; sector < 8; ++sector) {
        SCOPED_TRACE(sector);
        ASSERT_EQ(FortuneWheelManager::SectorAt(rests[sector]), sector);
        wheel->transform.localRotationZ = static_cast<float>(rests[sector]);
        const host::Vector2 tip = host::InterfaceQuad(*pointer).centre;
        std::string nearest;
        float best = std::numeric_limits<float>::max();
        for (int face = 0; face < 8; ++face) {
            const std::string name = "Sector" + std::to_string(face);
            host::GameObject* go = wheel->transform.Find(name);
            ASSERT_TRUE(go);
            const host::Vector2 at = host::InterfaceQuad(*go).centre;
            const float distance = std::hypot(at.x - tip.x, at.y - tip.y);
            if (distance < best) {
                best = distance;
                nearest = name;
            }
        }
        EXPECT_EQ(nearest, "Sector" + std::to_string(sector));
    }
}

// Wherever the wheel stops (or passes, mid-spin), no amount on it reads upside down.
TEST_F(WheelLayoutTest, EveryAmountOnTheWheelReadsUpright) {
    host::GameObject* popup = host::FindObjectByPath("MainMenuCanvas/PopupSpinWheel");
    ASSERT_TRUE(popup);
    popup->SetActive(true);
    Frames(40);
    host::GameObject* wheel = host::FindObjectByPath("MainMenuCanvas/PopupSpinWheel/Panel/Wheel");
    ASSERT_TRUE(wheel);
    for (const float angle : {0.0f, -45.0f, -180.0f, -225.0f, 37.5f, -1000.0f}) {
        SCOPED_TRACE(angle);
        wheel->transform.localRotationZ = angle;
        Frames(1);
        for (int face = 0; face < 8; ++face)
            for (const auto& [kind, label] :
                 {std::pair{"ObjCoin", "TxtCoin"}, {"ObjHeart", "TxtHeart"}}) {
                host::GameObject* text =
                    host::FindObjectByPath("MainMenuCanvas/PopupSpinWheel/Panel/Wheel/Sector" +
                                           std::to_string(face) + "/" + kind + "/" + label);
                ASSERT_TRUE(text);
                if (!text->activeInHierarchy()) continue;  // the face shows another prize
                const float turn =
                    std::remainder(host::InterfaceQuad(*text).rotationDegrees, 360.0f);
                EXPECT_LE(std::fabs(turn), 90.5f) << "Sector" << face << "/" << kind;
            }
    }
}

// While a spin costs a video the hint counts down to the next free spin, and when that comes
// the free marker returns without reopening the wheel.
TEST_F(WheelLayoutTest, TheHintCountsDownToTheNextFreeSpin) {
    const host::DateTime spun = host::DateTime::FromCivil(2026, 12, 23, 10, 0, 0);
    host::PlayerPrefs::SetString("LastDateSpun", std::to_string(spun.Ticks()));
    host::Clock::SetOverride(spun.AddSeconds(3600));
    host::GameObject* popup = host::FindObjectByPath("MainMenuCanvas/PopupSpinWheel");
    ASSERT_TRUE(popup);
    popup->SetActive(true);
    Frames(2);
    auto* hint = host::FindObjectByPath("MainMenuCanvas/PopupSpinWheel/Panel/TxtHint")
                     ->GetComponent<host::Text>();
    host::GameObject* free =
        host::FindObjectByPath("MainMenuCanvas/PopupSpinWheel/Panel/BtnSpin/Free");
    EXPECT_EQ(hint->text, "Free spin in 23:00:00");
    EXPECT_FALSE(free->activeSelf());

    // Frames move the clock on: a third of a second later the last half second is left.
    host::Clock::SetOverride(spun.AddSeconds(24 * 3600 - 0.5));
    Frames(20);
    EXPECT_EQ(hint->text, "Free spin in 00:00:01");
    host::Clock::SetOverride(spun.AddSeconds(24 * 3600 + 1));
    Frames(20);
    EXPECT_EQ(hint->text, "One free spin every day");
    EXPECT_TRUE(free->activeSelf());
}

// The prize popup's doubling button shows the prize's picture beside twice its amount, a
// coin for coins and a heart for hearts; a skin won has no doubling button.
TEST_F(WheelLayoutTest, TheDoublingButtonShowsWhatItDoubles) {
    host::GameObject* popup = host::FindObjectByPath("MainMenuCanvas/PopupCongratulation");
    ASSERT_TRUE(popup);
    auto* prize = popup->GetComponent<UICongratulation>();
    const std::string button = "MainMenuCanvas/PopupCongratulation/Panel/NoBoxReward/BtnX2Reward";
    const auto coin = host::Resources::Load<host::Sprite>("UI/icons/coin");
    const auto heart = host::Resources::Load<host::Sprite>("UI/icons/heart");
    popup->SetActive(true);
    for (const auto& [amount, icon] : {std::pair{100, coin}, {1, heart}}) {
        prize->SetSpinReward(amount, icon, icon == coin, icon == heart);
        Frames(2);
        auto* picture = host::FindObjectByPath(button + "/Icon")->GetComponent<host::Image>();
        EXPECT_EQ(picture->sprite, icon) << amount;
        EXPECT_TRUE(picture->isActiveAndEnabled()) << amount;
        EXPECT_EQ(host::FindObjectByPath(button + "/TxtX2Reward")->GetComponent<host::Text>()->text,
                  std::to_string(2 * amount));
    }
    prize->SetSpinReward(0, nullptr, false, false);
    Frames(2);
    EXPECT_FALSE(host::FindObjectByPath(button)->activeSelf());
}

// The prize a spin lands on shows on its own: nothing of the wheel's panel (its edges, title
// plate, close button) shows dimmed around the prize's panel, landscape or upright, and the
// wheel is back once the prize is taken.
TEST_F(WheelLayoutTest, ThePrizeShowsWithNothingOfTheWheelAroundIt) {
    struct Restore {
        ~Restore() { host::Screen::Set(1920, 1080); }
    } restore;
    const std::string wheelPanel = "MainMenuCanvas/PopupSpinWheel/Panel";
    for (const auto& [width, height] : {std::pair{1920, 1080}, {1080, 1920}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        host::Screen::Set(width, height);
        host::GameObject* popup = host::FindObjectByPath("MainMenuCanvas/PopupSpinWheel");
        host::GameObject* prize = host::FindObjectByPath("MainMenuCanvas/PopupCongratulation");
        ASSERT_TRUE(popup && prize);
        host::PlayerPrefs::DeleteKey(FortuneWheelManager::kLastDateSpunKey);  // a free spin
        popup->SetActive(true);
        Frames(40);
        popup->GetComponent<FortuneWheelManager>()->TurnWheel();
        for (int i = 0; i < 60 * 15 && !prize->activeSelf(); ++i) Frames(1);
        ASSERT_TRUE(prize->activeSelf()) << "the spin gave no prize";
        Frames(40);  // the prize has zoomed in
        const host::ScreenQuad frame = host::InterfaceQuad(
            *host::FindObjectByPath("MainMenuCanvas/PopupCongratulation/Panel"));
        auto inside = [&](const host::ScreenQuad& q) {
            return std::fabs(q.centre.x - frame.centre.x) + q.size.x / 2 <= frame.size.x / 2 + 1 &&
                   std::fabs(q.centre.y - frame.centre.y) + q.size.y / 2 <= frame.size.y / 2 + 1;
        };
        std::function<void(host::GameObject&, const std::string&)> walk =
            [&](host::GameObject& go, const std::string& path) {
                if (!go.activeInHierarchy()) return;
                auto* image = go.GetComponent<host::Image>();
                auto* text = go.GetComponent<host::Text>();
                if ((image && image->isActiveAndEnabled() && image->sprite) ||
                    (text && text->isActiveAndEnabled() && !text->text.empty())) {
                    EXPECT_TRUE(inside(host::InterfaceQuad(go)))
                        << path << " shows beside the prize";
                }
                for (int c = 0; c < go.transform.childCount(); ++c) {
                    host::GameObject& child = *go.transform.GetChild(c);
                    walk(child, path + "/" + child.name);
                }
            };
        walk(*host::FindObjectByPath(wheelPanel), wheelPanel);
        prize->GetComponent<UICongratulation>()->NoThanksSpin();
        Frames(40);
        EXPECT_FALSE(prize->activeSelf());
        EXPECT_TRUE(host::FindObjectByPath(wheelPanel)->activeInHierarchy());
        popup->SetActive(false);
        Frames(2);
    }
}

}  // namespace

namespace {

/// The same real main menu, for its keyboard focus.
class MenuFocusTest : public WheelLayoutTest {};

// Tab walks the real menu: each button a finger could press comes once in a round, and the
// round starts again where it began; Shift+Tab walks the same round backwards.
TEST_F(MenuFocusTest, TabVisitsEveryMenuButtonOncePerRound) {
    // The popups that open by themselves here keep the keys to their own buttons.
    for (const char* popup : {"MainMenuCanvas/PopupDailyReward", "MainMenuCanvas/PopupRating"})
        host::FindObjectByPath(popup)->SetActive(false);
    Frames(2);
    host::EventSystem& events = host::EventSystem::Main();
    events.SetSelected(nullptr);
    std::vector<std::string> round;
    for (int i = 0; i < 40; ++i) {
        events.NavigateInOrder(false);
        ASSERT_TRUE(events.selected());
        const std::string name = events.selected()->gameObject()->name;
        if (!round.empty() && name == round.front()) break;
        EXPECT_EQ(std::count(round.begin(), round.end(), name), 0) << name << " came twice";
        round.push_back(name);
    }
    std::string seen;
    for (const std::string& n : round) seen += n + " ";
    SCOPED_TRACE(seen);
    for (const char* button : {"BtnPlayNow", "BtnSetting", "BtnSkin", "BtnGift", "BtnAdsHeart"})
        EXPECT_EQ(std::count(round.begin(), round.end(), button), 1) << button;
    // Now on the first again: backwards goes to the last of the round.
    events.NavigateInOrder(true);
    EXPECT_EQ(events.selected()->gameObject()->name, round.back());
}

}  // namespace

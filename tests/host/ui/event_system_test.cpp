#include <gtest/gtest.h>

#include "host/ui/button.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/ui_fixture.h"

using namespace host;

namespace {

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(UiTest, ClickReachesOnlyTheTopMostWidget) {
    // The later canvas by sorting order is on top even though it was made first.
    GameObject* popup = MakeCanvas("Popup", 10);
    GameObject* menu = MakeCanvas("Menu", 0);
    MakeButton("Under", menu, 100, 100, 300, 300);
    MakeButton("Sibling", menu, 150, 150, 100, 100);  // later sibling: drawn over Under
    MakeButton("Over", popup, 300, 300, 200, 200);

    Tap(350, 350);  // Under and Over overlap here
    Tap(175, 175);  // Under and Sibling
    Tap(120, 120);  // Under alone
    EXPECT_EQ(clicked, (Strings{"Over", "Sibling", "Under"}));

    // A nested canvas that overrides sorting starts a layer of its own, above the popup.
    GameObject* badgeCanvas = Place("BadgeCanvas", menu, 0, 0, 1920, 1080);
    auto* badge = badgeCanvas->AddComponent<host::Canvas>();
    badge->overrideSorting = true;
    badge->sortingOrder = 20;
    MakeButton("Badge", badgeCanvas, 340, 340, 50, 50);
    clicked.clear();
    Tap(350, 350);
    EXPECT_EQ(clicked, (Strings{"Badge"}));
}

TEST_F(UiTest, AnImageThatCatchesPointersSwallowsTheClick) {
    GameObject* menu = MakeCanvas("Menu", 0);
    MakeButton("BtnPlay", menu, 100, 100);
    GameObject* popup = MakeCanvas("Popup", 5);
    GameObject* backdrop = Place("Backdrop", popup, 0, 0, 1920, 1080);
    auto* image = backdrop->AddComponent<Image>();

    Tap(150, 150);
    EXPECT_TRUE(clicked.empty());
    // A child of a widget hands the pointer on to it; a plain panel does not.
    Button* close = MakeButton("BtnClose", popup, 1000, 500);
    GameObject* icon = Place("Icon", close->gameObject(), 10, 10, 50, 50);
    icon->AddComponent<Image>();
    Tap(1020, 520);
    EXPECT_EQ(clicked, (Strings{"BtnClose"}));

    clicked.clear();
    image->raycastTarget = false;
    Tap(150, 150);
    image->raycastTarget = true;
    image->SetEnabled(false);
    Tap(150, 150);
    EXPECT_EQ(clicked, (Strings{"BtnPlay", "BtnPlay"}));
}

TEST_F(UiTest, HiddenOrNonInteractableButtonsNeverFire) {
    struct Case {
        const char* what;
        void (*spoil)(Button*);
        bool stillBlocks;  // whether the button still keeps the pointer from what is below
    };
    const Case cases[] = {
        {"hidden", [](Button* b) { b->gameObject()->SetActive(false); }, false},
        {"parent hidden", [](Button* b) { b->gameObject()->transform.parent()->SetActive(false); },
         false},
        {"canvas disabled",
         [](Button* b) {
             b->gameObject()
                 ->transform.parent()
                 ->transform.parent()
                 ->GetComponent<Canvas>()
                 ->SetEnabled(false);
         },
         false},
        {"not interactable", [](Button* b) { b->interactable = false; }, true},
        {"component disabled", [](Button* b) { b->SetEnabled(false); },
         true},  // its image still catches
    };
    for (const Case& c : cases) {
        GameObject* under = MakeCanvas("Under", 0);
        MakeButton("Below", under, 0, 0, 1920, 1080);
        GameObject* top = MakeCanvas("Top", 1);
        GameObject* panel = Place("Panel", top, 0, 0, 1920, 1080);
        Button* button = MakeButton("Target", panel, 500, 500);
        c.spoil(button);
        clicked.clear();
        Tap(550, 550);
        events.ClickObject(button->gameObject());
        events.SetSelected(button);
        events.Submit();
        EXPECT_TRUE(std::find(clicked.begin(), clicked.end(), "Target") == clicked.end()) << c.what;
        EXPECT_EQ(clicked.empty(), c.stillBlocks) << c.what;
        DestroyNow(under);
        DestroyNow(top);
    }
}

TEST_F(UiTest, AClickIsAPressAndAReleaseOverTheSameWidget) {
    GameObject* menu = MakeCanvas("Menu", 0);
    Button* a = MakeButton("A", menu, 100, 100);
    MakeButton("B", menu, 400, 100);
    auto* image = a->gameObject()->GetComponent<Image>();
    image->color = {1, 0.5f, 0.5f, 1};

    events.PointerDown(1, Pixel(150, 150));
    EXPECT_TRUE(a->isPressed());
    EXPECT_LT(image->color.r, 1.0f);  // darker while pressed
    EXPECT_FLOAT_EQ(a->gameObject()->transform.localScale.x, 0.95f);
    events.PointerUp(1, Pixel(450, 150));  // released over B: nothing
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(image->color, (Color{1, 0.5f, 0.5f, 1}));
    EXPECT_FLOAT_EQ(a->gameObject()->transform.localScale.x, 1.0f);

    // Sliding off drops the pressed look; coming back and releasing still clicks.
    events.PointerDown(1, Pixel(150, 150));
    events.PointerMove(1, Pixel(700, 700));
    EXPECT_EQ(image->color, (Color{1, 0.5f, 0.5f, 1}));
    events.PointerMove(1, Pixel(160, 160));
    events.PointerUp(1, Pixel(160, 160));
    EXPECT_EQ(clicked, (Strings{"A"}));

    // A response that recolours its button keeps its colour (the look is undone first).
    a->onClick.Add([image] { image->color = {0, 1, 0, 0.5f}; });
    Tap(150, 150);
    EXPECT_EQ(image->color, (Color{0, 1, 0, 0.5f}));

    // Two fingers at once: each press is its own.
    clicked.clear();
    events.PointerDown(7, Pixel(150, 150));
    events.PointerDown(8, Pixel(450, 150));
    events.PointerUp(8, Pixel(450, 150));
    events.PointerUp(7, Pixel(150, 150));
    EXPECT_EQ(clicked, (Strings{"B", "A"}));
}

TEST_F(UiTest, ButtonDisabledWhilePressedDoesNotClickOnRelease) {
    GameObject* menu = MakeCanvas("Menu", 0);
    Button* a = MakeButton("A", menu, 100, 100);
    events.PointerDown(1, Pixel(150, 150));
    a->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(a->gameObject()->transform.localScale.x, 1.0f);
    a->gameObject()->SetActive(true);
    events.PointerUp(1, Pixel(150, 150));
    EXPECT_TRUE(clicked.empty());
}

TEST_F(UiTest, ArrowsMoveTheSelectionToTheNearestButtonInThatDirection) {
    // A 3×3 grid of buttons 200 apart around the screen centre, and a lone button far to the
    // right on the middle row.
    GameObject* menu = MakeCanvas("Menu", 0);
    Button* grid[3][3];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            grid[row][col] = MakeButton("B" + std::to_string(row) + std::to_string(col), menu,
                                        710 + col * 200.0f, 690 - row * 200.0f);
    Button* far = MakeButton("Far", menu, 1700, 490);
    Button* hud = MakeButton("HudPause", menu, 1700, 900);
    hud->navigable = false;

    events.Navigate(MoveDirection::Down);  // the first key picks the button nearest the centre
    EXPECT_EQ(events.selected(), grid[1][1]);
    EXPECT_TRUE(grid[1][1]->isSelected());

    struct Step {
        MoveDirection direction;
        Selectable* expected;
    };
    const Step steps[] = {
        {MoveDirection::Up, grid[0][1]},
        {MoveDirection::Left, grid[0][0]},
        {MoveDirection::Left, grid[0][0]},
        {MoveDirection::Down, grid[1][0]},
        {MoveDirection::Right, grid[1][1]},
        {MoveDirection::Right, grid[1][2]},
        {MoveDirection::Right, far},
        {MoveDirection::Up, far},  // the HUD button is never chosen
        {MoveDirection::Left, grid[1][2]},
        {MoveDirection::Down, grid[2][2]},
    };
    for (const Step& step : steps) {
        events.Navigate(step.direction);
        EXPECT_EQ(events.selected(), step.expected)
            << "after " << static_cast<int>(step.direction) << ": "
            << (events.selected() ? events.selected()->gameObject()->name : "none")
            << " instead of " << step.expected->gameObject()->name;
    }
    events.Submit();
    EXPECT_EQ(clicked, (Strings{"B22"}));
    EXPECT_FALSE(grid[1][1]->isSelected());

    // A popup over the grid: its buttons are the only ones left to reach.
    GameObject* popup = MakeCanvas("Popup", 5);
    Place("Backdrop", popup, 0, 0, 1920, 1080)->AddComponent<Image>();
    Button* ok = MakeButton("BtnOk", popup, 100, 100);
    events.Submit();  // the selected grid button is covered now
    EXPECT_EQ(clicked.size(), 1u);
    events.Navigate(MoveDirection::Right);
    EXPECT_EQ(events.selected(), ok);
    events.Navigate(MoveDirection::Up);
    EXPECT_EQ(events.selected(), ok);
    events.Submit();
    EXPECT_EQ(clicked.back(), "BtnOk");

    // A pointer press ends keyboard selection.
    Tap(10, 10);
    EXPECT_EQ(events.selected(), nullptr);
}

TEST_F(UiTest, ClickByPathPressesAtTheCentreThroughTheSameRouting) {
    Screen::Set(1280, 720);  // pixels and reference units differ
    GameObject* menu = MakeCanvas("MainMenuCanvas", 0);
    MakeButton("BtnPlayNow", menu, 860, 440, 200, 200);
    Button* small = MakeButton("BtnSmall", menu, 100, 100, 20, 20);

    EXPECT_TRUE(events.Click("MainMenuCanvas/BtnPlayNow"));
    EXPECT_EQ(clicked, (Strings{"BtnPlayNow"}));

    EXPECT_FALSE(events.Click("MainMenuCanvas/Nope"));
    EXPECT_TRUE(log.Contains("MainMenuCanvas/Nope"));

    // Covered by a popup's backdrop: the backdrop takes the click, and the caller hears so.
    GameObject* popup = MakeCanvas("Popup", 3);
    Place("Backdrop", popup, 0, 0, 1920, 1080)->AddComponent<Image>();
    EXPECT_FALSE(events.ClickObject(small->gameObject()));
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_TRUE(log.Contains("reached \"Backdrop\""));

    // A button that closes its own popup was still reached.
    Button* later = MakeButton("BtnLater", popup, 860, 440, 200, 100);
    later->onClick.Add([popup] { popup->SetActive(false); });
    log.Clear();
    EXPECT_TRUE(events.ClickObject(later->gameObject()));
    EXPECT_FALSE(log.Contains("reached"));
}

TEST_F(UiTest, ASelectionHiddenMeanwhileIsGone) {
    GameObject* menu = MakeCanvas("Menu", 0);
    Button* play = MakeButton("BtnPlay", menu, 910, 490);
    events.Navigate(MoveDirection::Down);
    ASSERT_EQ(events.selected(), play);
    EXPECT_FLOAT_EQ(play->gameObject()->transform.localScale.x, play->selectedScale);
    menu->SetActive(false);
    EXPECT_FLOAT_EQ(play->gameObject()->transform.localScale.x, 1.0f);
    menu->SetActive(true);
    events.Submit();  // shown again, but no longer selected: Space must not press it
    EXPECT_TRUE(clicked.empty());
    events.Navigate(MoveDirection::Down);
    events.Submit();
    EXPECT_EQ(clicked, (Strings{"BtnPlay"}));
}

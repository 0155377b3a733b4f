#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/engine/frame_schedule.h"
#include "host/engine/prefab.h"
#include "host/ui/list_view.h"
#include "host/ui/text.h"
#include "host/ui/ui_fixture.h"

using namespace host;

namespace {

using Strings = std::vector<std::string>;

/// A list of rows 100 long in a 500 × 500 viewport at (100, 100); each row holds two
/// buttons, "A" on its left or top half and "B" on the other, that log their clicks as
/// "<index>A" / "<index>B".
class ListViewTest : public UiTest {
protected:
    ListView* MakeList(int items, ListAxis axis, ListViewSettings settings = {}) {
        canvas = MakeCanvas("Canvas", 0);
        GameObject* viewport = Place("List", canvas, 100, 100, 500, 500);
        viewport->AddComponent<Image>();
        list = viewport->AddComponent<ListView>();
        settings.axis = axis;
        if (settings.itemSize <= 0) settings.itemSize = 100;
        const bool vertical = axis == ListAxis::Vertical;
        rowTemplate = std::make_unique<Prefab>("Row", [this, vertical](GameObject& row) {
            row.AddComponent<RectTransform>();
            for (const char* half : {"A", "B"}) {
                GameObject* cell = CreateGameObject(half, &row);
                auto* rect = cell->AddComponent<RectTransform>();
                const bool first = std::string(half) == "A";
                // Vertical rows split left/right, horizontal ones top/bottom.
                rect->anchorMin =
                    vertical ? Vector2{first ? 0.0f : 0.5f, 0} : Vector2{0, first ? 0.5f : 0.0f};
                rect->anchorMax =
                    vertical ? Vector2{first ? 0.5f : 1.0f, 1} : Vector2{1, first ? 1.0f : 0.5f};
                rect->sizeDelta = {-10, -10};
                cell->AddComponent<Image>();
                cell->AddComponent<Text>();
                auto* button = cell->AddComponent<Button>();
                button->onClick.Add([this, cell, half] {
                    clicked.push_back(cell->GetComponent<Text>()->text + half);
                });
            }
        });
        list->Init(
            items, *rowTemplate,
            [this](GameObject& row, int index) {
                fills.push_back(index);
                for (const char* half : {"A", "B"})
                    row.transform.Find(half)->GetComponent<Text>()->text = std::to_string(index);
            },
            settings);
        return list;
    }

    /// The items shown, each checked to be labelled with its own index.
    std::set<int> Shown() {
        std::set<int> shown;
        for (int i = 0; i < list->itemCount(); ++i) {
            GameObject* row = list->RowForItem(i);
            if (!row) continue;
            shown.insert(i);
            EXPECT_TRUE(row->activeInHierarchy()) << i;
            EXPECT_EQ(row->transform.Find("A")->GetComponent<Text>()->text, std::to_string(i));
        }
        return shown;
    }
    static std::set<int> Range(int first, int last) {
        std::set<int> s;
        for (int i = first; i <= last; ++i) s.insert(i);
        return s;
    }
    /// A press at (x, y) dragged by (dx, dy) over `frames` frames, then held still for
    /// `holdFrames` and released.
    void Drag(float x, float y, float dx, float dy, int frames, int holdFrames = 0) {
        events.PointerDown(EventSystem::kMousePointer, Pixel(x, y));
        for (int f = 1; f <= frames; ++f) {
            events.PointerMove(EventSystem::kMousePointer,
                               Pixel(x + dx * f / frames, y + dy * f / frames));
            Frames(1);
        }
        Frames(holdFrames);
        events.PointerUp(EventSystem::kMousePointer, Pixel(x + dx, y + dy));
    }
    /// The name of the selected cell as "<index><half>", or "" when none.
    std::string Selected() {
        Selectable* s = events.selected();
        if (!s) return "";
        return s->gameObject()->GetComponent<Text>()
                   ? s->gameObject()->GetComponent<Text>()->text + s->gameObject()->name
                   : s->gameObject()->name;
    }

    GameObject* canvas = nullptr;
    ListView* list = nullptr;
    std::unique_ptr<Prefab> rowTemplate;
    std::vector<int> fills;
};

}  // namespace

TEST_F(ListViewTest, OnlyTheRowsOnScreenExistAndComeBackFilled) {
    for (ListAxis axis : {ListAxis::Vertical, ListAxis::Horizontal}) {
        SCOPED_TRACE(axis == ListAxis::Vertical ? "vertical" : "horizontal");
        MakeList(1000, axis);
        EXPECT_EQ(Shown(), Range(0, 4));  // exactly five fit at the start
        int most = 0;
        for (float offset = 0; offset <= 99500; offset += 37) {
            list->SetScrollOffset(offset);
            most = std::max(most, list->rowCount());
            const int first = static_cast<int>(std::floor(offset / 100));
            const int last = static_cast<int>(std::ceil((offset + 500) / 100)) - 1;
            ASSERT_EQ(Shown(), Range(first, std::min(last, 999))) << offset;
        }
        EXPECT_EQ(most, 6);  // the five that fit, plus one while two rows are cut
        EXPECT_EQ(list->maxScrollOffset(), 99500);

        // Row 0 left long ago; back at the start it is filled again (its row reused).
        fills.clear();
        list->SetScrollOffset(0);
        EXPECT_EQ(std::set<int>(fills.begin(), fills.end()), Range(0, 4));
        EXPECT_EQ(Shown(), Range(0, 4));
        // Rows sit where the offset puts them: item 2 at 200 from the leading edge.
        list->SetScrollOffset(150);
        const Rect row2 = UiLayout::ResolveRect(*list->RowForItem(2));
        if (axis == ListAxis::Vertical)
            EXPECT_EQ(row2, (Rect{100, 600 - 50 - 100, 500, 100}));
        else
            EXPECT_EQ(row2, (Rect{100 + 50, 100, 100, 500}));
        EXPECT_FLOAT_EQ(list->ItemPositionInViewport(2), 50);
        canvas->SetActive(false);
        Destroy(canvas);
        Frames(1);
    }
}

TEST_F(ListViewTest, ChangingTheCountKeepsThePosition) {
    MakeList(1000, ListAxis::Vertical);
    list->SetScrollOffset(2350);
    EXPECT_EQ(Shown(), Range(23, 28));

    fills.clear();
    list->SetItemCount(2000);  // more items: same place, every shown row filled again
    EXPECT_FLOAT_EQ(list->scrollOffset(), 2350);
    EXPECT_EQ(std::set<int>(fills.begin(), fills.end()), Range(23, 28));

    list->SetItemCount(26);  // the position is held within the new end, rows past it go
    EXPECT_FLOAT_EQ(list->scrollOffset(), 2100);
    EXPECT_EQ(Shown(), Range(21, 25));
    EXPECT_FALSE(list->RowForItem(26));

    list->SetItemCount(3);  // fewer than fill the view
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    EXPECT_EQ(Shown(), Range(0, 2));
    list->SetItemCount(0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(list->NearestItemIndex(), -1);
    list->SetItemCount(1000);
    EXPECT_EQ(Shown(), Range(0, 4));
    Frames(5);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);

    // A fill that calls back into the list is refused or deferred, never run half-way.
    list->Init(50, *rowTemplate, [this](GameObject&, int index) {
        if (index == 2) {
            list->SetItemCount(3);
            list->Init(1, *rowTemplate, {});
            list->ScrollTo(40, false);
        }
    });
    EXPECT_EQ(list->itemCount(), 50);
    EXPECT_EQ(list->rowCount(), 5);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 4000);
    Frames(1);
    EXPECT_TRUE(list->IsItemShown(40));
}

TEST_F(ListViewTest, DraggedByPointerWithMomentumWithoutClicking) {
    MakeList(1000, ListAxis::Vertical);
    std::vector<float> releases;
    list->onEndDrag.Add([&](float speed) { releases.push_back(speed); });

    // A throw upwards: 300 units in 10 frames (1,800 units/s) from a row's button.
    Drag(200, 350, 0, 300, 10);
    EXPECT_TRUE(clicked.empty());
    EXPECT_NEAR(list->scrollOffset(), 300, 1);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_GT(releases[0], 1200);  // near the finger's speed, content moving up
    EXPECT_LT(releases[0], 1900);
    Frames(5);
    const float gliding = list->scrollOffset();
    EXPECT_GT(gliding, 330);
    Seconds(5);
    EXPECT_FALSE(list->isMoving());
    const float rest = list->scrollOffset();
    EXPECT_GT(rest, gliding);
    EXPECT_EQ(Shown().size(), 6u);

    // Held still before letting go: no glide. Dragging down moves back towards the start.
    Drag(200, 350, 0, -200, 10, 20);
    EXPECT_LT(std::fabs(releases.back()), 50);
    Seconds(1);
    EXPECT_NEAR(list->scrollOffset(), rest - 200, 1);

    // Pulled past the start it gives a little (at half the finger's pace, a fifth of the
    // view at most) and springs back to 0; a tap that does not travel still clicks.
    list->SetScrollOffset(20);
    events.PointerDown(EventSystem::kMousePointer, Pixel(200, 350));
    events.PointerMove(EventSystem::kMousePointer, Pixel(200, 290));
    EXPECT_FLOAT_EQ(list->scrollOffset(), -20);
    events.PointerMove(EventSystem::kMousePointer, Pixel(200, -2000));
    EXPECT_FLOAT_EQ(list->scrollOffset(), -100);
    Frames(3);
    EXPECT_FLOAT_EQ(list->scrollOffset(), -100);  // held there while held
    events.PointerUp(EventSystem::kMousePointer, Pixel(200, -2000));
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    EXPECT_EQ(Shown(), Range(0, 4));
    Tap(200, 550);
    Tap(450, 550);
    EXPECT_EQ(clicked, (Strings{"0A", "0B"}));

    // A horizontal list follows the finger the other way round.
    canvas->SetActive(false);
    Destroy(canvas);
    MakeList(1000, ListAxis::Horizontal);
    releases.clear();
    list->onEndDrag.Add([&](float speed) { releases.push_back(speed); });
    Drag(400, 300, -250, 0, 10, 20);
    EXPECT_NEAR(list->scrollOffset(), 250, 1);
    Drag(400, 300, 100, 0, 4);
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_GT(releases[1], 500);  // thrown to the right: positive
}

TEST_F(ListViewTest, WheelMovesTheListUnderTheMouse) {
    MakeList(1000, ListAxis::Vertical);
    events.Scroll(Pixel(300, 300), {0, -1});  // towards the user: further down the list
    events.Scroll(Pixel(300, 300), {0, -1});
    Frames(2);
    EXPECT_TRUE(FrameSchedule::everyFrame()) << "a glide shows in every frame";
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 240);
    EXPECT_FALSE(FrameSchedule::everyFrame()) << "at rest";
    events.Scroll(Pixel(300, 300), {0, 5});
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    events.Scroll(Pixel(800, 300), {0, -1});  // not over the list
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
}

TEST_F(ListViewTest, SnappingSettlesOnTheNearestItem) {
    ListViewSettings paging;
    paging.snapping = true;
    paging.itemSize = 500;  // pages as wide as the view
    struct Case {
        float startOffset;
        int page;
    };
    const Case cases[] = {{0, 0}, {240, 0}, {260, 1}, {1740, 3}, {1760, 4}, {99999, 9}};
    MakeList(10, ListAxis::Horizontal, paging);
    for (const Case& c : cases) {
        list->SetScrollOffset(c.startOffset);
        EXPECT_EQ(list->NearestItemIndex(), c.page) << c.startOffset;
        Seconds(1);
        EXPECT_FLOAT_EQ(list->scrollOffset(), c.page * 500.0f) << c.startOffset;
        EXPECT_FALSE(list->isMoving());
    }

    // A slow drag settles on the nearest page; a flick is the owner's to place.
    list->SetScrollOffset(0);
    Drag(400, 300, -300, 0, 10, 20);
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 500);
    Drag(400, 300, 200, 0, 10, 20);
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 500);
    list->onEndDrag.Add([this](float speed) {
        if (std::fabs(speed) > 50) list->SnapTo(list->NearestItemIndex() + (speed < 0 ? 1 : -1));
    });
    Drag(400, 300, -60, 0, 3);  // a short quick throw to the left: the next page
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 1000);
    list->SnapTo(-1);  // held within the pages
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    list->ScrollTo(7, false);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 3500);
    EXPECT_EQ(Shown(), Range(7, 7));
}

TEST_F(ListViewTest, ScrollToAnItemAtOnceOrGliding) {
    MakeList(1000, ListAxis::Vertical);
    list->ScrollTo(500, false);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 50000);
    EXPECT_EQ(Shown(), Range(500, 504));
    list->ScrollTo(998, true);  // held within the end
    EXPECT_TRUE(list->isMoving());
    Seconds(30);
    EXPECT_FLOAT_EQ(list->scrollOffset(), list->maxScrollOffset());
    list->ScrollIntoView(990, false);  // least move: it becomes the top row
    EXPECT_FLOAT_EQ(list->scrollOffset(), 99000);
    list->ScrollIntoView(993, false);  // already whole on screen: no move
    EXPECT_FLOAT_EQ(list->scrollOffset(), 99000);
    list->ScrollIntoView(996, false);  // it becomes the bottom row
    EXPECT_FLOAT_EQ(list->scrollOffset(), 99200);
}

TEST_F(ListViewTest, NavigationMovesTheFocusAndScrollsItIntoView) {
    MakeList(1000, ListAxis::Vertical);
    MakeButton("Close", canvas, 1000, 100);  // beside the list, right of it
    events.SetSelected(list->RowForItem(0)->transform.Find("A")->GetComponent<Button>());
    for (int i = 0; i < 7; ++i) events.Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "7A");
    events.Submit();  // Enter at once, while it glides into view
    EXPECT_EQ(clicked, (Strings{"7A"}));
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 300);  // row 7 is the bottom row now
    events.Navigate(MoveDirection::Right);
    EXPECT_EQ(Selected(), "7B");
    for (int i = 0; i < 7; ++i) events.Navigate(MoveDirection::Up);
    EXPECT_EQ(Selected(), "0B");
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 0);
    events.Navigate(MoveDirection::Up);  // nothing above the first row: stays
    EXPECT_EQ(Selected(), "0B");
    events.Navigate(MoveDirection::Right);  // leaves the list sideways
    EXPECT_EQ(Selected(), "Close");
    EXPECT_LE(list->rowCount(), 6);

    // The last item: Down has nowhere inside to go; a button below takes it.
    MakeButton("Below", canvas, 100, 0, 500, 90);
    list->ScrollTo(999, false);
    events.SetSelected(list->RowForItem(999)->transform.Find("A")->GetComponent<Button>());
    events.Navigate(MoveDirection::Down);
    EXPECT_EQ(Selected(), "Below");
}

TEST_F(ListViewTest, HorizontalPagesNavigateAcrossPages) {
    ListViewSettings paging;
    paging.snapping = true;
    paging.itemSize = 500;
    MakeList(3, ListAxis::Horizontal, paging);
    events.SetSelected(list->RowForItem(0)->transform.Find("B")->GetComponent<Button>());
    events.Navigate(MoveDirection::Right);  // the next page's cell on the same level
    EXPECT_EQ(Selected(), "1B");
    Seconds(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 500);
    EXPECT_EQ(Shown(), Range(1, 1));
    events.Navigate(MoveDirection::Up);
    EXPECT_EQ(Selected(), "1A");
    events.Navigate(MoveDirection::Left);
    EXPECT_EQ(Selected(), "0A");
}

TEST_F(ListViewTest, RowsOutsideTheViewportCatchNoPointer) {
    MakeList(1000, ListAxis::Vertical);
    list->SetScrollOffset(50);  // row 0 is half above the viewport, row 5 half below
    GameObject* under =
        MakeButton("Under", MakeCanvas("Back", -1), 100, 550, 500, 200)->gameObject();
    ASSERT_TRUE(under);
    Tap(200, 620);  // above the viewport, where row 0's cut-off half would be
    Tap(200, 580);  // row 0's visible half
    Tap(200, 70);   // below the viewport: row 5's hidden half
    EXPECT_EQ(clicked, (Strings{"Under", "0A"}));
}

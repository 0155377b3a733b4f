/*
 * Checks when an EffectLayer draws above the popups on its canvas and when it goes below one. The
 * order of opening decides: popups already up when the effect wakes stay beneath it, while a large
 * one opened later covers it until it closes or the effect is raised. Being on top shows in the
 * override sorting of the effect's own canvas, being covered in its place among its siblings. Each
 * change is followed by a frame before the result is read.
 */
#include <gtest/gtest.h>

#include "common/ui/effect_layer.h"
#include "host/engine/object.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "support/engine_fixture.h"

using Harlune::Common::UI::EffectLayer;

namespace {

/// A canvas with two screen-wide popups (the first up), a small button, then the effect.
class EffectLayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = host::CreateGameObject("Canvas");
        canvas->AddComponent<host::Canvas>();
        canvas->AddComponent<host::RectTransform>()->Stretch();
        open = Popup("Open");
        later = Popup("Later");
        // Starts closed so that a test can choose whether it opens before or after the effect.
        later->SetActive(false);
        button = host::CreateGameObject("Button", canvas);
        button->AddComponent<host::RectTransform>()->sizeDelta = {100, 100};
        button->SetActive(false);
        effect = host::CreateGameObject("Effect", canvas);
        // Deactivated before its components are added, so the effect first wakes when a test
        // activates it, with the popups in a known state.
        effect->SetActive(false);
        layerCanvas = effect->AddComponent<host::Canvas>();
        effect->AddComponent<host::RectTransform>()->sizeDelta = {300, 100};
        layer = effect->AddComponent<EffectLayer>();
        // A value the OnTop check looks for, which shows that the layer's order reaches the
        // canvas.
        layer->sortingOrder = 2;
    }
    host::GameObject* Popup(const char* name) {
        host::GameObject* popup = host::CreateGameObject(name, canvas);
        popup->AddComponent<host::RectTransform>()->Stretch();
        return popup;
    }
    /// Whether the effect draws on top, in its own layer.
    bool OnTop() const { return layerCanvas->overrideSorting && layerCanvas->sortingOrder == 2; }
    int Index(const host::GameObject* o) const { return o->transform.GetSiblingIndex(); }

    host::GameObject* canvas = nullptr;
    host::GameObject* open = nullptr;
    host::GameObject* later = nullptr;
    host::GameObject* button = nullptr;
    host::GameObject* effect = nullptr;
    host::Canvas* layerCanvas = nullptr;
    EffectLayer* layer = nullptr;
};

TEST_F(EffectLayerTest, APopupOpenedAfterTheEffectCoversItUntilItCloses) {
    effect->SetActive(true);
    Frames(1);
    EXPECT_TRUE(OnTop()) << "over the popup that was up when it woke";
    button->SetActive(true);
    Frames(1);
    EXPECT_TRUE(OnTop()) << "a small widget is no cover";

    later->SetActive(true);
    Frames(1);
    EXPECT_FALSE(layerCanvas->overrideSorting);
    EXPECT_TRUE(layer->covered());
    // The siblings start as Open 0, Later 1, Button 2, Effect 3. Moving the effect directly before
    // Later gives Open 0, Effect 1, Later 2, Button 3, and 1 + 1 = 2.
    EXPECT_EQ(Index(effect) + 1, Index(later)) << "drawn just below the popup that covers it";

    later->SetActive(false);
    Frames(1);
    EXPECT_TRUE(OnTop()) << "the cover closed";

    // The popup that was up at first closes and opens again: it covers the effect now.
    open->SetActive(false);
    // A frame passes while the popup is closed, so this tests a close that lasts, not one undone
    // within the same frame.
    Frames(1);
    open->SetActive(true);
    Frames(1);
    EXPECT_TRUE(layer->covered());
    EXPECT_EQ(Index(effect) + 1, Index(open));
}

TEST_F(EffectLayerTest, ANewPayoutUnderACoverDrawsOverItAndWakesOnTopNextTime) {
    effect->SetActive(true);
    // Activated after the effect, though in the same frame, which is enough to make it a cover.
    later->SetActive(true);
    Frames(1);
    ASSERT_TRUE(layer->covered());
    // Raising puts the effect back on top although the popup that covers it stays open.
    layer->Raise();  // the popup on screen pays the next payout
    Frames(1);
    EXPECT_TRUE(OnTop());

    effect->SetActive(false);
    later->SetActive(false);
    Frames(1);
    // The reverse of the order at the start of this test: now the popup comes first, so the effect
    // wakes above it.
    later->SetActive(true);
    effect->SetActive(true);
    Frames(1);
    EXPECT_TRUE(OnTop()) << "woken with the popup already up";
}

}  // namespace

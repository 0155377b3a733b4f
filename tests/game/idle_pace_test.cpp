#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/main_menu_fixture.h"
#include "host/animation/animator.h"
#include "host/engine/object.h"
#include "host/engine/scene_manager.h"
#include "host/input/input_manager.h"

namespace {

/// Every figure with an Animator named "Hero" under the object, hidden ones too.
void FindHeroes(host::GameObject* object, std::vector<host::GameObject*>& found) {
    if (object->name == "Hero" && object->GetComponent<host::Animator>()) found.push_back(object);
    for (int i = 0; i < object->transform.childCount(); ++i)
        FindHeroes(object->transform.GetChild(i), found);
}

/// The pose of a rig: every part's place, turn and scale.
std::vector<float> Pose(const host::GameObject& object) {
    const host::Transform& t = object.transform;
    std::vector<float> pose{t.localPosition.x, t.localPosition.y, t.localRotationZ, t.localScale.x,
                            t.localScale.y};
    for (int i = 0; i < t.childCount(); ++i) {
        const std::vector<float> part = Pose(*t.GetChild(i));
        pose.insert(pose.end(), part.begin(), part.end());
    }
    return pose;
}

/// The real main menu, its player about when it opened.
class IdlePaceTest : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        host::InputManager::Main().NoteInput();
    }
    /// In how many of the next frames each hero's pose changes.
    std::vector<int> PoseChanges(const std::vector<host::GameObject*>& heroes, int frames) {
        std::vector<std::vector<float>> shown;
        for (const host::GameObject* hero : heroes) shown.push_back(Pose(*hero));
        std::vector<int> changes(heroes.size(), 0);
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            for (std::size_t i = 0; i < heroes.size(); ++i) {
                std::vector<float> now = Pose(*heroes[i]);
                if (now != shown[i]) ++changes[i];
                shown[i] = std::move(now);
            }
        }
        return changes;
    }
};

// The menu's hero and the wardrobe's sway every frame while the player is about, in every
// third frame once he has left the menu alone for a few seconds, and every frame again
// from the frame after any input.
TEST_F(IdlePaceTest, HeroesOnShowSwayInStepsWhileThePlayerIsAway) {
    std::vector<host::GameObject*> heroes;
    for (int i = 0; i < host::SceneManager::GetActiveScene()->rootCount(); ++i)
        FindHeroes(host::SceneManager::GetActiveScene()->GetRoot(i), heroes);
    ASSERT_EQ(heroes.size(), 2u) << "the menu's hero and the wardrobe's";
    // Show every one of them, as their popups would.
    for (host::GameObject* hero : heroes)
        for (host::GameObject* o = hero; o; o = o->transform.parent()) o->SetActive(true);

    const std::vector<int> every(heroes.size(), 12), third(heroes.size(), 4);
    EXPECT_EQ(PoseChanges(heroes, 12), every) << "just after input";
    Seconds(3);
    EXPECT_EQ(PoseChanges(heroes, 12), third) << "left alone";

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = motion.motion.y = 300;
    host::InputManager::Main().HandleSdlEvent(motion);
    Frames(1);
    EXPECT_EQ(PoseChanges(heroes, 12), every) << "the mouse moved";
}

}  // namespace

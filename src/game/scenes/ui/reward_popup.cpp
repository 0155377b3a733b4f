#include "game/scenes/ui/reward_popup.h"

#include <utility>

#include "game/scenes/ui/ui_kit.h"
#include "host/audio/audio_clip.h"
#include "host/engine/object.h"
#include "host/ui/button.h"
#include "host/ui/fit_inside.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "level/sound_manager.h"

namespace RewardPopup {

namespace {
const host::Color kInk{0.17f, 0.18f, 0.26f, 1};  // dark on the yellow plate
}  // namespace

host::GameObject* Root(host::GameObject& canvas, const std::string& name) {
    host::GameObject* popup = UiKit::Child(canvas, name);
    popup->SetActive(false);  // shown by its owner, once wired
    popup->AddComponent<host::RectTransform>()->Stretch();
    UiKit::Backdrop(*popup);
    return popup;
}

host::GameObject* Panel(host::GameObject& popup, const std::string& title, host::Vector2 position,
                        host::Vector2 size) {
    host::GameObject* panel = UiKit::Child(popup, "Panel");
    UiKit::Place(panel, UiKit::kCentre, position, size);
    UiKit::SlicedPicture(panel, "UI/panels/panel", true);
    panel->AddComponent<host::FitInside>();  // shown whole on a narrow or portrait screen
    // These panels stand low enough already; their hints sit close under the plate.
    UiKit::TitlePlate(*panel, title, kInk, 0);
    return panel;
}

host::Button* Button(host::GameObject& parent, const std::string& name, const std::string& art,
                     host::Vector2 position, host::Vector2 size, std::function<void()> onClick) {
    host::GameObject* go = UiKit::Child(parent, name);
    UiKit::Place(go, UiKit::kCentre, position, size);
    UiKit::SlicedPicture(go, art, true);
    auto* button = go->AddComponent<host::Button>();
    button->onClick.Add([] {
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlaySound(host::AudioClip::Load("click"));
    });
    button->onClick.Add(std::move(onClick));
    return button;
}

}  // namespace RewardPopup

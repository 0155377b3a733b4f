/*
 * Adjusts the Image and Text beside each behaviour: one multiplies their opacity by a source
 * image's after every update, the other swaps in the worn skin's figure once, at start.
 */
#include "game/scenes/loading_art.h"

#include "game_state/equipment.h"
#include "host/engine/object.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

void FollowOpacity::Start() {
    host::GameObject* go = gameObject();
    if (!go) return;
    // The starting opacity is kept apart so that fades do not pile up: 0.8 under a source at 0.5
    // gives 0.4, and 0.8 again at 1.
    if (auto* image = go->GetComponent<host::Image>()) imageAlpha_ = image->color.a;
    if (auto* text = go->GetComponent<host::Text>()) textAlpha_ = text->color.a;
    LateUpdate();
}

void FollowOpacity::LateUpdate() {
    host::GameObject* go = gameObject();
    if (!go) return;
    const host::Image* from = source.get();
    const bool shown = from && (from->type != host::Image::Type::Filled || from->fillAmount > 0);
    const float alpha = shown ? from->color.a : 0;
    if (auto* image = go->GetComponent<host::Image>()) image->color.a = imageAlpha_ * alpha;
    if (auto* text = go->GetComponent<host::Text>()) text->color.a = textAlpha_ * alpha;
}

void SelectedSkinPicture::Start() {
    host::GameObject* go = gameObject();
    auto* image = go ? go->GetComponent<host::Image>() : nullptr;
    if (!image || !selectedSkin || !selectedSkin->model) return;
    // A null figure leaves the present sprite in place.
    if (auto figure = selectedSkin->model->iconCharacter()) image->sprite = std::move(figure);
}

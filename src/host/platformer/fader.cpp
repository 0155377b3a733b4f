/*
 * Fades a full-screen image by tweening its alpha, and keeps a shared list of enabled faders so
 * that Find can look one up by ID. Awake prepares the canvas and image; FadeIn, FadeOut and
 * SetAlpha all end in FadeTo, which changes the opacity and the click blocking.
 */
#include "host/platformer/fader.h"

#include <vector>

#include "host/ui/canvas.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

namespace host {

namespace {
std::vector<Ref<Fader>>& Active() {
    static std::vector<Ref<Fader>> faders;
    return faders;
}
}  // namespace

Fader* Fader::Find(int id) {
    auto& faders = Active();
    // Empty references go first because the loop below dereferences every entry; among equal IDs
    // the one enabled earliest wins.
    std::erase_if(faders, [](const Ref<Fader>& f) { return !f; });
    for (const auto& fader : faders)
        if (fader->ID == id) return fader.get();
    return nullptr;
}

void Fader::Awake() {
    GameObject* object = gameObject();
    auto* canvas = object->GetComponent<Canvas>();
    if (!canvas) canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = SortingOrder;
    canvas->overrideSorting = true;
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect) rect = object->AddComponent<RectTransform>();
    rect->Stretch();
    Image* image = object->GetComponent<Image>();
    // An image already on the object keeps its own colour, so a fader can start opaque.
    if (!image) {
        image = object->AddComponent<Image>();
        image->color = {0, 0, 0, 0};
    }
    // A fully clear image must not swallow clicks meant for what lies beneath.
    image->raycastTarget = image->color.a > 0;
    image_ = image;
}

void Fader::OnEnable() {
    auto& faders = Active();
    // Removing itself before appending keeps a single entry per fader.
    std::erase_if(faders, [this](const Ref<Fader>& f) { return !f || f.get() == this; });
    faders.emplace_back(this);
}

void Fader::OnDisable() {
    std::erase_if(Active(), [this](const Ref<Fader>& f) { return !f || f.get() == this; });
}

float Fader::Alpha() const { return image_ ? image_->color.a : 0; }

void Fader::FadeIn(float durationSeconds) { FadeTo(1, durationSeconds); }

void Fader::FadeOut(float durationSeconds) { FadeTo(0, durationSeconds); }

void Fader::FadeTo(float alpha, float durationSeconds) {
    Image* image = image_.get();
    if (!image) return;
    // A newer fade takes over: the older tween keeps running but no longer writes.
    const int generation = ++generation_;
    // Blocks clicks from the moment it starts darkening until it is clear again.
    image->raycastTarget = true;
    // The generation was raised above, so setting the opacity at once also silences a running
    // tween.
    if (durationSeconds <= 0) {
        image->color.a = alpha;
        image->raycastTarget = alpha > 0;
        return;
    }
    const float from = image->color.a;
    Ref<Image> target = image;
    // The tween runs from 0 to 1 and is mapped onto the opacity: fading from 0.5 to 1, t = 0.5
    // writes 0.75.
    Tween::Float(Ref<Object>(this), 0, 1, durationSeconds,
                 [this, target, from, alpha, generation](float t) {
                     if (generation != generation_ || !target) return;
                     target->color.a = Lerp(from, alpha, t);
                     if (t >= 1) target->raycastTarget = alpha > 0;
                 })
        .SetEase(Curve)
        .SetUnscaled(Unscaled);
}

}  // namespace host

#pragma once

#include "host/engine/object.h"
#include "host/engine/ref.h"
#include "host/engine/tween.h"

namespace host {

class Image;

/// A full-screen black picture on its own canvas above everything, faded in (to black) and
/// out (to clear). Found by ID so that a level can fade the screen it shares with the menus.
class Fader : public Behaviour {
public:
    /// The active fader of that ID, or nullptr.
    static Fader* Find(int id);

    int ID = 0;
    /// Runs on real time, so fades still play while the game is paused (timeScale 0).
    bool Unscaled = true;
    /// The canvas sorting order: above every other interface.
    int SortingOrder = 10000;
    /// The easing of every fade.
    Ease Curve = Ease::Linear;

    /// Darkens from the current opacity to full black over durationSeconds (0: at once).
    void FadeIn(float durationSeconds);
    /// Clears from the current opacity to fully transparent over durationSeconds (0: at once).
    void FadeOut(float durationSeconds);
    /// Sets the opacity at once, ending a fade in progress (a level starts black, then
    /// reveals itself with FadeOut).
    void SetAlpha(float alpha) { FadeTo(alpha, 0); }
    /// The image's current opacity, 0 (clear) to 1 (black).
    float Alpha() const;
    Image* FaderImage() const { return image_.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FadeTo(float alpha, float durationSeconds);
    Ref<Image> image_;
    int generation_ = 0;
};

}  // namespace host

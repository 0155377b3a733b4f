#pragma once

#include "host/engine/tween.h"

namespace host {

class Image;
class Text;

/// Fades the image colour's opacity from its current value; dies silently with the image.
Tween& FadeTween(Image* image, float toAlpha, float durationSeconds);
/// Counts an integer on a text label, written with thousands separators ("12,345"); dies
/// silently with the label.
Tween& CounterTween(Text* text, int from, int to, float durationSeconds);

}  // namespace host

/*
 * Builds tweens whose setters reach the widget through a Ref, looked up again on each step, so a
 * destroyed image or label is skipped.
 */
#include "host/ui/widget_tweens.h"

#include <cmath>

#include "host/engine/ref.h"
#include "host/ui/image.h"
#include "host/ui/text.h"

namespace host {

Tween& FadeTween(Image* image, float toAlpha, float durationSeconds) {
    Ref<Image> ref(image);
    return Tween::Float(Ref<Object>(image), image->color.a, toAlpha, durationSeconds,
                        [ref](float a) {
                            if (Image* i = ref.get()) i->color.a = a;
                        });
}

Tween& CounterTween(Text* text, int from, int to, float durationSeconds) {
    Ref<Text> ref(text);
    // Runs a fraction from 0 to 1 and computes in double, so to - from cannot overflow an int;
    // from 100 to 200, a fraction of 0.25 shows 125.
    return Tween::Float(Ref<Object>(text), 0, 1, durationSeconds, [ref, from, to](float f) {
        if (Text* t = ref.get())
            t->text = WithThousandsSeparators(
                std::llround(static_cast<double>(from) + (static_cast<double>(to) - from) * f));
    });
}

}  // namespace host

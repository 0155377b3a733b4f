#include "common/ui/effect_layer.h"

#include <algorithm>
#include <cmath>

#include "host/ui/canvas.h"
#include "host/ui/layout.h"
#include "host/ui/rect_transform.h"

namespace Harlune::Common::UI {
namespace {

/// Whether the sibling is up and laid out over its parent's whole rectangle: a popup or a
/// screen (objects without a rectangle of their own only hold behaviours).
bool CoversScreen(const host::GameObject& sibling) {
    const host::GameObject* parent = sibling.transform.parent();
    if (!sibling.activeSelf() || !parent || !sibling.GetComponent<host::RectTransform>())
        return false;
    const host::Rect outer = host::UiLayout::ResolveRect(*parent);
    const host::Rect r = host::UiLayout::ResolveRect(sibling);
    constexpr float kSlack = 1;  // canvas units of rounding
    return r.x <= outer.x + kSlack && r.y <= outer.y + kSlack &&
           r.x + r.width >= outer.x + outer.width - kSlack &&
           r.y + r.height >= outer.y + outer.height - kSlack;
}

}  // namespace

void EffectLayer::OnEnable() { Raise(); }

void EffectLayer::Raise() {
    upWhenRaised_.clear();
    covered_ = false;
    if (auto* layer = gameObject()->GetComponent<host::Canvas>()) {
        layer->sortingOrder = sortingOrder;
        layer->overrideSorting = true;
    }
    const host::GameObject* parent = gameObject()->transform.parent();
    if (!parent) return;
    for (int i = 0; i < parent->transform.childCount(); ++i) {
        host::GameObject* sibling = parent->transform.GetChild(i);
        if (sibling != gameObject() && CoversScreen(*sibling)) upWhenRaised_.emplace_back(sibling);
    }
}

host::GameObject* EffectLayer::OpenedSince() const {
    const host::GameObject* parent = gameObject()->transform.parent();
    if (!parent) return nullptr;
    for (int i = 0; i < parent->transform.childCount(); ++i) {
        host::GameObject* sibling = parent->transform.GetChild(i);
        if (sibling == gameObject() || !CoversScreen(*sibling)) continue;
        const bool wasUp = std::any_of(upWhenRaised_.begin(), upWhenRaised_.end(),
                                       [&](const auto& up) { return up.get() == sibling; });
        if (!wasUp) return sibling;
    }
    return nullptr;
}

void EffectLayer::LateUpdate() {
    // What was up and has closed since would cover the effect if it opened again.
    std::erase_if(upWhenRaised_, [](const auto& up) { return !up || !CoversScreen(*up); });
    host::GameObject* cover = OpenedSince();
    auto* layer = gameObject()->GetComponent<host::Canvas>();
    if (!layer) return;
    if (cover) {
        // Drawn in its parent's layer, just before the sibling that covers it.
        const int at = cover->transform.GetSiblingIndex();
        const int own = gameObject()->transform.GetSiblingIndex();
        gameObject()->transform.SetSiblingIndex(own < at ? at - 1 : at);
        layer->overrideSorting = false;
        covered_ = true;
    } else if (covered_) {
        layer->sortingOrder = sortingOrder;
        layer->overrideSorting = true;
        covered_ = false;
    }
}

}  // namespace Harlune::Common::UI

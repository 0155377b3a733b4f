#pragma once

#include <optional>
#include <string>

#include "host/engine/math.h"

namespace host {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace host

/// The small pieces the interface builders lay screens out with (1920×1080 reference).
namespace UiKit {

inline constexpr host::Vector2 kCentre{0.5f, 0.5f};
/// The dim behind a popup's panel.
inline constexpr host::Color kDim{0, 0, 0, 0.62f};

/// A new child object of parent.
host::GameObject* Child(host::GameObject& parent, const std::string& name);
/// A rectangle of size at position from one anchor point of the parent.
host::RectTransform* Place(host::GameObject* go, host::Vector2 anchor, host::Vector2 position,
                           host::Vector2 size, host::Vector2 pivot = kCentre);
/// An image of the sprite at path (none for ""); only catchesPointers takes touches.
host::Image* Picture(host::GameObject* go, const std::string& path, bool catchesPointers = false);
/// An image of panel or button art drawn sliced: the art's rounded corners and outline keep
/// their size on a rect of any shape (art without a slice border is stretched as usual).
host::Image* SlicedPicture(host::GameObject* go, const std::string& path,
                           bool catchesPointers = false);
/// A popup's dim backdrop, the first child of popup: it covers the whole screen (also what
/// lies outside the safe area the popup's panel keeps to) and takes every touch off the
/// screens below. Every popup dims through it, so no strip under a notch stays bright.
host::Image* Backdrop(host::GameObject& popup, host::Color tint = kDim);
/// A second placement for the object while the screen is upright (host::PortraitPlacement)
/// from the same anchor: a popup's own arrangement on a phone held upright, on the turned
/// 1080×1920 reference. size unset keeps the object's size.
void Upright(host::GameObject* go, host::Vector2 position,
             std::optional<host::Vector2> size = std::nullopt);
/// Landscape, the object spans its parent's width bar margin on either side, whatever the
/// screen's width; its height and place stay. Call it after Upright, whose placement keeps
/// its own size. A popup board as wide as the screen hides each menu button wholly rather
/// than leaving one half out beside it.
void SpanAcross(host::GameObject* go, float margin);
/// A popup panel's title plate ("Header" with "TxtTitle" in ink) across its top edge, its
/// centre drop units below it: a little into the panel, so that a tall panel's plate stays
/// clear of the top bar (a panel that FitInside shrinks keeps it clear too).
host::GameObject* TitlePlate(host::GameObject& panel, const std::string& title, host::Color ink,
                             float drop = 24);
/// Dresses a placed 300×84 object as a counter of the player's coins: the price-tag plate,
/// the coin and its "TxtCoin" label in ink, which it returns (the caller keeps it current).
host::Text* CoinCounter(host::GameObject& plate, host::Color ink);
/// A centred text child.
host::Text* Label(host::GameObject& parent, const std::string& name, const std::string& text,
                  float fontSize, host::Vector2 position, host::Vector2 size);

}  // namespace UiKit

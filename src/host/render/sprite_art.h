#pragma once

#include <memory>
#include <optional>

#include "host/engine/math.h"
#include "host/render/renderer.h"

namespace host {

class Sprite;

/// Where a sprite's art lies in its source, in reference pixels (origin top-left, y down):
/// an SVG document or element (see SvgRasterizer::Bounds), or a PNG's own size.
std::optional<Rect> SpriteBounds(const Sprite& sprite);

/// The sprite's size in reference pixels ({0, 0} when its art is missing).
Vector2 SpriteNativeSize(const Sprite& sprite);

/// The sprite's pixels: SVG art rasterized at exactly widthPx × heightPx, a PNG at its
/// own size (the drawing stretches it). nullptr when the art is missing.
std::shared_ptr<const PixelImage> SpritePixels(const Sprite& sprite, int widthPx, int heightPx);

}  // namespace host

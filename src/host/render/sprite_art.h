#pragma once

#include <compare>
#include <memory>
#include <optional>

#include "host/engine/math.h"
#include "host/render/renderer.h"

namespace host {

class Sprite;
struct SpriteBorder;

/// Whether art is measured at all (on at start). A run with no display turns it off: it
/// never draws, so no file of art is read (nor the library that reads them), and every
/// sprite reads as having no art to measure (no native size, no document placement).
void SetArtMeasured(bool measured);

/// Where a sprite's art lies in its source, in reference pixels (origin top-left, y down):
/// an SVG document or element (see SvgRasterizer::Bounds), or a PNG's own size.
std::optional<Rect> SpriteBounds(const Sprite& sprite);

/// The sprite's size in reference pixels ({0, 0} when its art is missing).
Vector2 SpriteNativeSize(const Sprite& sprite);

/// The sprite's pixels: SVG art rasterized at exactly widthPx × heightPx, a PNG at its
/// own size (the drawing stretches it). nullptr when the art is missing.
std::shared_ptr<const PixelImage> SpritePixels(const Sprite& sprite, int widthPx, int heightPx);

/// The border a sliced image keeps: the sprite's own when set, else the one its SVG
/// document declares (whole-document sprites only); nullopt when neither has one.
std::optional<SpriteBorder> SpriteSliceBorder(const Sprite& sprite);

/// Whole pixels in from each side of an image.
struct PixelEdges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend auto operator<=>(const PixelEdges&, const PixelEdges&) = default;
};

/// How a sliced sprite becomes one image of width × height: its art, sourceWidth ×
/// sourceHeight pixels, is cut at sourceBorder into nine pieces; the corners become
/// `border` big (copied as they are where both borders agree, as for SVG art rasterized at
/// the scale seen), the edges stretch along their side and the centre both ways.
struct SliceLayout {
    int width = 0;
    int height = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    PixelEdges border;        ///< in the composed image
    PixelEdges sourceBorder;  ///< in the art
    friend auto operator<=>(const SliceLayout&, const SliceLayout&) = default;
};

/// The layout for drawing the sprite sliced at widthPx × heightPx, its art seen at
/// `artScale` screen pixels per reference pixel on each axis: SVG art is rasterized at that
/// scale, so the corners are exact. A rect smaller than its two borders along an axis
/// takes the art at the smaller scale that fits, shrinking the corners proportionally.
/// nullopt without a border (or an all-zero one), without art, or for an empty size.
std::optional<SliceLayout> PlanSlices(const Sprite& sprite, int widthPx, int heightPx,
                                      Vector2 artScale);

/// The nine pieces of art composed as the layout says (nearest pixels: art meant for
/// slicing has edges and a centre that do not change along their stretch).
PixelImage ComposeSliced(const PixelImage& art, const SliceLayout& layout);

}  // namespace host

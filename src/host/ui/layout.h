#pragma once

#include <optional>
#include <vector>

#include "host/engine/math.h"

namespace host {

class Canvas;
class GameObject;

/// Where interface elements are on screen. Canvases lay out in reference units: the
/// 1920×1080 reference always fits a landscape screen whole (scale = the smaller of the two
/// ratios), and a wider or taller screen gets more reference units on that axis. A portrait
/// screen fits the turned reference, 1080×1920, so that its shorter side carries as many
/// units as a landscape screen's and buttons and text keep their size on a phone held
/// upright. Canvas rectangles have their origin at the lower-left corner, y up.
class UiLayout {
public:
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    /// Screen pixels per reference unit for the current Screen.
    static float ScaleFactor();
    /// Whether the current Screen is taller than it is wide.
    static bool IsPortrait();
    /// The whole screen in reference units.
    static Rect CanvasRect();
    /// The object's rectangle in reference units, through every RectTransform above it
    /// (objects without one pass their parent's rectangle on). A root canvas's own
    /// RectTransform is laid out on the whole screen.
    static Rect ResolveRect(const GameObject& object);
    /// Where the object takes pointers, in reference units: its rectangle scaled about
    /// the pivots of the objects above it as they are drawn (a popup fitted to a small
    /// screen, a zoom). Its own scale (a pressed or focused look) is left out, so pressing
    /// a button never moves its edges away from the finger.
    static Rect TouchRect(const GameObject& object);
    /// The part of the canvas the object may be seen and touched in, in reference units:
    /// the intersection of the touch rectangles of every enabled RectMask on it and above it
    /// (nullopt when there is none). An empty rectangle hides it entirely.
    static std::optional<Rect> ClipRect(const GameObject& object);
    /// A reference-unit rectangle in screen pixels, origin top-left, y down.
    static Rect ToScreenPixels(Rect canvasRect);
    /// A screen pixel (origin top-left) in reference units (origin lower-left).
    static Vector2 ScreenToCanvas(Vector2 pixel);
    /// Every active canvas that starts a drawing layer (root canvases and nested ones that
    /// override sorting), in drawing order: by sorting order, then by scene order.
    static std::vector<Canvas*> CanvasesInDrawOrder();
    /// The objects drawn by one canvas layer, in drawing order (depth-first hierarchy order,
    /// later ones on top); nested canvases that override sorting start their own layer.
    static std::vector<GameObject*> ObjectsInDrawOrder(const Canvas& canvas);
};

}  // namespace host

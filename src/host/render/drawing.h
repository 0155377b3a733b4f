#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "host/engine/math.h"
#include "host/render/renderer.h"

namespace host {

class Camera;
class GameObject;
class Sprite;
class SpriteRenderer;
class SpriteTextures;

/// The scale art is rasterized at for scaled objects. While an object's scale animates
/// (squash and stretch, a popup zooming in) its art is the one it rests at (unscaled until
/// it has been seen holding still), resampled when drawn, as long as the scale stays below
/// about 1.4 times that; larger, the art comes in quarter-octave steps. So no frame of a zoom
/// rasterizes, and the art a popup opens to is ready when it has opened. Once the scale has
/// held still for a few frames the art is rasterized at exactly the size seen, crisp and drawn
/// unscaled. The camera's zoom comes in quarter-octave steps the same way: a zoom easing in
/// or out would otherwise rasterize everything in view every frame.
class RasterScales {
public:
    /// For the object with that instance id, seen stretched by `stretch` this frame.
    /// An interface object first seen within reach of the art it will rest at (`rest`: its
    /// layout's own fit, see ScreenQuad::rest; a popup's first frame of zooming in) is drawn
    /// from that art; a world sprite first seen scaled (a backdrop stretched over the view)
    /// is rasterized at the size seen.
    Vector2 For(int instanceId, Vector2 stretch, bool interface = false, Vector2 rest = {1, 1});
    /// For the world as a whole, seen by the camera with that instance id at `artScale`
    /// screen pixels per reference pixel. Another camera (a new scene's) is a cut, not a
    /// zoom: its first frame is rasterized at its exact size, as a first frame is.
    float ForCamera(int cameraId, float artScale);
    /// True for a second after the camera's raster scale last changed (a zoom's step, the
    /// zoom come to rest): world art then comes at new sizes and may be drawn from stand-ins
    /// (see SpriteTextures::GetFor).
    bool cameraRescaling() const { return frame_ - cameraRescaledFrame_ <= 60; }
    void EndFrame();

private:
    struct Entry {
        Vector2 stretch;
        int stillFrames = 0;
        long long lastFrame = 0;
        Vector2 rest{1, 1};  ///< the stretch it last held still at
    };
    /// Counts the frames the stretch has held still; true once it has held long enough.
    bool Settled(Entry& entry, Vector2 stretch, bool isNew);

    std::unordered_map<int, Entry> entries_;
    std::optional<Entry> camera_;
    int cameraId_ = 0;
    float cameraRaster_ = 0;
    long long cameraRescaledFrame_ = -1000;
    long long frame_ = 0;
};

/// What the world and interface passes draw with (inside the render folder).
struct DrawContext {
    Renderer& renderer;
    SpriteTextures& textures;
    RasterScales& scales;
    TextureId white = 0;  ///< a 1×1 white texture for rotated solid rectangles
    /// SpriteNativeSize of each sprite drawn, asked once a frame: many objects share one
    /// sprite (a level's tiles), and the context lasts one frame, the sprites longer.
    std::unordered_map<const Sprite*, Vector2> nativeSizes{};
    Vector2 NativeSize(const Sprite& sprite);
};

/// Where something is drawn on screen: a rectangle of that size centred on a point,
/// rotated about it, possibly mirrored. Screen pixels, origin top-left, y down.
struct ScreenQuad {
    Vector2 centre;
    Vector2 size;
    float rotationDegrees = 0;  ///< counter-clockwise
    bool flipX = false;
    bool flipY = false;
    /// The scale the layout was stretched by (1 when unscaled), per axis.
    Vector2 stretch{1, 1};
    /// The part of it that stays once every animation has ended: the fits that panels
    /// shrunk to fit the screen apply (see FitInside). Art first drawn is made at this scale.
    Vector2 rest{1, 1};

    Rect Bounds() const { return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}; }
};

/// Every active, enabled SpriteRenderer of the open scenes, in drawing order.
std::vector<SpriteRenderer*> SpritesInDrawOrder();
/// Draws them as the camera sees them.
void DrawWorld(DrawContext& context, const Camera& camera);

/// Draws the sprites below a SpriteStage: world units from origin (a screen pixel), y up.
void DrawSpriteStage(DrawContext& context, const GameObject& stage, Vector2 origin,
                     float pixelsPerUnit);

/// Where an interface object is drawn: its layout rectangle through the positions,
/// rotations and scales of itself and its parents up to its canvas.
ScreenQuad InterfaceQuad(const GameObject& object);
/// Draws every canvas layer in drawing order: the Image, then the Text, of each object.
void DrawCanvases(DrawContext& context);
/// Asks for the art and text of every interface object that is hidden now (inactive, or
/// below an inactive one: a popup not opened yet) as it would first be drawn once shown,
/// drawing nothing: with SpriteTextures::SetPreparing and Renderer::PrepareText, what a
/// first opening needs is made ahead. Large art (a megabyte of pixels or more, or whose
/// texture would hold more than SpriteTextures::kMostHeldBytes) is left to be made when
/// shown, and at most `mostTexts` labels are made (those made already are kept held); true
/// when any was.
bool PrepareHiddenInterface(DrawContext& context, int mostTexts);

/// A scale rounded to steps of a quarter octave, so that art rasterized for a scaled
/// object is reused while the scale animates (1 stays exactly 1).
float QuantizedScale(float scale);
/// 0 for rotations too small to see.
float SnapRotation(float degrees);

}  // namespace host

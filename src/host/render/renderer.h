#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "host/engine/math.h"
#include "host/ui/text.h"

namespace host {

/// Pixels in memory: 8-bit RGBA with straight (not premultiplied) alpha, rows top to bottom.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y) from the top-left corner, components in 0..1.
    Color At(int x, int y) const;
};

/// A texture made by one renderer and valid until it is destroyed there; 0 is none.
using TextureId = std::uint32_t;

/// One textured quad on screen.
struct TextureDraw {
    TextureId texture = 0;
    Rect destination;  ///< screen pixels, origin top-left, y down
    Color color;       ///< multiplies the texture; alpha is the opacity
    bool flipX = false;
    bool flipY = false;
    float rotationDegrees = 0;  ///< counter-clockwise on screen, around the destination's centre
    float fillAmount = 1;       ///< 0..1: only this left part of texture and destination is drawn
    friend bool operator==(const TextureDraw&, const TextureDraw&) = default;
};

/// One text block on screen, wrapped at the box width and centred vertically in the box.
struct TextDraw {
    std::string_view text;  ///< UTF-8; "\n" breaks lines
    Rect box;               ///< screen pixels, origin top-left, y down
    float pixelSize = 16;   ///< font size in screen pixels
    Color color;
    TextAlignment alignment = TextAlignment::Center;
    float rotationDegrees = 0;  ///< counter-clockwise, around the box centre
    bool shrinkToFit = false;   ///< one line, smaller when wider than the box
    /// The text laid out in the box at pixelSize, then drawn this many times larger about the
    /// box's centre: a label zooming with its popup keeps the one image it rests at.
    Vector2 scale{1, 1};
    friend bool operator==(const TextDraw&, const TextDraw&) = default;  ///< the words too
};

/// Draws a frame of textured quads, rectangles and text into a window or an offscreen
/// image. One backend is chosen at start (render/sdl, render/null). Main thread only.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// False for backends that draw nothing; callers may then skip making pixels at all.
    virtual bool drawsPixels() const = 0;
    /// The size of the output in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    /// A texture holding the image (0 when it cannot be made, e.g. an empty image).
    virtual TextureId CreateTexture(const PixelImage& image) = 0;
    /// Frees a texture; unknown ids and 0 are ignored.
    virtual void DestroyTexture(TextureId texture) = 0;

    /// Loads the TrueType font that DrawText uses; false (and logged) when it cannot.
    virtual bool SetFont(const std::filesystem::path& file) = 0;

    /// Starts a frame by filling the whole output.
    virtual void Clear(Color color) = 0;
    virtual void DrawTexture(const TextureDraw& draw) = 0;
    /// A solid rectangle in screen pixels (origin top-left), blended by the colour's alpha.
    virtual void FillRect(Rect screenRect, Color color) = 0;
    /// Nothing is drawn without a font or for empty text.
    virtual void DrawText(const TextDraw& draw) = 0;
    /// Draws nothing: makes what DrawText would need to draw this (text not shown yet), when
    /// it may, and keeps it though unused until a walk over the text not shown (begun with
    /// BeginPreparingText) has not asked for it again. True when it was made now.
    virtual bool PrepareText(const TextDraw&, bool) { return false; }
    virtual void BeginPreparingText() {}
    /// Bytes of the text kept that way now.
    virtual long long preparedTextBytes() const { return 0; }
    /// Keeps the draws that follow inside a rectangle in screen pixels (origin top-left,
    /// rounded to whole pixels) until the next SetClip or Clear; nullopt lets them draw
    /// everywhere again. A scrolling list sets its viewport this way.
    virtual void SetClip(std::optional<Rect> screenRect) = 0;
    /// Ends the frame: lets caches drop what has not been used for a while.
    virtual void EndFrame() {}
    /// Frees the text not drawn since the last EndFrame, that kept for labels not shown yet
    /// too (a scene change: what only the old scene drew or would have drawn).
    virtual void FreeTextUnusedThisFrame() {}
    /// Bytes it holds now for textures (as stored: a row held once counts once) and for
    /// text, for reports.
    virtual long long textureBytes() const { return 0; }
    virtual long long textBytes() const { return 0; }
    /// Bytes it holds now for one texture, counted as textureBytes() counts them (0 for an
    /// unknown id): art of few colours can hold a small part of its pixels' bytes.
    virtual long long textureBytes(TextureId) const { return 0; }
    /// Bytes of the copy of the scene kept under a popup's dim (see SdlRenderer), for reports.
    virtual long long sceneCopyBytes() const { return 0; }
    /// Whether art for what is drawn is still being made (or was made this frame); told
    /// before EndFrame. Meanwhile a backend keeps no copy of the scene under a dim.
    virtual void SetArtInMaking(bool) {}
    /// Shows the frame (windows); may wait for the display's refresh when vsync is on.
    virtual void Present() = 0;
    /// Whether the last Present showed anything new (true where that is not known).
    virtual bool presentedChange() const { return true; }
    /// The next frame is drawn whole and shown even where nothing changed (a window
    /// uncovered, whose pixels the system may have lost).
    virtual void RedrawWhole() {}
    /// What has been drawn since Clear, read back; call before Present (after it, a
    /// window's back buffer is undefined). Empty on backends that draw nothing.
    virtual PixelImage ReadPixels() = 0;
};

}  // namespace host

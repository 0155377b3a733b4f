#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/engine/math.h"
#include "host/render/renderer.h"

struct SDL_Surface;

namespace host {

/// A texture's pixels kept for drawing on the CPU: premultiplied 0xAARRGGBB words.
struct SoftwareImage {
    int width = 0;
    int height = 0;
    bool opaque = true;  ///< every pixel fully opaque: rows are plain copies
    /// The rows' words. A row equal to the one above it shares its words (rowStart): sliced
    /// art's stretched middle and a gradient's runs of equal rows are held once.
    std::vector<std::uint32_t> argb;
    /// Where each row's words begin in argb.
    std::vector<std::uint32_t> rowStart;
    /// Columns [start, end) of a row that are painted: copied as they are when `solid` (every
    /// pixel fully opaque), else blended.
    struct Run {
        std::uint16_t start = 0;
        std::uint16_t end = 0;
        bool solid = false;
        friend bool operator==(const Run&, const Run&) = default;
    };
    /// Every row's runs, left to right and apart; each pixel outside them is transparent, so
    /// drawing skips it (the gaps between hills, windows and pillars of a backdrop).
    std::vector<Run> runs;
    /// Per row, its runs [runsBegin, runsEnd) in `runs` (a shared row shares them too).
    std::vector<std::uint32_t> runsBegin;
    std::vector<std::uint32_t> runsEnd;
    /// Per row, the longest run of columns [solidStart, solidEnd) where every pixel is fully
    /// opaque (empty when none): copied rather than blended, and hiding what lies beneath.
    std::vector<std::uint16_t> solidStart;
    std::vector<std::uint16_t> solidEnd;
    /// The box [paintedLeft, paintedRight) × [paintedTop, paintedBottom) outside which every
    /// pixel is transparent: rotated draws (a swung weapon) skip the empty rest.
    int paintedLeft = 0, paintedTop = 0, paintedRight = 0, paintedBottom = 0;

    /// Art of few colours (a backdrop: a gradient's rows, flat hills, clear sky) holds its
    /// distinct rows as spans of one word each instead of words (argb and rowStart empty):
    /// a small part of the bytes, drawn unscaled by filling. Other draws need Expand first.
    struct Span {
        std::uint32_t word = 0;
        std::uint16_t end = 0;  ///< one past the span's last column
        friend bool operator==(const Span&, const Span&) = default;
    };
    std::vector<Span> spans;
    /// Per row, its spans [spansBegin, spansEnd) in `spans`, left to right, covering the row.
    std::vector<std::uint32_t> spansBegin;
    std::vector<std::uint32_t> spansEnd;
    /// Images of words at least this large are held as spans where the spans take at most a
    /// quarter of the words' bytes.
    static constexpr std::size_t kSpansFromBytes = 256u << 10;

    static SoftwareImage From(const PixelImage& image,
                              std::size_t spansFromBytes = kSpansFromBytes);
    /// Whether the rows are held as spans.
    bool spanned() const { return !spansBegin.empty(); }
    /// Holds the rows as words from now on (for a scaled or turned draw).
    void Expand();
    /// No pixels at all.
    bool empty() const { return argb.empty() && spans.empty(); }
    /// The words of row y (0 at the top); not for spanned images.
    const std::uint32_t* Row(int y) const { return argb.data() + rowStart[y]; }
    /// Straight RGBA again, for SDL's own blitters (rotated or tinted draws).
    PixelImage ToStraight() const;

private:
    /// Row y's words written out (width of them).
    void ReadRow(int y, std::uint32_t* out) const;
};

/// The software renderer's common draws done directly on its 32-bit XRGB/ARGB target:
/// several times faster than SDL's generic per-pixel blitters, which matters because a
/// frame of full-screen layers must fit in a few milliseconds on one core.
namespace software_blend {

/// The part of the target a draw may change, in target pixels.
struct Clip {
    int x = 0, y = 0, width = 0, height = 0;
    /// The whole surface.
    static Clip All(const SDL_Surface* target);
    friend bool operator==(const Clip&, const Clip&) = default;
};

/// Lets the draws use the processor's wide vector instructions where it has them (the
/// default), or keeps them to the plain loops, which give the same pixels (for tests that
/// compare the two). Returns whether the processor has them.
bool SetWideVectors(bool on);
/// Whether the surface is one these functions can draw on (32-bit, 8 bits per colour,
/// red-green-blue from the high byte down).
bool Supports(const SDL_Surface* target);
/// Draws the image unscaled with its top-left at (x, y), inside the clip: only
/// the first `columns` columns of what is seen, mirrored as asked, faded by opacity 0..1.
void DrawImage(SDL_Surface* target, const Clip& clip, int x, int y, const SoftwareImage& image,
               int columns, bool flipX, bool flipY, float opacity);
/// Draws the image into a quad of any size and rotation (counter-clockwise degrees about
/// its centre, screen pixels), sampling it bilinearly: only the left `fill` part of the
/// quad as seen, mirrored as asked, multiplied by the tint (alpha: opacity). A spanned image
/// draws nothing: Expand it first.
void DrawTransformed(SDL_Surface* target, const Clip& clip, const SoftwareImage& image,
                     Vector2 centre, Vector2 size, float rotationDegrees, bool flipX, bool flipY,
                     float fill, Color tint);
/// Blends a rectangle of colour over the target (the colour's alpha is the coverage).
void FillRect(SDL_Surface* target, const Clip& clip, int x, int y, int width, int height,
              Color color);

}  // namespace software_blend
}  // namespace host

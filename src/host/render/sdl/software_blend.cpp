#include "host/render/sdl/software_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <SDL.h>

// The inner loops are plain integer arithmetic that the compiler vectorizes well.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

// Wider vector units where the processor has them, chosen once at load time; targets
// without function versions (WebAssembly) get the one plain build.
#if defined(__x86_64__) && defined(__ELF__)
#define VONK_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
// Loops too irregular for the compiler (a turned draw's gathered texels) are written out
// for 256-bit vectors and taken where the processor has them.
#define VONK_AVX2_LOOPS 1
#include <immintrin.h>
#else
#define VONK_WIDE_VECTORS
#endif

namespace host {
namespace {

/// d·(255 − a)/255 on the red-blue and green lanes at once, plus the premultiplied source.
inline std::uint32_t Over(std::uint32_t source, std::uint32_t destination) {
    const std::uint32_t inverse = 255 - (source >> 24);
    std::uint32_t rb = (destination & 0xFF00FF) * inverse + 0x800080;
    std::uint32_t g = (destination & 0x00FF00) * inverse + 0x008000;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    g = ((g + ((g >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
    return 0xFF000000 | ((source & 0xFFFFFF) + rb + g);
}

/// A premultiplied pixel scaled by a fade of 0..256.
inline std::uint32_t Fade(std::uint32_t p, std::uint32_t fade) {
    const std::uint32_t rb = (((p & 0xFF00FF) * fade) >> 8) & 0xFF00FF;
    const std::uint32_t ag = (((p >> 8) & 0xFF00FF) * fade) & 0xFF00FF00;
    return ag | rb;
}

/// Two premultiplied pixels mixed, t of 0..256 towards b.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
    const std::uint32_t rb = (((a & 0xFF00FF) * (256 - t) + (b & 0xFF00FF) * t) >> 8) & 0xFF00FF;
    const std::uint32_t ag =
        (((a >> 8) & 0xFF00FF) * (256 - t) + ((b >> 8) & 0xFF00FF) * t) & 0xFF00FF00;
    return ag | rb;
}

/// A premultiplied pixel multiplied by a tint of 0..256 per channel.
inline std::uint32_t Tint(std::uint32_t p, const std::uint32_t (&tint)[4]) {
    return ((((p >> 24) * tint[3]) >> 8) << 24) | (((((p >> 16) & 0xFF) * tint[0]) >> 8) << 16) |
           (((((p >> 8) & 0xFF) * tint[1]) >> 8) << 8) | (((p & 0xFF) * tint[2]) >> 8);
}

/// The x range [from, to) where lo <= start + x·step < hi, intersected into [from, to).
void ClipRange(float start, float step, float lo, float hi, float& from, float& to) {
    if (std::abs(step) < 1e-6f) {
        if (start < lo || start >= hi) to = from;
        return;
    }
    float a = (lo - start) / step, b = (hi - start) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}

std::uint32_t* Row(SDL_Surface* target, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * target->pitch);
}

/// The columns of an unrotated scaled draw: per column the two texels it mixes and the
/// weight of the second (apart, so that the loop below can gather several at once).
struct Columns {
    std::vector<int> a, b;
    std::vector<std::uint32_t> weight;
};

/// A source row resampled across the draw's columns.
VONK_WIDE_VECTORS void ResampleRow(const std::uint32_t* row, const int* a, const int* b,
                                   const std::uint32_t* weight, std::size_t count,
                                   std::uint32_t* out) {
    for (std::size_t i = 0; i < count; ++i) out[i] = Mix(row[a[i]], row[b[i]], weight[i]);
}

/// Two resampled rows mixed (fy of 0..256 towards the lower) and laid over the target's row:
/// plain arrays, so that the compiler blends several pixels at once.
VONK_WIDE_VECTORS void BlendRows(std::uint32_t* out, const std::uint32_t* upper,
                                 const std::uint32_t* lower, std::size_t count, std::uint32_t fy,
                                 bool opaque, bool tinted, const std::uint32_t (&tints)[4]) {
    if (tinted) {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = Over(Tint(Mix(upper[i], lower[i], fy), tints), out[i]);
    } else if (opaque) {
        // Opaque art mixes to opaque pixels, which lay over anything as themselves.
        for (std::size_t i = 0; i < count; ++i) out[i] = Mix(upper[i], lower[i], fy);
    } else {
        for (std::size_t i = 0; i < count; ++i) out[i] = Over(Mix(upper[i], lower[i], fy), out[i]);
    }
}

/// An unrotated scaled draw (squash and stretch, zooms): the columns' texels and weights
/// are worked out once for all rows, and each source row is resampled across them once
/// and kept while the next output row needs it too (bilinear filtering is separable).
void ScaledRows(SDL_Surface* target, const software_blend::Clip& clip, const SoftwareImage& image,
                Vector2 centre, Vector2 size, bool flipX, bool flipY, float seenWidth, bool tinted,
                const std::uint32_t (&tints)[4]) {
    const float left = centre.x - size.x / 2, topEdge = centre.y - size.y / 2;
    const int x0 = std::max(clip.x, static_cast<int>(std::ceil(left - 0.5f)));
    const int x1 =
        std::min(clip.x + clip.width, static_cast<int>(std::ceil(left + seenWidth - 0.5f)));
    const int y0 = std::max(clip.y, static_cast<int>(std::ceil(topEdge - 0.5f)));
    const int y1 =
        std::min(clip.y + clip.height, static_cast<int>(std::ceil(topEdge + size.y - 0.5f)));
    if (x0 >= x1 || y0 >= y1) return;
    const float texelsX = image.width / size.x, texelsY = image.height / size.y;
    const int lastColumn = image.width - 1, lastRow = image.height - 1;
    const std::size_t count = static_cast<std::size_t>(x1 - x0);
    Columns columns{std::vector<int>(count), std::vector<int>(count),
                    std::vector<std::uint32_t>(count)};
    for (int x = x0; x < x1; ++x) {
        float u = (x + 0.5f - left) * texelsX;
        if (flipX) u = image.width - u;
        u -= 0.5f;
        const int c = static_cast<int>(std::floor(u));
        const std::size_t i = static_cast<std::size_t>(x - x0);
        columns.a[i] = std::clamp(c, 0, lastColumn);
        columns.b[i] = std::clamp(c + 1, 0, lastColumn);
        columns.weight[i] = static_cast<std::uint32_t>((u - c) * 256);
    }
    // Two resampled source rows, each slot remembering which row it holds.
    std::vector<std::uint32_t> rows(2 * count);
    std::uint32_t* slot[2] = {rows.data(), rows.data() + count};
    int held[2] = {-1, -1};
    auto resampled = [&](int sourceRow, int keep) -> const std::uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (held[k] == sourceRow) return slot[k];
        const int k = held[0] == keep ? 1 : 0;
        ResampleRow(image.Row(sourceRow), columns.a.data(), columns.b.data(), columns.weight.data(),
                    count, slot[k]);
        held[k] = sourceRow;
        return slot[k];
    };
    for (int y = y0; y < y1; ++y) {
        float v = (y + 0.5f - topEdge) * texelsY;
        if (flipY) v = image.height - v;
        v -= 0.5f;
        const int r = static_cast<int>(std::floor(v));
        const std::uint32_t fy = static_cast<std::uint32_t>((v - r) * 256);
        const int upperRow = std::clamp(r, 0, lastRow), lowerRow = std::clamp(r + 1, 0, lastRow);
        const std::uint32_t* upper = resampled(upperRow, lowerRow);
        const std::uint32_t* lower = resampled(lowerRow, upperRow);
        BlendRows(Row(target, y) + x0, upper, lower, count, fy, image.opaque, tinted, tints);
    }
}

/// Columns [from, to) of a drawn row (out[i] shows column first + i of what is seen), laid
/// over the target unfaded.
inline void BlendRun(std::uint32_t* out, const std::uint32_t* source, int first, int from, int to,
                     bool flipX, int width) {
    if (flipX) {
        const std::uint32_t* seen = source + (width - 1 - first);
        for (int i = from; i < to; ++i) out[i] = Over(seen[-i], out[i]);
    } else {
        const std::uint32_t* seen = source + first;
        for (int i = from; i < to; ++i) out[i] = Over(seen[i], out[i]);
    }
}

/// The same for columns that are all fully opaque: they replace the target.
inline void CopyRun(std::uint32_t* out, const std::uint32_t* source, int first, int from, int to,
                    bool flipX, int width) {
    if (flipX) {
        const std::uint32_t* seen = source + (width - 1 - first);
        for (int i = from; i < to; ++i) out[i] = seen[-i];
    } else {
        std::memcpy(out + from, source + first + from, static_cast<std::size_t>(to - from) * 4);
    }
}

/// Columns [start, end) of a drawn row laid over the target faded (0..256).
inline void FadeRun(std::uint32_t* out, const std::uint32_t* source, int first, int count,
                    bool flipX, int width, std::uint32_t fade) {
    if (flipX) {
        const std::uint32_t* seen = source + (width - 1 - first);
        for (int i = 0; i < count; ++i) out[i] = Over(Fade(seen[-i], fade), out[i]);
    } else {
        const std::uint32_t* seen = source + first;
        for (int i = 0; i < count; ++i) out[i] = Over(Fade(seen[i], fade), out[i]);
    }
}

/// Adds the painted runs of one row of straight RGBA. A run costs more than blending a few
/// pixels, so opaque stretches shorter than kShortestCopy are blended with what they touch,
/// and blended runs less than kShortestGap apart become one (a transparent pixel blends to
/// what lies beneath it).
void AddRuns(const std::uint8_t* rgba, int width, std::vector<SoftwareImage::Run>& runs) {
    constexpr int kShortestCopy = 16;
    constexpr int kShortestGap = 8;
    // Rows that cannot be told in 16 bits are drawn whole as far as they can.
    if (width > 65535) {
        runs.push_back({0, 65535, false});
        return;
    }
    auto alpha = [rgba](int x) { return rgba[static_cast<std::size_t>(x) * 4 + 3]; };
    const std::size_t first = runs.size();
    for (int x = 0; x < width;) {
        const std::uint8_t a = alpha(x);
        int end = x + 1;
        if (a == 0) {
            while (end < width && alpha(end) == 0) ++end;
        } else if (a == 255) {
            while (end < width && alpha(end) == 255) ++end;
        } else {
            while (end < width && alpha(end) != 0 && alpha(end) != 255) ++end;
        }
        const bool solid = a == 255 && end - x >= kShortestCopy;
        if (a == 0) {
            // a gap
        } else if (runs.size() > first && !solid && !runs.back().solid &&
                   x - runs.back().end < kShortestGap) {
            runs.back().end = static_cast<std::uint16_t>(end);
        } else {
            runs.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(end), solid});
        }
        x = end;
    }
}

}  // namespace

SoftwareImage SoftwareImage::From(const PixelImage& image, std::size_t spansFromBytes) {
    SoftwareImage out;
    out.width = image.width;
    out.height = image.height;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    auto sourceRow = [&](int y) { return image.rgba.data() + rowBytes * y; };
    // Rows equal to the one above are found first, so that only the others are held.
    std::vector<bool> repeats(image.height, false);
    std::size_t distinct = 0;
    for (int y = 0; y < image.height; ++y) {
        repeats[y] = y > 0 && std::memcmp(sourceRow(y), sourceRow(y - 1), rowBytes) == 0;
        if (!repeats[y]) ++distinct;
    }
    // Spans of equal pixels in the distinct rows (equal straight pixels premultiply equal, so
    // this is at most the spans held).
    bool spanned = false;
    const std::size_t wordBytes = distinct * rowBytes;
    std::size_t count = 0;
    if (wordBytes >= spansFromBytes && image.width <= 65535) {
        for (int y = 0; y < image.height && count * sizeof(Span) * 4 <= wordBytes; ++y) {
            if (repeats[y]) continue;
            const std::uint8_t* p = sourceRow(y);
            std::uint32_t last = 0;
            std::memcpy(&last, p, 4);
            ++count;
            for (int x = 1; x < image.width; ++x) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, p + x * 4, 4);
                count += pixel != last;
                last = pixel;
            }
        }
        spanned = count * sizeof(Span) * 4 <= wordBytes;
    }
    // Spanned rows are premultiplied into this row first, then held as its spans.
    std::vector<std::uint32_t> scratch(spanned ? image.width : 0);
    if (spanned) {
        out.spans.reserve(count);
        out.spansBegin.assign(image.height, 0);
        out.spansEnd.assign(image.height, 0);
    } else {
        out.argb.resize(distinct * image.width);
        out.rowStart.assign(image.height, 0);
    }
    out.runsBegin.assign(image.height, 0);
    out.runsEnd.assign(image.height, 0);
    out.solidStart.assign(image.height, 0);
    out.solidEnd.assign(image.height, 0);
    std::uint32_t* next = out.argb.data();
    out.paintedLeft = image.width;
    out.paintedTop = image.height;
    for (int y = 0; y < image.height; ++y) {
        if (repeats[y]) {
            if (spanned) {
                out.spansBegin[y] = out.spansBegin[y - 1];
                out.spansEnd[y] = out.spansEnd[y - 1];
            } else {
                out.rowStart[y] = out.rowStart[y - 1];
            }
            out.runsBegin[y] = out.runsBegin[y - 1];
            out.runsEnd[y] = out.runsEnd[y - 1];
            out.solidStart[y] = out.solidStart[y - 1];
            out.solidEnd[y] = out.solidEnd[y - 1];
            if (out.paintedBottom == y) out.paintedBottom = y + 1;
            continue;
        }
        std::uint32_t* word = spanned ? scratch.data() : next;
        if (!spanned) out.rowStart[y] = static_cast<std::uint32_t>(next - out.argb.data());
        const std::uint8_t* p = sourceRow(y);
        int start = -1, end = 0;
        int runStart = 0, bestStart = 0, bestEnd = 0;
        for (int x = 0; x < image.width; ++x, p += 4, ++word) {
            const std::uint32_t a = p[3];
            if (a != 255) {
                out.opaque = false;
                runStart = x + 1;
            } else if (x + 1 - runStart > bestEnd - bestStart) {
                bestStart = runStart;
                bestEnd = x + 1;
            }
            if (a != 0) {
                if (start < 0) start = x;
                end = x + 1;
            }
            auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            *word = (a << 24) | (premultiply(p[0]) << 16) | (premultiply(p[1]) << 8) |
                    premultiply(p[2]);
        }
        if (spanned) {
            out.spansBegin[y] = static_cast<std::uint32_t>(out.spans.size());
            for (int x = 0; x < image.width; ++x) {
                if (x > 0 && scratch[x] == out.spans.back().word)
                    out.spans.back().end = static_cast<std::uint16_t>(x + 1);
                else
                    out.spans.push_back({scratch[x], static_cast<std::uint16_t>(x + 1)});
            }
            out.spansEnd[y] = static_cast<std::uint32_t>(out.spans.size());
        } else {
            next += image.width;
        }
        if (start >= 0) {
            out.paintedLeft = std::min(out.paintedLeft, start);
            out.paintedRight = std::max(out.paintedRight, end);
            out.paintedTop = std::min(out.paintedTop, y);
            out.paintedBottom = y + 1;
        }
        out.runsBegin[y] = static_cast<std::uint32_t>(out.runs.size());
        AddRuns(sourceRow(y), image.width, out.runs);
        out.runsEnd[y] = static_cast<std::uint32_t>(out.runs.size());
        // Columns fit 16 bits; wider art has no solid run.
        if (image.width <= 65535) {
            out.solidStart[y] = static_cast<std::uint16_t>(bestStart);
            out.solidEnd[y] = static_cast<std::uint16_t>(bestEnd);
        }
    }
    if (out.paintedRight == 0) out.paintedLeft = out.paintedTop = 0;  // nothing painted
    return out;
}

void SoftwareImage::ReadRow(int y, std::uint32_t* out) const {
    if (!spanned()) {
        std::memcpy(out, Row(y), static_cast<std::size_t>(width) * 4);
        return;
    }
    int x = 0;
    for (std::uint32_t i = spansBegin[y]; i < spansEnd[y]; ++i) {
        std::fill(out + x, out + spans[i].end, spans[i].word);
        x = spans[i].end;
    }
}

void SoftwareImage::Expand() {
    if (!spanned()) return;
    std::size_t distinct = 0;
    for (int y = 0; y < height; ++y) distinct += y == 0 || spansBegin[y] != spansBegin[y - 1];
    argb.resize(distinct * width);
    rowStart.assign(height, 0);
    std::size_t next = 0;
    for (int y = 0; y < height; ++y) {
        if (y > 0 && spansBegin[y] == spansBegin[y - 1]) {
            rowStart[y] = rowStart[y - 1];
            continue;
        }
        rowStart[y] = static_cast<std::uint32_t>(next);
        ReadRow(y, argb.data() + next);
        next += width;
    }
    spans = {};
    spansBegin = {};
    spansEnd = {};
}

PixelImage SoftwareImage::ToStraight() const {
    PixelImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* out = image.rgba.data();
    std::vector<std::uint32_t> row(width);
    for (int y = 0; y < height; ++y) {
        ReadRow(y, row.data());
        for (int x = 0; x < width; ++x) {
            const std::uint32_t word = row[x];
            const std::uint32_t a = word >> 24;
            auto straight = [a](std::uint32_t c) {
                return a ? static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)) : 0;
            };
            out[0] = straight((word >> 16) & 0xFF);
            out[1] = straight((word >> 8) & 0xFF);
            out[2] = straight(word & 0xFF);
            out[3] = static_cast<std::uint8_t>(a);
            out += 4;
        }
    }
    return image;
}

namespace {

/// The span of a spanned row that holds source column s (the row's end when none does).
[[gnu::always_inline]] inline const SoftwareImage::Span* SpanAt(const SoftwareImage& image,
                                                                int sourceRow, int s) {
    const SoftwareImage::Span* first = image.spans.data() + image.spansBegin[sourceRow];
    const SoftwareImage::Span* last = image.spans.data() + image.spansEnd[sourceRow];
    // Halved down to a few, then looked along: most rows hold only a few spans.
    for (std::ptrdiff_t count = last - first; count > 8;) {
        const std::ptrdiff_t half = count / 2;
        if (first[half].end <= s) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    while (first != last && first->end <= s) ++first;
    return first;
}

/// The source columns [s0, s1) of a spanned row written into `words` at their own columns.
[[gnu::always_inline]] inline void ReadSpans(const SoftwareImage& image, int sourceRow, int s0,
                                             int s1, std::uint32_t* words) {
    const SoftwareImage::Span* last = image.spans.data() + image.spansEnd[sourceRow];
    const SoftwareImage::Span* span = SpanAt(image, sourceRow, s0);
    for (int s = s0; span != last && s < s1; s = span->end, ++span)
        std::fill(words + s, words + std::min<int>(span->end, s1), span->word);
}

/// Columns [from, to) of the target's row `out` (target columns) showing a spanned row whose
/// column c of what is seen is source column c, or width − 1 − c mirrored; the row's image
/// starts at target column x. Solid: each span's piece is filled with its word (what copying
/// its words would give); else the words are written out and blended or faded (0..256) as
/// words are.
[[gnu::always_inline]] inline void SpanRun(std::uint32_t* out, const SoftwareImage& image,
                                           int sourceRow, int x, int from, int to, bool flipX,
                                           bool solid, std::uint32_t fade) {
    const int s0 = flipX ? image.width - (to - x) : from - x;
    const int s1 = flipX ? image.width - (from - x) : to - x;
    if (!solid || fade != 256) {
        static thread_local std::vector<std::uint32_t> words;
        if (words.size() < static_cast<std::size_t>(image.width)) words.resize(image.width);
        ReadSpans(image, sourceRow, s0, s1, words.data());
        if (fade != 256)
            FadeRun(out + from, words.data(), from - x, to - from, flipX, image.width, fade);
        else
            BlendRun(out + from, words.data(), from - x, 0, to - from, flipX, image.width);
        return;
    }
    const SoftwareImage::Span* last = image.spans.data() + image.spansEnd[sourceRow];
    const SoftwareImage::Span* span = SpanAt(image, sourceRow, s0);
    for (int s = s0; span != last && s < s1; s = span->end, ++span) {
        const int pieceEnd = std::min<int>(span->end, s1);
        // The piece in target columns.
        const int t0 = flipX ? x + image.width - pieceEnd : x + s;
        const int t1 = flipX ? x + image.width - s : x + pieceEnd;
        std::fill(out + t0, out + t1, span->word);
    }
}

/// A turned draw's row of `count` pixels from `out` on: the texel coordinates (16.16 fixed
/// point, between texel centres) of its first pixel and their step per pixel.
void TurnedRowPlain(std::uint32_t* out, int count, std::int32_t u, std::int32_t v,
                    std::int32_t stepU, std::int32_t stepV, const SoftwareImage& image, bool tinted,
                    const std::uint32_t (&tints)[4]) {
    const int lastColumn = image.width - 1, lastRow = image.height - 1;
    for (int i = 0; i < count; ++i, u += stepU, v += stepV) {
        const int x0 = std::clamp(u >> 16, 0, lastColumn),
                  x1 = std::clamp((u >> 16) + 1, 0, lastColumn);
        const int y0 = std::clamp(v >> 16, 0, lastRow), y1 = std::clamp((v >> 16) + 1, 0, lastRow);
        const std::uint32_t fx = (static_cast<std::uint32_t>(u) >> 8) & 0xFF,
                            fy = (static_cast<std::uint32_t>(v) >> 8) & 0xFF;
        const std::uint32_t* row0 = image.Row(y0);
        const std::uint32_t* row1 = image.Row(y1);
        // Most of a rotated box is empty art: nothing to blend there.
        if ((row0[x0] | row0[x1] | row1[x0] | row1[x1]) == 0) continue;
        std::uint32_t p = Mix(Mix(row0[x0], row0[x1], fx), Mix(row1[x0], row1[x1], fx), fy);
        if (tinted) p = Tint(p, tints);
        out[i] = Over(p, out[i]);
    }
}

bool wideVectors = true;

#if defined(VONK_AVX2_LOOPS)
/// Four pixels' weights (32-bit lanes of 0..255) as 16-bit lanes, each repeated for the
/// four channels of its pixel.
[[gnu::target("avx2")]] inline __m256i Spread(__m128i weights) {
    const __m128i repeat = _mm_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    return _mm256_cvtepu8_epi16(_mm_shuffle_epi8(weights, repeat));
}

/// Mix on 16-bit channel lanes: (a·(256 − t) + b·t) / 256 rounded down, as a + (b − a)·t
/// over 256, whose true value fits the lane whatever wraps on the way.
[[gnu::target("avx2")]] inline __m256i Mix16(__m256i a, __m256i b, __m256i t) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), t)),
        8);
}

/// TurnedRowPlain four pixels at a time, giving the same words: every step of Mix, Tint
/// and Over is done per channel in a 16-bit lane, where none of them overflows.
[[gnu::target("avx2")]] void TurnedRowWide(std::uint32_t* out, int count, std::int32_t u,
                                           std::int32_t v, std::int32_t stepU, std::int32_t stepV,
                                           const SoftwareImage& image, bool tinted,
                                           const std::uint32_t (&tints)[4]) {
    const __m128i lastColumn = _mm_set1_epi32(image.width - 1);
    const __m128i lastRow = _mm_set1_epi32(image.height - 1);
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi32(1);
    const __m128i low8 = _mm_set1_epi32(0xFF);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i half = _mm256_set1_epi16(0x80), full = _mm256_set1_epi16(255);
    // Channels lie blue, green, red, alpha from the low byte up.
    const auto t16 = [&tints](int c) { return static_cast<short>(tints[c]); };
    const __m256i tint =
        _mm256_setr_epi16(t16(2), t16(1), t16(0), t16(3), t16(2), t16(1), t16(0), t16(3), t16(2),
                          t16(1), t16(0), t16(3), t16(2), t16(1), t16(0), t16(3));
    const int* rowStarts = reinterpret_cast<const int*>(image.rowStart.data());
    const int* words = reinterpret_cast<const int*>(image.argb.data());
    // Stepped as the plain loop steps them, in wrapping 32-bit arithmetic.
    const auto wrapped = [](std::int32_t value, std::uint32_t times) {
        return static_cast<int>(static_cast<std::uint32_t>(value) * times);
    };
    __m128i us =
        _mm_add_epi32(_mm_set1_epi32(u),
                      _mm_setr_epi32(0, wrapped(stepU, 1), wrapped(stepU, 2), wrapped(stepU, 3)));
    __m128i vs =
        _mm_add_epi32(_mm_set1_epi32(v),
                      _mm_setr_epi32(0, wrapped(stepV, 1), wrapped(stepV, 2), wrapped(stepV, 3)));
    const __m128i stepUs = _mm_set1_epi32(wrapped(stepU, 4));
    const __m128i stepVs = _mm_set1_epi32(wrapped(stepV, 4));
    int i = 0;
    for (; i + 4 <= count; i += 4, us = _mm_add_epi32(us, stepUs), vs = _mm_add_epi32(vs, stepVs)) {
        const __m128i column = _mm_srai_epi32(us, 16), row = _mm_srai_epi32(vs, 16);
        const __m128i x0 = _mm_min_epi32(_mm_max_epi32(column, zero), lastColumn);
        const __m128i x1 =
            _mm_min_epi32(_mm_max_epi32(_mm_add_epi32(column, one), zero), lastColumn);
        const __m128i y0 = _mm_min_epi32(_mm_max_epi32(row, zero), lastRow);
        const __m128i y1 = _mm_min_epi32(_mm_max_epi32(_mm_add_epi32(row, one), zero), lastRow);
        const __m128i row0 = _mm_i32gather_epi32(rowStarts, y0, 4);
        const __m128i row1 = _mm_i32gather_epi32(rowStarts, y1, 4);
        const __m128i p00 = _mm_i32gather_epi32(words, _mm_add_epi32(row0, x0), 4);
        const __m128i p01 = _mm_i32gather_epi32(words, _mm_add_epi32(row0, x1), 4);
        const __m128i p10 = _mm_i32gather_epi32(words, _mm_add_epi32(row1, x0), 4);
        const __m128i p11 = _mm_i32gather_epi32(words, _mm_add_epi32(row1, x1), 4);
        const __m128i any = _mm_or_si128(_mm_or_si128(p00, p01), _mm_or_si128(p10, p11));
        // Most of a rotated box is empty art: nothing to blend there.
        if (_mm_testz_si128(any, any)) continue;
        const __m256i fx = Spread(_mm_and_si128(_mm_srli_epi32(us, 8), low8));
        const __m256i fy = Spread(_mm_and_si128(_mm_srli_epi32(vs, 8), low8));
        __m256i p = Mix16(Mix16(_mm256_cvtepu8_epi16(p00), _mm256_cvtepu8_epi16(p01), fx),
                          Mix16(_mm256_cvtepu8_epi16(p10), _mm256_cvtepu8_epi16(p11), fx), fy);
        if (tinted) p = _mm256_srli_epi16(_mm256_mullo_epi16(p, tint), 8);
        // Over: d·(255 − a)/255 rounded, plus the source.
        __m128i* at = reinterpret_cast<__m128i*>(out + i);
        const __m128i destination = _mm_loadu_si128(at);
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p, 0xFF), 0xFF);
        __m256i d = _mm256_add_epi16(
            _mm256_mullo_epi16(_mm256_cvtepu8_epi16(destination), _mm256_sub_epi16(full, alpha)),
            half);
        d = _mm256_srli_epi16(_mm256_add_epi16(d, _mm256_srli_epi16(d, 8)), 8);
        const __m256i sum = _mm256_add_epi16(d, p);
        __m128i blended = _mm_or_si128(
            _mm_packus_epi16(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1)),
            opaque);
        // Pixels whose texels are all empty keep what they show.
        blended = _mm_blendv_epi8(blended, destination, _mm_cmpeq_epi32(any, zero));
        _mm_storeu_si128(at, blended);
    }
    if (i < count) {
        TurnedRowPlain(out + i, count - i, _mm_cvtsi128_si32(us), _mm_cvtsi128_si32(vs), stepU,
                       stepV, image, tinted, tints);
    }
}

const bool kHasAvx2 = __builtin_cpu_supports("avx2");
#endif

void TurnedRow(std::uint32_t* out, int count, std::int32_t u, std::int32_t v, std::int32_t stepU,
               std::int32_t stepV, const SoftwareImage& image, bool tinted,
               const std::uint32_t (&tints)[4]) {
#if defined(VONK_AVX2_LOOPS)
    if (kHasAvx2 && wideVectors) {
        TurnedRowWide(out, count, u, v, stepU, stepV, image, tinted, tints);
        return;
    }
#endif
    TurnedRowPlain(out, count, u, v, stepU, stepV, image, tinted, tints);
}

}  // namespace

namespace software_blend {

Clip Clip::All(const SDL_Surface* target) { return {0, 0, target->w, target->h}; }

bool SetWideVectors(bool on) {
    wideVectors = on;
#if defined(VONK_AVX2_LOOPS)
    return kHasAvx2;
#else
    return false;
#endif
}

bool Supports(const SDL_Surface* target) {
    if (!target || !target->pixels || SDL_MUSTLOCK(target)) return false;
    const Uint32 format = target->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

VONK_WIDE_VECTORS void DrawImage(SDL_Surface* target, const Clip& clip, int x, int y,
                                 const SoftwareImage& image, int columns, bool flipX, bool flipY,
                                 float opacity) {
    const std::uint32_t fade =
        static_cast<std::uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 256));
    columns = std::min(columns, image.width);
    const int left = std::max(x, clip.x);
    const int right = std::min(x + columns, clip.x + clip.width);
    const int top = std::max(y, clip.y);
    const int bottom = std::min(y + image.height, clip.y + clip.height);
    if (fade == 0 || left >= right || top >= bottom) return;
    for (int row = top; row < bottom; ++row) {
        const int sourceRow = flipY ? image.height - 1 - (row - y) : row - y;
        std::uint32_t* out = Row(target, row);
        if (image.spanned()) {
            if (fade == 256 && image.opaque) {
                SpanRun(out, image, sourceRow, x, left, right, flipX, true, fade);
                continue;
            }
            for (std::uint32_t i = image.runsBegin[sourceRow]; i < image.runsEnd[sourceRow]; ++i) {
                const SoftwareImage::Run& run = image.runs[i];
                const int from = std::max(left, x + (flipX ? image.width - run.end : run.start));
                const int to = std::min(right, x + (flipX ? image.width - run.start : run.end));
                if (from < to) SpanRun(out, image, sourceRow, x, from, to, flipX, run.solid, fade);
            }
            continue;
        }
        const std::uint32_t* source = image.Row(sourceRow);
        if (!flipX && fade == 256 && image.opaque) {
            std::memcpy(out + left, source + (left - x),
                        static_cast<std::size_t>(right - left) * 4);
            continue;
        }
        // The row's runs as seen (mirrored when flipped), inside what is drawn: opaque ones
        // copied, the rest blended, the transparent columns between them left alone.
        for (std::uint32_t i = image.runsBegin[sourceRow]; i < image.runsEnd[sourceRow]; ++i) {
            const SoftwareImage::Run& run = image.runs[i];
            const int from = std::max(left, x + (flipX ? image.width - run.end : run.start));
            const int to = std::min(right, x + (flipX ? image.width - run.start : run.end));
            if (from >= to) continue;
            const int first = from - x;  // column of what is seen
            if (fade != 256)
                FadeRun(out + from, source, first, to - from, flipX, image.width, fade);
            else if (run.solid)
                CopyRun(out + from, source, first, 0, to - from, flipX, image.width);
            else
                BlendRun(out + from, source, first, 0, to - from, flipX, image.width);
        }
    }
}

VONK_WIDE_VECTORS void DrawTransformed(SDL_Surface* target, const Clip& clip,
                                       const SoftwareImage& image, Vector2 centre, Vector2 size,
                                       float rotationDegrees, bool flipX, bool flipY, float fill,
                                       Color tint) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (size.x <= 0 || size.y <= 0 || fill <= 0 || tint.a <= 0 || image.argb.empty()) return;
    auto weight = [](float c) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 256));
    };
    const std::uint32_t a = weight(tint.a);
    const std::uint32_t tints[4] = {weight(tint.r) * a >> 8, weight(tint.g) * a >> 8,
                                    weight(tint.b) * a >> 8, a};
    const bool tinted = tints[0] != 256 || tints[1] != 256 || tints[2] != 256 || tints[3] != 256;

    const float radians = rotationDegrees * 3.14159265358979f / 180;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // The screen's bounding box of the rotated quad.
    const float halfW = (std::abs(cs) * size.x + std::abs(sn) * size.y) / 2;
    const float halfH = (std::abs(sn) * size.x + std::abs(cs) * size.y) / 2;
    const int top = std::max(clip.y, static_cast<int>(std::floor(centre.y - halfH)));
    const int bottom =
        std::min(clip.y + clip.height, static_cast<int>(std::ceil(centre.y + halfH)));
    // Rows are stepped from the quad's own left edge whatever the clip, so that a clipped
    // redraw samples exactly what a whole one does.
    const int boxLeft = static_cast<int>(std::floor(centre.x - halfW));
    const int boxRight = static_cast<int>(std::ceil(centre.x + halfW));
    const int clipFirst = std::max(0, clip.x - boxLeft);
    const int clipLast = std::min(boxRight, clip.x + clip.width) - boxLeft;
    const float texelsX = image.width / size.x, texelsY = image.height / size.y;
    const float seenWidth = size.x * fill;

    if (rotationDegrees == 0) {
        ScaledRows(target, clip, image, centre, size, flipX, flipY, seenWidth, tinted, tints);
        return;
    }
    if (image.paintedRight <= image.paintedLeft) return;  // nothing painted
    // The painted box in quad coordinates, widened by the reach of the bilinear taps.
    auto quadRange = [](int lo, int hi, int extent, bool flip, float perPixel, float& from,
                        float& to) {
        const float low = flip ? static_cast<float>(extent - hi) : static_cast<float>(lo);
        const float high = flip ? static_cast<float>(extent - lo) : static_cast<float>(hi);
        from = (low - 1) / perPixel;
        to = (high + 1) / perPixel;
    };
    float paintedX0, paintedX1, paintedY0, paintedY1;
    quadRange(image.paintedLeft, image.paintedRight, image.width, flipX, texelsX, paintedX0,
              paintedX1);
    quadRange(image.paintedTop, image.paintedBottom, image.height, flipY, texelsY, paintedY0,
              paintedY1);
    for (int y = top; y < bottom; ++y) {
        // Quad coordinates (origin top-left, unrotated) of this row's pixel centres:
        // q = R(−θ)·(p − centre) + size/2, linear in x.
        const float dy = y + 0.5f - centre.y;
        const float qx0 = (boxLeft + 0.5f - centre.x) * cs - dy * sn + size.x / 2;
        const float qy0 = (boxLeft + 0.5f - centre.x) * sn + dy * cs + size.y / 2;
        float from = 0, to = static_cast<float>(boxRight - boxLeft);
        ClipRange(qx0, cs, std::max(0.0f, paintedX0), std::min(seenWidth, paintedX1), from, to);
        ClipRange(qy0, sn, std::max(0.0f, paintedY0), std::min(size.y, paintedY1), from, to);
        const int first = std::max(clipFirst, static_cast<int>(std::ceil(from - 1e-4f))),
                  last = std::min(clipLast, static_cast<int>(std::ceil(to - 1e-4f)));
        if (first >= last) continue;
        // Texel coordinates in 16.16 fixed point, stepping along the row; samples sit
        // between texel centres (hence the half texel) and clamp to the image's edge.
        // Stepped from the row's box edge whatever part is drawn, so that skipping the empty
        // margins cannot move a sample by a rounding step.
        float u0 = qx0 * texelsX, v0 = qy0 * texelsY;
        float du = cs * texelsX, dv = sn * texelsY;
        if (flipX) u0 = image.width - u0, du = -du;
        if (flipY) v0 = image.height - v0, dv = -dv;
        const std::int32_t stepU = static_cast<std::int32_t>(du * 65536),
                           stepV = static_cast<std::int32_t>(dv * 65536);
        std::int32_t u = static_cast<std::int32_t>((u0 - 0.5f) * 65536) + first * stepU,
                     v = static_cast<std::int32_t>((v0 - 0.5f) * 65536) + first * stepV;
        TurnedRow(Row(target, y) + boxLeft + first, last - first, u, v, stepU, stepV, image, tinted,
                  tints);
    }
}

VONK_WIDE_VECTORS void FillRect(SDL_Surface* target, const Clip& clip, int x, int y, int width,
                                int height, Color color) {
    const std::uint32_t a =
        static_cast<std::uint32_t>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255));
    const int left = std::max(x, clip.x);
    const int right = std::min(x + width, clip.x + clip.width);
    const int top = std::max(y, clip.y);
    const int bottom = std::min(y + height, clip.y + clip.height);
    if (a == 0 || left >= right || top >= bottom) return;
    auto premultiplied = [a](float c) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)) * a / 255;
    };
    const std::uint32_t source = (a << 24) | (premultiplied(color.r) << 16) |
                                 (premultiplied(color.g) << 8) | premultiplied(color.b);
    for (int row = top; row < bottom; ++row) {
        std::uint32_t* out = Row(target, row);
        if (a == 255) {
            std::fill(out + left, out + right, source);
            continue;
        }
        for (int i = left; i < right; ++i) out[i] = Over(source, out[i]);
    }
}

}  // namespace software_blend
}  // namespace host

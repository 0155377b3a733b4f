/*
 * Renders labels into white textures with SDL_ttf and copies them tinted to the renderer. Drawing,
 * measuring and preparing share one path: the font size and position are settled first, then the
 * texture is looked up or made, so a measured rectangle is where a draw would land. A frame
 * counter stamps textures and fitted sizes as they are used, and the end of each frame frees by
 * that stamp before advancing it. A font has to be set first; until then the shared path yields
 * nothing.
 */
#include "host/render/sdl/sdl_text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "host/engine/log.h"
#include "host/platform/shared_library.h"

namespace host {
namespace {

// About three seconds at 60 frames a second: long enough for a label that blinks, short
// enough that a counting number does not pile up textures.
constexpr long long kUnusedFramesKept = 180;

// One list gives both the struct's members and their binding. TTF_GetError is absent because
// SDL_ttf defines it as a macro for SDL_GetError.
#define VONK_TTF_API(X)        \
    X(TTF_Init)                \
    X(TTF_Quit)                \
    X(TTF_OpenFont)            \
    X(TTF_CloseFont)           \
    X(TTF_SizeUTF8)            \
    X(TTF_SetFontWrappedAlign) \
    X(TTF_RenderUTF8_Blended_Wrapped)

/// SDL_ttf, opened when a display first sets a font.
struct TtfLibrary {
    VONK_TTF_API(VONK_API_MEMBER)
};

// The static keeps a failure too: the library is tried once, the error logged once, and later
// calls return nullptr. Only SetFont checks for that, as the other users run with a font open or
// ttfStarted_ set.
const TtfLibrary* Ttf() {
    static const TtfLibrary* const opened = [] {
        std::string problem;
        const TtfLibrary* ttf =
            BoundApi<TtfLibrary>("libSDL2_ttf-2.0.so.0", problem, VONK_API_BIND_ALL(VONK_TTF_API));
        if (!ttf) Log::Error("text: SDL_ttf cannot be opened: " + problem);
        return ttf;
    }();
    return opened;
}

// Center leaves the switch for the last return, which also catches a value outside the enum.
int WrapAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlText::~SdlText() {
    // Fonts must be closed before TTF_Quit. The textures are destroyed here as well, so the
    // renderer must still exist: SDL_DestroyRenderer frees its textures with it.
    Forget();
    if (ttfStarted_) Ttf()->TTF_Quit();
}

// Drops whatever depends on the font file. Neither cache key names the font, so entries left
// behind would be served for the next one.
void SdlText::Forget() {
    for (auto& [key, entry] : cache_) SDL_DestroyTexture(entry.texture);
    cache_.clear();
    bytes_ = 0;
    fits_.clear();
    for (auto& [size, font] : fonts_) Ttf()->TTF_CloseFont(font);
    fonts_.clear();
}

bool SdlText::SetFont(const std::filesystem::path& file) {
    if (!ttfStarted_) {
        if (!Ttf()) return false;
        if (Ttf()->TTF_Init() != 0) {
            Log::Error(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
            return false;
        }
        ttfStarted_ = true;
    }
    Forget();
    // Stays empty if the probe fails, which makes Place return nullptr instead of using a font
    // that is gone.
    file_.clear();
    // Open once now so that a missing or broken file is reported at start, not per label.
    TTF_Font* probe = Ttf()->TTF_OpenFont(file.string().c_str(), 16);
    if (!probe) {
        Log::Error("text: cannot open font " + file.string() + ": " + TTF_GetError());
        return false;
    }
    fonts_[16] = probe;
    file_ = file;
    return true;
}

// A size that fails to open is stored as nullptr, so it is logged once and not retried until
// Forget.
TTF_Font* SdlText::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = Ttf()->TTF_OpenFont(file_.string().c_str(), pixelSize);
    if (!font) Log::Error("text: cannot open font " + file_.string() + ": " + TTF_GetError());
    fonts_[pixelSize] = font;
    return font;
}

int SdlText::FittingSize(std::string_view text, int pixelSize, float width) {
    // A shrinking label is measured once, not at every frame it stays the same.
    FitKey key{std::string(text), pixelSize, width};
    if (auto it = fits_.find(key); it != fits_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second.size;
    }
    const int size = MeasureFittingSize(text, pixelSize, width);
    fits_.emplace(std::move(key), Fit{size, frame_});
    return size;
}

int SdlText::MeasureFittingSize(std::string_view text, int pixelSize, float width) {
    auto widest = [&](int size) {
        TTF_Font* font = Font(size);
        int most = 0;
        for (std::size_t from = 0; font && from <= text.size();) {
            // For "ab\ncd" the lines are [0, 2) and [3, 5); then from is 6, past the size of 5,
            // and the loop ends.
            const std::size_t end = std::min(text.find('\n', from), text.size());
            const std::string line(text.substr(from, end - from));
            int w = 0, h = 0;
            if (Ttf()->TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) most = std::max(most, w);
            from = end + 1;
        }
        return most;
    };
    // Widths grow about in step with the size: one estimate, then a step down at a time
    // for the rounding of glyph advances.
    const int full = widest(pixelSize);
    // A width of 0 means that no font opened or nothing could be measured, and the size is left
    // alone.
    if (full <= width || full <= 0) return pixelSize;
    // At size 40 a text 300 wide in a box of 200 starts from 40 · 200 / 300 = 26 and only goes
    // down from there. Size 1 is accepted even if it is still too wide.
    int size = std::max(1, static_cast<int>(pixelSize * width / full));
    while (size > 1 && widest(size) > width) --size;
    return size;
}

// Returns nullptr without caching the failure, so the next call tries again. Held compares with
// walk_ − 1, which is −1 before any walk; a text made by drawing therefore starts at −2, not held.
const SdlText::Entry* SdlText::Find(const TextDraw& draw, int pixelSize, int wrapWidth) {
    Key key{std::string(draw.text), pixelSize, wrapWidth, static_cast<int>(draw.alignment)};
    if (auto it = cache_.find(key); it != cache_.end()) {
        if (preparing_)
            it->second.heldWalk = walk_;
        else
            it->second.lastUsedFrame = frame_;
        return &it->second;
    }
    if (!mayMake_) return nullptr;
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    // The alignment is state of the font, which labels of the same size share, so it is set before
    // each rendering.
    Ttf()->TTF_SetFontWrappedAlign(font, WrapAlign(draw.alignment));
    // White lets the colour modulation give any tint. The key's string supplies the terminating
    // null that a string_view lacks, so the key is moved only afterwards.
    SDL_Surface* surface = Ttf()->TTF_RenderUTF8_Blended_Wrapped(
        font, std::get<0>(key).c_str(), {255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
    if (!surface) return nullptr;
    ++imagesMade_;
    // Text made ahead is not drawn this frame: it does not count as this frame's.
    Entry entry{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h,
                preparing_ ? frame_ - 1 : frame_, preparing_ ? walk_ : -2};
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    bytes_ += 4ll * entry.width * entry.height;
    // Map nodes do not move, so the pointer holds until this entry is erased.
    return &cache_.emplace(std::move(key), entry).first->second;
}

const SdlText::Entry* SdlText::Place(const TextDraw& draw, Rect& destination) {
    if (file_.empty() || draw.text.empty() || draw.color.a <= 0) return nullptr;
    int pixelSize = std::clamp(static_cast<int>(std::lround(draw.pixelSize)), 1, 1000);
    int wrapWidth = std::max(0, static_cast<int>(std::lround(draw.box.width)));
    if (draw.shrinkToFit) {
        wrapWidth = 0;  // only the text's own line breaks
        pixelSize = FittingSize(draw.text, pixelSize, draw.box.width);
    }
    const Entry* entry = Find(draw, pixelSize, wrapWidth);
    if (!entry) return nullptr;
    // With a box at 100, 200 wide, and an image 120 wide, x is 140 centred and 180 right-aligned.
    // A wider image hangs over the box.
    float x = draw.box.x;
    if (draw.alignment == TextAlignment::Center) x += (draw.box.width - entry->width) / 2;
    if (draw.alignment == TextAlignment::Right) x += draw.box.width - entry->width;
    const float y = draw.box.y + (draw.box.height - entry->height) / 2;
    if (draw.scale.x != 1 || draw.scale.y != 1) {
        // Resampled about the box's centre: no rounding to whole pixels while it moves.
        const float cx = draw.box.x + draw.box.width / 2, cy = draw.box.y + draw.box.height / 2;
        // Continuing with x = 140 and a box centre of 200, a scale of 0.5 gives 170 and a width of
        // 60, still centred. The texture keeps its unscaled size, so scaling makes no new one.
        destination = {cx + (x - cx) * draw.scale.x, cy + (y - cy) * draw.scale.y,
                       entry->width * draw.scale.x, entry->height * draw.scale.y};
        return entry;
    }
    // Whole pixels keep glyphs sharp: a copy at the texture's own size is a plain blit.
    destination = {std::round(x), std::round(y), static_cast<float>(entry->width),
                   static_cast<float>(entry->height)};
    return entry;
}

// Not a pure query: it can render the texture, and it marks it as used this frame.
std::optional<Rect> SdlText::Measure(const TextDraw& draw) {
    Rect destination;
    if (!Place(draw, destination)) return std::nullopt;
    return destination;
}

bool SdlText::Prepare(const TextDraw& draw, bool mayMake) {
    const long long made = imagesMade_;
    // Both flags reach Find through the members and must be reset, or the next Draw would count as
    // preparation.
    preparing_ = true;
    mayMake_ = mayMake;
    Rect placed;
    Place(draw, placed);
    preparing_ = false;
    mayMake_ = true;
    return imagesMade_ != made;
}

long long SdlText::heldBytes() const {
    long long bytes = 0;
    for (const auto& [key, entry] : cache_)
        if (Held(entry)) bytes += 4ll * entry.width * entry.height;
    return bytes;
}

void SdlText::Draw(const TextDraw& draw) {
    Rect placed;
    const Entry* entry = Place(draw, placed);
    if (!entry) return;
    const SDL_FRect dst{placed.x, placed.y, placed.width, placed.height};
    auto byte = [](float c) {
        return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
    };
    // Set at each draw, because labels of different colours can share the texture.
    SDL_SetTextureColorMod(entry->texture, byte(draw.color.r), byte(draw.color.g),
                           byte(draw.color.b));
    SDL_SetTextureAlphaMod(entry->texture, byte(draw.color.a));
    if (draw.rotationDegrees == 0) {
        SDL_RenderCopyF(renderer_, entry->texture, nullptr, &dst);
        return;
    }
    // SDL takes the pivot relative to the destination's corner; this one is the box's centre, not
    // the image's.
    const SDL_FPoint centre{draw.box.x + draw.box.width / 2 - dst.x,
                            draw.box.y + draw.box.height / 2 - dst.y};
    // SDL turns clockwise for positive angles, so the minus makes positive degrees turn
    // counterclockwise.
    SDL_RenderCopyExF(renderer_, entry->texture, nullptr, &dst, -draw.rotationDegrees, &centre,
                      SDL_FLIP_NONE);
}

// Has to run before EndFrame: once frame_ advances, no text carries its number and the whole cache
// would go.
void SdlText::FreeUnusedThisFrame() {
    std::erase_if(cache_, [&](auto& item) {
        if (item.second.lastUsedFrame == frame_) return false;
        SDL_DestroyTexture(item.second.texture);
        bytes_ -= 4ll * item.second.width * item.second.height;
        return true;
    });
}

// At frame 1000 the age limit is 821: a text last used in 821 stays, one from 820 goes unless
// held.
void SdlText::EndFrame() {
    // Over the budget, texts are freed from the least recently used on, down to this frame's.
    long long keptFrom = frame_ + 1 - kUnusedFramesKept;
    if (bytes_ > budgetBytes_) {
        // Text held for a label not shown yet stays, and is not counted against the others.
        std::vector<std::pair<long long, long long>> uses;  // (last used, bytes), oldest first
        long long left = 0;
        for (const auto& [key, entry] : cache_) {
            if (Held(entry)) continue;
            uses.emplace_back(entry.lastUsedFrame, 4ll * entry.width * entry.height);
            left += uses.back().second;
        }
        std::sort(uses.begin(), uses.end());
        for (const auto& [used, bytes] : uses) {
            if (left <= budgetBytes_ || used >= frame_) break;
            // The limit is a frame, not a single text, so unheld texts last used in the same frame
            // go together, even if fewer would have met the budget.
            keptFrom = std::max(keptFrom, used + 1);
            left -= bytes;
        }
    }
    std::erase_if(cache_, [&](auto& item) {
        if (item.second.lastUsedFrame >= keptFrom || Held(item.second)) return false;
        SDL_DestroyTexture(item.second.texture);
        bytes_ -= 4ll * item.second.width * item.second.height;
        return true;
    });
    std::erase_if(fits_, [this](const auto& item) {
        return frame_ - item.second.lastUsedFrame > kUnusedFramesKept;
    });
    // Advanced last, since the checks above compare with the frame that is ending.
    ++frame_;
}

}  // namespace host

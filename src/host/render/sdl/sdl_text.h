#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "host/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
// SDL_ttf's own declaration, repeated to keep its header out of this one.
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier)

namespace host {

/// Text for the SDL backend: one SDL_ttf font per pixel size, and one white texture per
/// (text, size, wrap width, alignment) tinted when drawn, so a label that stays the same
/// costs one copy a frame. Textures unused for a few seconds are freed, and sooner, least
/// recently used first, while they hold more than the budget: a popup zooming in draws each of
/// its labels at a new size every frame.
class SdlText {
public:
    /// A screen's labels several times over at 2400×1080, and a pulsing label's every size.
    static constexpr long long kDefaultBudgetBytes = 2ll << 20;

    explicit SdlText(SDL_Renderer* renderer);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool SetFont(const std::filesystem::path& file);
    void Draw(const TextDraw& draw);
    /// Makes the text's image as Draw would (when it may, else only one made already),
    /// drawing nothing, and holds it though unused and over the budget until a walk over the
    /// labels not shown (see BeginPreparing) has not asked for it; true when it was made now.
    bool Prepare(const TextDraw& draw, bool mayMake);
    /// A walk over the labels not shown yet begins: what the last one did not ask for goes.
    void BeginPreparing() { ++walk_; }
    /// Bytes of the text held that way now.
    long long heldBytes() const;
    /// Where Draw puts the text's pixels before any rotation (screen pixels); nothing when
    /// it would draw nothing.
    std::optional<Rect> Measure(const TextDraw& draw);
    void EndFrame();
    /// Frees every text not drawn since the last EndFrame, held ones too.
    void FreeUnusedThisFrame();
    /// Images of text made so far (cache misses).
    long long imagesMade() const { return imagesMade_; }
    /// Bytes of the text textures held (4 a pixel).
    long long bytes() const { return bytes_; }
    /// The texts drawn in the last frame are kept even over the budget.
    void SetBudgetBytes(long long budget) { budgetBytes_ = budget; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long long lastUsedFrame = 0;
        long long heldWalk = -2;  ///< the last walk that asked for it (see Prepare)
    };
    using Key = std::tuple<std::string, int, int, int>;  // text, pixel size, wrap width, alignment

    TTF_Font* Font(int pixelSize);
    /// The largest size up to pixelSize at which the text's widest line fits the width
    /// (measured once while it is in use).
    int FittingSize(std::string_view text, int pixelSize, float width);
    int MeasureFittingSize(std::string_view text, int pixelSize, float width);
    const Entry* Find(const TextDraw& draw, int pixelSize, int wrapWidth);
    /// The cached text and where it goes, or nullptr.
    const Entry* Place(const TextDraw& draw, Rect& destination);
    void Forget();
    bool Held(const Entry& entry) const { return entry.heldWalk >= walk_ - 1; }

    SDL_Renderer* renderer_;
    std::filesystem::path file_;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> cache_;
    struct Fit {
        int size = 0;
        long long lastUsedFrame = 0;
    };
    using FitKey = std::tuple<std::string, int, float>;  // text, pixel size, box width
    std::map<FitKey, Fit> fits_;
    long long frame_ = 0;
    long long imagesMade_ = 0;
    long long bytes_ = 0;
    long long budgetBytes_ = kDefaultBudgetBytes;
    long long walk_ = 0;  ///< walks over the labels not shown begun
    bool preparing_ = false;
    bool mayMake_ = true;
    bool ttfStarted_ = false;
};

}  // namespace host

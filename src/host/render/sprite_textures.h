#pragma once

#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/render/renderer.h"
#include "host/render/sprite_art.h"

namespace host {

class Sprite;

/// A sprite's pixels as one renderer's texture.
struct SpriteTexture {
    TextureId id = 0;  ///< 0 when the art is missing or the renderer draws nothing
    int width = 0;     ///< texture pixels
    int height = 0;
    /// What the renderer holds for it (Renderer::textureBytes): art of few colours (a
    /// panel's flat middle, a gradient) holds a small part of its pixels' bytes.
    long long heldBytes = 0;
};

/// The textures one renderer draws sprites with, made on first use at the size they are
/// seen at (crisp vector art at any screen size) and kept per (file, element, size), sliced
/// ones per (file, element, slice layout).
/// Textures unused for about ten seconds are freed, and sooner, least recently used first,
/// while they hold more pixels than the budget; a large one (a backdrop) as soon as its art
/// is drawn at another size. Must not outlive its renderer.
class SpriteTextures {
public:
    /// Enough for a screen of art at 2400×1080 and some to spare; zooms and scene changes
    /// leave art of sizes no longer seen, which must not pile up.
    static constexpr long long kDefaultBudgetBytes = 48ll << 20;

    explicit SpriteTextures(Renderer& renderer) : renderer_(renderer) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    /// The texture for the sprite at widthPx × heightPx screen pixels (PNG art keeps its
    /// own size and is stretched when drawn).
    SpriteTexture Get(const Sprite& sprite, int widthPx, int heightPx);
    /// As Get, for the sprite that `owner` (an instance id) draws: when its art at this size
    /// is not made yet but the art the owner drew last is (the same picture at the size of
    /// a zoom's last step, or before its scale settled), that one is given, to be stretched
    /// over the new size, and the new size is made soon (see ResolveSoon). A zoom or a scale
    /// coming to rest then never stalls a frame on art; only art never drawn before does.
    SpriteTexture GetFor(int owner, const Sprite& sprite, int widthPx, int heightPx);
    /// The texture of the sprite drawn sliced: its art composed as the layout says (see
    /// PlanSlices), layout.width × layout.height pixels.
    SpriteTexture GetSliced(const Sprite& sprite, const SliceLayout& layout);
    /// While deferring, a texture not made yet is noted and none is given (id 0), so that a
    /// drawing pass can learn all the art a frame needs before any of it is rasterized.
    void SetDeferring(bool deferring) { deferring_ = deferring; }
    bool deferring() const { return deferring_; }
    /// While postponing, a texture not made yet is noted to be made soon (see ResolveSoon:
    /// about a megabyte a frame, after drawing) and none is given: art seen too small to make
    /// out (a popup's first frames of zooming in from nothing) shows a frame or two later.
    void SetPostponing(bool postponing) { postponing_ = postponing; }
    /// Makes the noted textures, SVG art on up to `threads` threads: all of them, or when
    /// `mostBytes` is given about that many bytes of them, each image counted
    /// `imageCostBytes` more than its pixels (at least one; a single SVG image larger than
    /// that is drawn that many bytes of rows a call, noted until whole), the rest staying
    /// noted. True when there was anything to make.
    bool ResolvePending(int threads, std::optional<long long> mostBytes = std::nullopt,
                        long long imageCostBytes = 0);
    /// Whether noted textures are still waiting to be made.
    bool hasPending() const { return !pending_.empty(); }
    /// Forgets the noted textures not made (a later frame that draws them notes them again).
    void ForgetPending() { pending_.clear(); }
    /// While preparing (a walk over what is not shown yet: popups not opened), the textures
    /// asked for are the art of something hidden: asking does not count as drawing, and each
    /// texture found or made meanwhile is held, kept though unused and over the budget and
    /// though its art is drawn at another size too, so that it is there when first shown.
    /// However many frames pass between walks, it stays held until a walk has not asked for it
    /// (its popup was opened, or is gone), and is let go as the walk after that begins. A
    /// texture made that way that holds more than kMostHeldBytes is let go at once and not
    /// made ahead again (it is made when shown).
    void SetPreparing(bool preparing);
    static constexpr long long kMostHeldBytes = 1ll << 20;
    /// Bytes the renderer holds for the textures held that way now.
    long long heldBytes() const;
    /// Makes about `mostBytes` (at least one) of the art that the last frame drew stand-ins
    /// for; the rest is forgotten, and noted again by the next frame that still wants it.
    /// Once a frame, after drawing. True when anything was made.
    bool ResolveSoon(int threads, long long mostBytes);
    /// Once a frame, after drawing.
    void EndFrame();
    /// Frees every texture not asked for since the last EndFrame (a scene change: what only
    /// the old scene drew).
    void FreeUnusedThisFrame();
    /// Textures held now.
    int count() const { return static_cast<int>(textures_.size()); }
    /// Their pixels, 4 bytes each.
    long long bytes() const { return bytes_; }
    /// Textures used in the last frame are kept even over the budget.
    void SetBudgetBytes(long long budget) { budgetBytes_ = budget; }

private:
    struct Key {
        std::string file;
        std::string elementId;
        int width = 0;  ///< of the art asked for: a plain texture's, a sliced one's source
        int height = 0;
        std::optional<SliceLayout> slices;
        // Spelled out: older standard libraries cannot default <=> over strings and
        // optionals.
        friend bool operator<(const Key& a, const Key& b) {
            return std::tie(a.file, a.elementId, a.width, a.height, a.slices) <
                   std::tie(b.file, b.elementId, b.width, b.height, b.slices);
        }
    };
    struct Entry {
        SpriteTexture texture;
        long long lastUsedFrame = 0;
        long long heldWalk = -2;  ///< the last walk that asked for it (see SetPreparing)
    };
    bool Held(const Entry& entry) const { return entry.heldWalk >= walk_ - 1; }

    SpriteTexture Find(Key key, const Sprite& sprite);
    void Make(const Key& key, const Sprite& sprite);
    void Keep(const Key& key, const std::shared_ptr<const PixelImage>& art);
    void Free(const Entry& entry);
    /// Frees the large textures of these (file, element) pairs that this frame has not drawn:
    /// the art is being drawn at another size.
    void FreeOtherSizes(const std::set<std::pair<std::string, std::string>>& art);

    /// The art an owner drew last, at the size it drew it.
    struct Drawn {
        std::string file;
        std::string elementId;
        int width = 0;
        int height = 0;
        long long frame = 0;
    };
    using Noted = std::map<Key, std::shared_ptr<const Sprite>>;

    /// Makes the chosen textures, SVG art in batches on up to `threads` threads.
    void MakeAll(const std::vector<Noted::iterator>& chosen, int threads);

    Renderer& renderer_;
    std::map<Key, Entry> textures_;
    Noted pending_;
    Noted soon_;
    std::unordered_map<int, Drawn> drawn_;
    std::set<Key> tooLargeToHold_;  ///< art made ahead once and found to hold too much
    std::set<Key> needsLibraries_;  ///< art not made ahead: it would open the drawing libraries
    bool deferring_ = false;
    bool postponing_ = false;
    bool preparing_ = false;
    long long walk_ = 0;  ///< walks begun
    long long frame_ = 0;
    long long bytes_ = 0;
    long long budgetBytes_ = kDefaultBudgetBytes;
};

}  // namespace host

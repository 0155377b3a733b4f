#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/render/renderer.h"
#include "host/render/sdl/sdl_text.h"
#include "host/render/sdl/software_blend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace host {

/// The SDL_Renderer backend: a window's renderer (hardware accelerated when the system
/// has one, software otherwise) or a software renderer over an offscreen image.
class SdlRenderer final : public Renderer {
public:
    /// Draws into the window, with vsync when the driver offers it: hardware accelerated
    /// unless preferSoftware, then SDL's own software renderer. nullptr (logged) when no
    /// renderer at all can be made.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool preferSoftware);
    /// Draws into an image of that size in memory; needs neither a display nor SDL_Init.
    static std::unique_ptr<SdlRenderer> Offscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Whether Present waits for the display's refresh.
    bool vsync() const { return vsync_; }
    bool accelerated() const { return accelerated_; }
    /// The SDL driver's name ("opengl", "software", …), for the log.
    const std::string& driverName() const { return driverName_; }
    /// Drawn on the CPU: the pixels the last frame drew again (the rest were already right).
    long long redrawnPixels() const { return redrawnPixels_; }
    /// How many draws the last frame carried out again (one drawn in two areas counts twice).
    long long redrawnDraws() const { return redrawnDraws_; }
    /// The next frame is drawn whole and shown, as after a resize (benchmarks of a whole
    /// frame, a window uncovered).
    void RedrawWhole() override { shownValid_ = false; }
    /// How many frames have reached the display (a frame that changed nothing is not sent).
    long long presentedFrames() const { return presentedFrames_; }
    /// The areas the last Present sent to the display (screen pixels; none when it sent
    /// nothing, the whole output when the frame was drawn whole).
    const std::vector<software_blend::Clip>& presentedAreas() const { return presented_; }
    /// Drawn through the GPU, every frame is shown anew.
    bool presentedChange() const override { return !presented_.empty(); }
    /// How many images of text have been made so far (labels not already held at that size).
    long long textImagesMade() const;
    long long textureBytes() const override;
    long long textureBytes(TextureId texture) const override;
    /// The text textures (see SdlText).
    long long textBytes() const override;
    long long sceneCopyBytes() const override;
    void SetArtInMaking(bool making) override { artInMaking_ = making; }

    bool drawsPixels() const override { return true; }
    int outputWidth() const override;
    int outputHeight() const override;
    TextureId CreateTexture(const PixelImage& image) override;
    void DestroyTexture(TextureId texture) override;
    bool SetFont(const std::filesystem::path& file) override;
    void Clear(Color color) override;
    void DrawTexture(const TextureDraw& draw) override;
    void FillRect(Rect screenRect, Color color) override;
    void DrawText(const TextDraw& draw) override;
    bool PrepareText(const TextDraw& draw, bool mayMake) override;
    void BeginPreparingText() override;
    long long preparedTextBytes() const override;
    void FreeTextUnusedThisFrame() override;
    void SetClip(std::optional<Rect> screenRect) override;
    void EndFrame() override;
    void Present() override;
    PixelImage ReadPixels() override;

private:
    /// A texture: SDL's, and with the software renderer also the pixels drawn on the CPU
    /// (then SDL's is made only when a draw needs it: rotated or tinted).
    struct Texture {
        SDL_Texture* sdl = nullptr;
        SoftwareImage cpu;
        int width = 0;
        int height = 0;
        bool opaque = false;
        /// How far from the texture's centre its painted pixels reach, in texels: a disc
        /// (a wheel) turning about its centre changes no pixel beyond it, whatever the angle.
        float paintedRadius = 0;
    };
    /// What a texture holds, as textureBytes counts it.
    static long long Bytes(const Texture& texture);

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window);
    SDL_Texture* SdlTexture(Texture& texture);
    /// The surface the software renderer draws on, when the CPU paths can use it.
    SDL_Surface* CpuTarget();

    /// One draw of a frame drawn on the CPU, kept until the frame ends and then as what the
    /// target shows, so that the next frame draws again only where something changed.
    struct Command {
        enum class Kind { Texture, Fill, Text };
        Kind kind = Kind::Texture;
        TextureDraw texture;  // Texture
        Rect rect;            // Fill
        Color color;          // Fill
        TextDraw text;        // Text, without its words (they are kept in `words`)
        std::string words;
        software_blend::Clip reach;                ///< every pixel the draw can change
        std::optional<software_blend::Clip> clip;  ///< the clip it was drawn under
        friend bool operator==(const Command&, const Command&) = default;
    };
    /// Draws the frame's kept draws where they differ from the last frame's.
    void Flush();
    /// Whether the draw puts what is shown on screen, or moved by less than can be seen.
    bool LooksTheSame(const Command& now, const Command& shown) const;
    /// Replaces this frame's draws that look the same as the shown ones by those.
    void KeepWhatLooksTheSame(SDL_Surface* target);
    /// Where this frame differs from what the target shows: areas that do not overlap.
    std::vector<software_blend::Clip> Damage(SDL_Surface* target) const;
    /// Draws the frame's kept draws again inside the clip, on a cleared background.
    void Redraw(SDL_Surface* target, const software_blend::Clip& clip);
    /// The same from the draw `hidden` on, which with those after it paints every pixel
    /// of the clip solid (frame_.size(): from the first, on the cleared background); the
    /// scene under a dim comes from its kept copy.
    void RedrawRegion(SDL_Surface* target, const software_blend::Clip& clip, std::size_t hidden);
    /// The same without the copy, and only the draws before `end`; with `skipHidden` (the
    /// clip a whole region of Redraw's bands, every draw after `end` drawn after it), each
    /// backdrop leaves out its stretches in hidden_.
    void RedrawFrom(SDL_Surface* target, const software_blend::Clip& clip, std::size_t hidden,
                    std::size_t end = static_cast<std::size_t>(-1), bool skipHidden = false);
    /// Draws the command (frame_[draw]) inside the clip except its stretches in hidden_.
    void DrawAroundHidden(const Command& command, std::size_t draw, SDL_Surface* target,
                          const software_blend::Clip& clip);
    /// One past the last draw that dims the whole target (a translucent fill over all of it:
    /// a popup's backdrop), or 0 when none does.
    std::size_t VeilEnd(const SDL_Surface* target) const;
    /// Keeps the copy of what the draws up to the dim make: made once a dim stays, marked
    /// stale where those draws changed, freed when no dim is drawn, when a cover hides it
    /// or while what lies over the dim stays still.
    void UpdateUnder(SDL_Surface* target);
    /// Whether a translucent picture over the whole target lies above the dim (a cover
    /// fading over the popup).
    bool TranslucentCover(const SDL_Surface* target) const;
    void FreeUnder();
    void MarkUnderStale(software_blend::Clip area);
    /// The copy is right again inside the clip.
    void UnderFresh(const software_blend::Clip& clip);
    static void CopyPixels(SDL_Surface* from, SDL_Surface* to, const software_blend::Clip& clip);
    /// The first draw that shows anywhere in the band: the last one from which the draws
    /// paint it solid from side to side, or frame_.size() when none do.
    /// A band's columns [left, right) of rows [top, bottom) where later draws paint a
    /// backdrop (frame_[draw]) over solid.
    struct Hidden {
        std::size_t draw = 0;
        int top = 0, bottom = 0, left = 0, right = 0;
    };
    /// With `hidden`, also adds the band's hidden stretches of the backdrops seen there.
    std::size_t FirstSeen(const software_blend::Clip& band,
                          std::vector<Hidden>* hidden = nullptr) const;
    /// Whether the draw is a backdrop: an unscaled copy at least half the band's width.
    bool WideCopy(const Command& command, int bandWidth) const;
    /// The columns [left, right) that the draw paints fully opaque in every row of
    /// [top, bottom); false when none.
    bool SolidColumns(const Command& command, int top, int bottom, int& left, int& right) const;
    /// Whether the draw is an opaque copy that paints every pixel of the clip.
    bool CoversClip(const Command& command, const software_blend::Clip& clip) const;
    void DrawNow(const Command& command, SDL_Surface* target, const software_blend::Clip& clip);
    /// On the CPU when target is given (inside clip), else through SDL.
    void DrawTextureNow(const TextureDraw& draw, SDL_Surface* target,
                        const software_blend::Clip& clip);
    void FillRectNow(Rect screenRect, Color color, SDL_Surface* target,
                     const software_blend::Clip& clip);
    /// Every pixel the quad can change: around the part of its texture that is painted.
    software_blend::Clip PaintedReach(const TextureDraw& draw) const;
    /// The clip of a draw made now: the target's whole surface within the set clip.
    software_blend::Clip ClipNow(SDL_Surface* target) const;
    /// SDL's own clip for draws through SDL: the command's, or none.
    void ApplySdlClip(const std::optional<software_blend::Clip>& clip);
    /// Marks what the display has not been sent yet: the whole output, or one area of it.
    void UnshownWhole();
    void Unshown(const software_blend::Clip& area);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;  // owned; only for offscreen drawing
    SDL_Window* window_;   // not owned; only for window drawing
    bool vsync_ = false;
    bool accelerated_ = false;
    bool software_ = false;
    std::string driverName_;
    std::unordered_map<TextureId, Texture> textures_;
    TextureId nextTexture_ = 1;
    std::unique_ptr<SdlText> text_;
    Color clearColor_;
    std::optional<software_blend::Clip> clip_;  // set by SetClip, until the next Clear
    bool recording_ = false;                    // between Clear and the frame's end, on the CPU
    std::vector<Command> frame_;                // this frame's draws, not drawn yet
    std::vector<Command> shown_;                // the draws the target shows
    SDL_Surface* shownTarget_ = nullptr;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    Color shownClear_;
    bool shownValid_ = false;  // false: the target's pixels are not known to be shown_
    long long redrawnPixels_ = 0;
    long long redrawnDraws_ = 0;
    std::vector<Hidden> hidden_;  // the backdrops' hidden stretches in the area Redraw draws
    // What the draws up to a dim make, kept while a popup is up: the first veil_ draws of
    // the shown frame, except in the stale areas.
    SDL_Surface* under_ = nullptr;
    std::size_t veil_ = 0;
    bool useUnder_ = false;       // this frame draws the scene from the copy
    bool artInMaking_ = false;    // the scene's art is still being made: no copy kept
    bool underMadeAnew_ = false;  // the copy was made this frame: its stale areas are drawn now
    std::vector<software_blend::Clip> underStale_;
    int stillFrames_ = 0;  // frames in a row that drew the same over the dim
    static constexpr int kStillFramesKept = 20;
    bool unshownWhole_ = true;                   // the display has not been sent the whole output
    std::vector<software_blend::Clip> unshown_;  // else these areas of it
    std::vector<software_blend::Clip> presented_;
    long long presentedFrames_ = 0;
};

}  // namespace host

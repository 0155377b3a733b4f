#pragma once

#include <memory>
#include <string>

#include "host/render/drawing.h"
#include "host/render/renderer.h"
#include "host/render/sprite_textures.h"

namespace host {

class Engine;

/// Draws the open scenes through one renderer: the world as the main Camera sees it
/// (sprites by sorting layer and order), then every interface canvas in drawing order
/// (Image, then Text, of each object). Must not outlive its renderer.
class RenderSystem {
public:
    explicit RenderSystem(Renderer& renderer);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Draws a frame from the engine's render hooks every frame until this is destroyed. On
    /// the first frame of a new active scene, the textures it does not draw are freed before
    /// its new art is made, the rasterizer's images are forgotten and the freed memory is
    /// given back to the system; the same once the art made beneath a cover is all made,
    /// and kGiveBackAfterFrames after the last new art or label was made.
    void Attach(Engine& engine);
    /// Draws one frame now: clears to the main camera's background (black without a
    /// camera), the world, then the canvases. Presenting is the display's job.
    void DrawFrame();

    /// New art a frame makes at most while the screen is covered (see ArtPacing): a few
    /// milliseconds of drawing on the art threads, even on a busy machine. The first frame
    /// of a new scene makes none: it measures the scene's art and frees the old scene's.
    static constexpr long long kCoveredBytesPerFrame = 1ll << 20;
    /// What making an image costs there besides its pixels, in bytes of pixels that take as
    /// long (its document walked, a surface set up, a file written): a frame makes a few
    /// small images, not dozens.
    static constexpr long long kCoveredImageCostBytes = 128ll << 10;
    /// Art a frame makes at most in the place of stand-ins (see SpriteTextures::GetFor).
    static constexpr long long kSoonBytesPerFrame = 1ll << 20;

    /// New art made at most in a frame for hidden interface objects (see PrepareAhead).
    static constexpr long long kPreparedBytesPerFrame = 256ll << 10;
    /// Labels made at most in a frame for hidden interface objects.
    static constexpr int kPreparedTextsPerFrame = 2;
    /// Art and text held for hidden interface objects at most (the bytes the renderer holds
    /// for them): popups not opened must not cost a level more than a few megabytes.
    static constexpr long long kMostPreparedTextureBytes = 3ll << 20;
    static constexpr long long kMostPreparedTextBytes = 2ll << 20;
    /// Art is made ahead only after a frame whose drawing took less than this.
    static constexpr double kPrepareAfterFrameUnderMs = 4;
    /// Another limit for the frame's drawing time (tests: any frame may prepare).
    void SetPrepareAfterFrameUnderMs(double ms) { prepareUnderMs_ = ms; }
    /// Frames between the walks that keep the art made ahead held once it is all made.
    static constexpr int kPreparedRefreshFrames = 60;
    /// Frames without new art after which what its making kept and left free goes.
    static constexpr int kGiveBackAfterFrames = 60;

    Renderer& renderer() { return renderer_; }
    /// Threads that rasterize the new art of a frame together (1: the main thread alone).
    void SetRasterThreads(int threads) { threads_ = threads; }
    SpriteTextures& textures() { return textures_; }
    /// What the drawing holds now, in megabytes, for reports: "textures 7.9 (39), text 0.1,
    /// scene copy 0.0, raster cache 0.3".
    std::string MemoryReport() const;

private:
    static int DefaultRasterThreads();
    /// After a quiet frame: makes a slice of the art that hidden interface objects (popups
    /// not opened yet) will need, so that a first opening only draws; once all of it is made,
    /// keeps it held with a walk now and then. True when it made anything.
    bool PrepareAhead(DrawContext& context);

    Renderer& renderer_;
    SpriteTextures textures_;
    RasterScales scales_;
    TextureId white_ = 0;
    int threads_ = DefaultRasterThreads();
    bool sceneChanged_ = false;
    bool artWaited_ = false;  // the last frame left art to make beneath a cover
    int framesWithoutArt_ = 0;
    bool artSinceGiveBack_ = false;  // art or labels made since memory was last given back
    double prepareUnderMs_ = kPrepareAfterFrameUnderMs;
    int prepareIn_ = 0;  ///< quiet frames until the next walk of the hidden interface
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // hooks check it before drawing
};

}  // namespace host

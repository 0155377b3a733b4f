#include "host/render/render_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "host/engine/engine.h"
#include "host/engine/frame_schedule.h"
#include "host/engine/scene_manager.h"
#include "host/platform/heap.h"
#include "host/platform/threads.h"
#include "host/render/art_pacing.h"
#include "host/render/camera.h"
#include "host/render/drawing.h"
#include "host/render/svg_rasterizer.h"

namespace host {

int RenderSystem::DefaultRasterThreads() {
    // Helpers only for the burst of a new screen; the frames themselves stay on one core.
    if (!Threads::Available()) return 1;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

RenderSystem::RenderSystem(Renderer& renderer) : renderer_(renderer), textures_(renderer) {
    ArtPacing::SetScreenCovered(false);
    ArtPacing::SetArtWaiting(false);
    PixelImage white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    white_ = renderer_.CreateTexture(white);
}

RenderSystem::~RenderSystem() { renderer_.DestroyTexture(white_); }

void RenderSystem::Attach(Engine& engine) {
    std::weak_ptr<int> alive = alive_;
    engine.renderHooks().Add([this, alive] {
        if (!alive.expired()) DrawFrame();
    });
    SceneManager::activeSceneChanged().Add([this, alive](const std::string&) {
        if (!alive.expired()) sceneChanged_ = true;
    });
}

std::string RenderSystem::MemoryReport() const {
    auto mb = [](double bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", bytes / (1 << 20));
        return std::string(text);
    };
    return "textures " + mb(static_cast<double>(renderer_.textureBytes())) + " (" +
           std::to_string(textures_.count()) + "), text " +
           mb(static_cast<double>(renderer_.textBytes())) + ", scene copy " +
           mb(static_cast<double>(renderer_.sceneCopyBytes())) + ", raster cache " +
           mb(static_cast<double>(SvgRasterizer::Shared().cachedBytes()));
}

bool RenderSystem::PrepareAhead(DrawContext& context) {
    if (prepareIn_ > 0) {
        --prepareIn_;
        return false;
    }
    textures_.SetDeferring(true);
    textures_.SetPreparing(true);
    // Only from the disk cache on a start that has not opened the drawing libraries: how far
    // preparing gets depends on the frames' times, and a start that gets further than the
    // last one must not load the libraries for it.
    SvgRasterizer::Shared().SetAhead(true);
    renderer_.BeginPreparingText();
    const bool moreText = renderer_.preparedTextBytes() < kMostPreparedTextBytes;
    const bool madeText = PrepareHiddenInterface(context, moreText ? kPreparedTextsPerFrame : 0);
    // Beyond its share, what is made already stays held and nothing more is made.
    const bool moreArt = textures_.heldBytes() < kMostPreparedTextureBytes;
    const bool made =
        (moreArt && textures_.ResolvePending(threads_, kPreparedBytesPerFrame)) || madeText;
    SvgRasterizer::Shared().SetAhead(false);
    textures_.SetPreparing(false);
    textures_.SetDeferring(false);
    textures_.ForgetPending();
    // All made: the next walk only keeps it held (and finds what is new by then).
    if (!made) prepareIn_ = kPreparedRefreshFrames;
    return made;
}

void RenderSystem::DrawFrame() {
    const auto started = std::chrono::steady_clock::now();
    const long long textBytesBefore = renderer_.textBytes();
    DrawContext context{renderer_, textures_, scales_, white_};
    // New art is rasterized all at once, on several threads, then the frame is drawn with
    // it: the first pass only learns what the frame needs. Frames with no new art (nearly
    // all) are drawn once.
    // Under a cover (see ArtPacing) the art is made a slice a frame, the rest left undrawn.
    const bool paced = ArtPacing::screenCovered();
    textures_.SetDeferring(true);
    bool madeArt = false;
    for (int pass = 0; pass < 2; ++pass) {
        const Camera* camera = Camera::main();
        renderer_.Clear(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
        if (camera) DrawWorld(context, *camera);
        DrawCanvases(context);
        if (!paced) textures_.SetDeferring(false);
        // The old scene is gone: what it alone drew goes before the new scene's art is made,
        // so that the two are never held together.
        if (pass == 0 && sceneChanged_) {
            textures_.FreeUnusedThisFrame();
            renderer_.FreeTextUnusedThisFrame();
        }
        // Beneath a cover a new scene's first frame has spent its time on measuring the art
        // (documents read the first time) and freeing the old scene's: the making starts next.
        if (pass == 1 || (paced && sceneChanged_) ||
            !textures_.ResolvePending(threads_,
                                      paced ? std::optional{kCoveredBytesPerFrame} : std::nullopt,
                                      kCoveredImageCostBytes))
            break;
        madeArt = true;
    }
    textures_.SetDeferring(false);
    ArtPacing::SetArtWaiting(textures_.hasPending());
    // The scene's art is whole: what was kept for reusing while it was made goes.
    const bool artDone = artWaited_ && !textures_.hasPending();
    artWaited_ = textures_.hasPending();
    textures_.ForgetPending();
    // What a stand-in was drawn for this frame, a slice at a time; drawn from the next frame.
    madeArt = textures_.ResolveSoon(threads_, kSoonBytesPerFrame) || madeArt;
    renderer_.SetArtInMaking(madeArt || artWaited_);
    renderer_.EndFrame();
    // Only a frame that made nothing, was not covered and was drawn quickly has time to spare
    // (the wall clock decides nothing else: what is made ahead is made the same either way).
    const double drawnMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    // Nor while a popup's copy of the scene is held: the art made ahead would lie beside it.
    if (!madeArt && !paced && !sceneChanged_ && drawnMs < prepareUnderMs_ &&
        renderer_.sceneCopyBytes() == 0) {
        madeArt = PrepareAhead(context);
    }
    textures_.EndFrame();
    scales_.EndFrame();
    madeArt = madeArt || renderer_.textBytes() != textBytesBefore;  // labels made or let go
    // Art still to make, or made for the next frame to draw: the frames go on meanwhile.
    if (madeArt || paced || sceneChanged_ || artDone || artWaited_) FrameSchedule::EveryFrame();
    if (madeArt) {
        framesWithoutArt_ = 0;
        artSinceGiveBack_ = true;
    } else {
        ++framesWithoutArt_;
    }
    // Also once the art has stopped coming (a level's first seconds, a popup's first
    // opening): what was kept for reuse while it came, and the memory its making left free,
    // are not kept while nothing new is drawn.
    const bool artSettled = artSinceGiveBack_ && framesWithoutArt_ >= kGiveBackAfterFrames;
    if (sceneChanged_ || artDone || artSettled) {
        sceneChanged_ = false;
        artSinceGiveBack_ = false;
        SvgRasterizer::Shared().ForgetImages();
        Heap::GiveBackFreePages();
    }
}

}  // namespace host

/*
 * Opens the screen the game draws on and keeps it current. Creation steps down from window to
 * offscreen to null renderer, so later code has a renderer whichever step succeeded. Each frame
 * PumpEvents drains SDL's queue, reacts to resizing, exposure, F11 and closing, then passes the
 * event to the hook. Changes of size end in UpdateScreen, which copies the renderer's output size
 * into the global Screen.
 */
#include "host/render/display.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <SDL.h>

#include "host/engine/log.h"
#include "host/render/image_library.h"
#include "host/render/null/null_renderer.h"
#include "host/render/sdl/sdl_renderer.h"
#include "host/render/window_system.h"
#include "host/ui/screen.h"

namespace host {
namespace {

// A variable that is set but empty counts as not set.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

/// Whether the machine has a graphics device to accelerate drawing. Without one, OpenGL
/// itself runs on the CPU (llvmpipe under Xvfb), slower to start and to draw than SDL's
/// own software renderer. SDL_RENDER_DRIVER, when set, decides instead.
bool PreferSoftware() {
    if (Set("SDL_RENDER_DRIVER"))
        return std::string_view(std::getenv("SDL_RENDER_DRIVER")) == "software";
#ifdef __linux__
    // With an error code the iterator does not throw when the folder is missing: the loop runs
    // zero times and software drawing is chosen.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("card") ||
            entry.path().filename().string().starts_with("renderD"))
            return false;
    return true;
#else
    return false;
#endif
}

}  // namespace

bool Display::WindowSystemAvailable() { return WindowSystemPresent(); }

std::unique_ptr<Display> Display::Create(const DisplayOptions& options) {
    std::unique_ptr<Display> display(new Display());
    display->options_ = options;
    // The working copy is lowered as steps fail, and the checks below run in falling order, so one
    // call can pass from Window through Offscreen to Null.
    DisplayKind kind = options.kind;

    if (kind == DisplayKind::Window && !WindowSystemAvailable()) {
        Log::Debug("display: no window system, drawing offscreen");
        kind = DisplayKind::Offscreen;
    }
    if (kind == DisplayKind::Window) {
        const bool software = PreferSoftware();
        // A software renderer draws straight into the window's own framebuffer, not
        // through a hidden OpenGL texture.
        if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Warning(std::string("display: no video (") + SDL_GetError() +
                         "), drawing offscreen");
            kind = DisplayKind::Offscreen;
        } else {
            // Noted only once the start succeeded, so that the destructor quits exactly what was
            // started here.
            display->videoStarted_ = true;
            display->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                SDL_WINDOWPOS_CENTERED, options.width,
                                                options.height, SDL_WINDOW_RESIZABLE);
            // A failed window also leaves the renderer null, so both failures share the fallback
            // below.
            std::unique_ptr<SdlRenderer> renderer =
                display->window_ ? SdlRenderer::ForWindow(display->window_, software) : nullptr;
            if (renderer) {
                Log::Debug("display: window " + std::to_string(options.width) + "x" +
                           std::to_string(options.height) + " drawn by " + renderer->driverName() +
                           (renderer->vsync() ? " with vsync" : ""));
                display->vsync_ = renderer->vsync();
                display->renderer_ = std::move(renderer);
            } else {
                Log::Warning(std::string("display: no window (") + SDL_GetError() +
                             "), drawing offscreen");
                // Video stays started on this path; the destructor still quits it through
                // videoStarted_.
                if (display->window_) SDL_DestroyWindow(display->window_);
                display->window_ = nullptr;
                kind = DisplayKind::Offscreen;
            }
        }
    }
    if (kind == DisplayKind::Offscreen) {
        display->renderer_ = SdlRenderer::Offscreen(options.width, options.height);
        if (!display->renderer_) kind = DisplayKind::Null;
    }
    if (kind == DisplayKind::Null)
        display->renderer_ = std::make_unique<NullRenderer>(options.width, options.height);
    display->kind_ = kind;
    // Needs renderer_, which one of the branches above has set by now.
    display->UpdateScreen();
    return display;
}

Display::~Display() {
    // Order matters: the renderer draws into the window, and the window belongs to the video
    // subsystem, so they go in that order.
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last part of SDL to go also frees SDL's own state (its D-Bus connection).
    if (videoStarted_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Display::UpdateScreen() {
    const int w = renderer_->outputWidth();
    const int h = renderer_->outputHeight();
    Screen::Set(w, h);
    // Insets are measured from the bottom left: 1280x720 with left 40, right 40, top 0 and bottom
    // 20 gives x 40, y 20, 1200 wide, 700 high. Insets larger than the window give a size of 0,
    // not a negative one.
    if (const auto& cut = options_.safeArea) {
        Screen::safeArea = {static_cast<float>(cut->left), static_cast<float>(cut->bottom),
                            static_cast<float>(std::max(0, w - cut->left - cut->right)),
                            static_cast<float>(std::max(0, h - cut->top - cut->bottom))};
    }
}

bool Display::PumpEvents() {
    // Other parts (input, sound) may start SDL's event loop without a window.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return !quit_;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                // Nothing here clears the flag again, so every later call returns false too.
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) renderer_->RedrawWhole();
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                break;
            case SDL_KEYDOWN:
                // Key repeats are skipped, or holding F11 would keep switching back and forth.
                if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
                break;
            default:
                break;
        }
        // Runs after the handling above, so on a resize the hook already sees the new Screen size.
        if (hook_) hook_(event);
    }
    return !quit_;
}

void Display::ToggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning(std::string("display: cannot switch full screen: ") + SDL_GetError());
    }
    // Brings Screen up to date at once instead of waiting for the size event in the next pump.
    UpdateScreen();
}

bool Display::SaveScreenshot(const std::filesystem::path& file) {
    PixelImage frame = renderer_->ReadPixels();
    if (frame.empty()) {
        Log::Error("display: no frame to write to " + file.string());
        return false;
    }
    // The surface borrows frame's pixels without copying them, so frame must outlive it. Rows are
    // packed, four bytes a pixel: a width of 1280 gives a pitch of 5120.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        frame.rgba.data(), frame.width, frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    std::string problem;
    const ImageLibrary* images = ImageLibrary::Get(problem);
    const bool written =
        surface && images && images->IMG_SavePNG(surface, file.string().c_str()) == 0;
    // Without the image library the reason is in problem; otherwise it comes from SDL's error
    // text, which also covers a surface that could not be made.
    if (!written)
        Log::Error("display: cannot write " + file.string() + ": " +
                   (images ? std::string(IMG_GetError()) : problem));
    if (surface) SDL_FreeSurface(surface);
    return written;
}

}  // namespace host

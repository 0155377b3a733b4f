#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/render/renderer.h"

struct SDL_Window;
union SDL_Event;

namespace host {

/// How the program shows its frames.
enum class DisplayKind {
    Window,     ///< a resizable SDL window (F11 toggles full screen)
    Offscreen,  ///< a software image in memory: headless, yet screenshots work
    Null,       ///< nothing at all: headless runs that need no pixels
};

/// Pixels cut from each edge of the screen, to try layouts against a notch on desktop.
struct SafeAreaInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/// What Display::Create opens.
struct DisplayOptions {
    DisplayKind kind = DisplayKind::Window;
    int width = 1280;  ///< pixels: the window's first size, or the offscreen image's size
    int height = 720;
    std::string title = "Vonk";
    /// Replaces the safe area (on desktop the whole window) with the screen minus these.
    std::optional<SafeAreaInsets> safeArea;
};

/// The screen the game draws on. Keeps host::Screen (size and safe area) up to date, also
/// when the window is resized. Main thread only; one at a time.
class Display {
public:
    /// Opens the display. A window that cannot open (no window system, no driver) gives
    /// an offscreen display instead, and an offscreen one that fails gives the null one;
    /// both are logged. Never nullptr.
    static std::unique_ptr<Display> Create(const DisplayOptions& options);
    /// Whether a window system is reachable: DISPLAY or WAYLAND_DISPLAY is set.
    static bool WindowSystemAvailable();

    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    DisplayKind kind() const { return kind_; }
    Renderer& renderer() { return *renderer_; }
    /// Whether Present waits for the display's refresh (then no frame cap is needed).
    bool vsync() const { return vsync_; }

    /// Handles pending SDL events (resizes, F11, closing) and hands every event to the
    /// hook; call once a frame. False once the window has been closed or the program was
    /// asked to quit.
    bool PumpEvents();
    /// Who else sees the events (the input manager); replaces the previous hook.
    void SetEventHook(std::function<void(const SDL_Event&)> hook) { hook_ = std::move(hook); }
    void Present() { renderer_->Present(); }
    /// Writes the frame drawn since the last clear as a PNG. Call after drawing and before
    /// Present; false (logged) when nothing was drawn or the file cannot be written.
    bool SaveScreenshot(const std::filesystem::path& file);
    void ToggleFullscreen();

private:
    Display() = default;
    void UpdateScreen();

    DisplayKind kind_ = DisplayKind::Null;
    DisplayOptions options_;
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool quit_ = false;
    std::unique_ptr<Renderer> renderer_;
    std::function<void(const SDL_Event&)> hook_;
};

}  // namespace host

#pragma once

#include <memory>
#include <string>
#include <unordered_map>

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
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window);
    SDL_Texture* SdlTexture(Texture& texture);
    /// The surface the software renderer draws on, when the CPU paths can use it.
    SDL_Surface* CpuTarget();
    /// Carries out a clear that was put off (see Clear).
    void ClearNow();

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
    bool clearPending_ = false;
    Color clearColor_;
};

}  // namespace host

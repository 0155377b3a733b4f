#include "host/render/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "host/engine/log.h"

namespace host {
namespace {

Uint8 Byte(float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, SDL_Window* window)
    : renderer_(renderer),
      target_(target),
      window_(window),
      text_(std::make_unique<SdlText>(renderer)) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        driverName_ = info.name ? info.name : "";
    }
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool preferSoftware) {
    SDL_Renderer* renderer =
        preferSoftware
            ? nullptr
            : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        if (!preferSoftware) {
            Log::Debug(std::string("render: no accelerated renderer (") + SDL_GetError() +
                       "), drawing in software");
        }
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer) {
        Log::Error(std::string("render: cannot draw into the window: ") + SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, window));
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
    // An opaque target: screenshots read back without an alpha channel to worry about.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Log::Error(std::string("render: cannot make an offscreen image: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, nullptr));
}

SdlRenderer::~SdlRenderer() {
    text_.reset();
    for (auto& [id, texture] : textures_)
        if (texture.sdl) SDL_DestroyTexture(texture.sdl);
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

int SdlRenderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

TextureId SdlRenderer::CreateTexture(const PixelImage& image) {
    if (image.empty() ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4)
        return 0;
    Texture texture;
    texture.width = image.width;
    texture.height = image.height;
    if (software_) {
        texture.cpu = SoftwareImage::From(image);
        texture.opaque = texture.cpu.opaque;
    } else {
        texture.opaque = true;
        for (std::size_t i = 3; i < image.rgba.size() && texture.opaque; i += 4)
            texture.opaque = image.rgba[i] == 255;
        // ARGB8888 is the layout most drivers take without a conversion.
        texture.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        if (!texture.sdl) {
            Log::Warning(std::string("render: cannot make a texture: ") + SDL_GetError());
            return 0;
        }
        std::vector<Uint8> converted(image.rgba.size());
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                          image.width * 4, SDL_PIXELFORMAT_ARGB8888, converted.data(),
                          image.width * 4);
        SDL_UpdateTexture(texture.sdl, nullptr, converted.data(), image.width * 4);
        SDL_SetTextureScaleMode(texture.sdl, SDL_ScaleModeLinear);
    }
    const TextureId id = nextTexture_++;
    textures_.emplace(id, std::move(texture));
    return id;
}

SDL_Texture* SdlRenderer::SdlTexture(Texture& texture) {
    if (texture.sdl || texture.cpu.argb.empty()) return texture.sdl;
    const PixelImage image = texture.cpu.ToStraight();
    texture.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    image.width, image.height);
    if (!texture.sdl) return nullptr;
    SDL_UpdateTexture(texture.sdl, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureScaleMode(texture.sdl, SDL_ScaleModeLinear);
    return texture.sdl;
}

SDL_Surface* SdlRenderer::CpuTarget() {
    if (!software_) return nullptr;
    SDL_Surface* surface = target_ ? target_ : (window_ ? SDL_GetWindowSurface(window_) : nullptr);
    return software_blend::Supports(surface) ? surface : nullptr;
}

void SdlRenderer::DestroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
    textures_.erase(it);
}

bool SdlRenderer::SetFont(const std::filesystem::path& file) { return text_->SetFont(file); }

void SdlRenderer::Clear(Color color) {
    // On the CPU a clear is a full-screen write; when the frame then starts with an opaque
    // image over the whole screen (a menu's backdrop), it is skipped.
    if (CpuTarget()) {
        clearPending_ = true;
        clearColor_ = color;
        return;
    }
    clearPending_ = false;
    clearColor_ = color;
    ClearNow();
}

void SdlRenderer::ClearNow() {
    clearPending_ = false;
    const Color color = clearColor_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::DrawTexture(const TextureDraw& draw) {
    auto it = textures_.find(draw.texture);
    const float fill = std::clamp(draw.fillAmount, 0.0f, 1.0f);
    if (it == textures_.end() || fill <= 0 || draw.color.a <= 0) return;
    Texture& texture = it->second;
    const int w = texture.width, h = texture.height;

    // Whole-pixel edges: neighbouring quads meet without gaps, and a quad drawn at its
    // texture's own size is a plain copy instead of a scaled one.
    const float left = std::round(draw.destination.x);
    const float top = std::round(draw.destination.y);
    const float fullWidth = std::round(draw.destination.x + draw.destination.width) - left;
    const float height = std::round(draw.destination.y + draw.destination.height) - top;
    if (fullWidth <= 0 || height <= 0) return;
    const int sourceWidth = std::max(1, static_cast<int>(std::lround(w * fill)));

    if (SDL_Surface* target = CpuTarget()) {
        SDL_RenderFlush(renderer_);  // what SDL has queued lies below this
        // Art is rasterized at the size it is seen; a pixel of rounding either way is drawn
        // unscaled rather than resampled.
        const bool untinted = draw.color.r >= 1 && draw.color.g >= 1 && draw.color.b >= 1;
        const bool unscaled = draw.rotationDegrees == 0 && untinted &&
                              std::abs(fullWidth - w) <= 1 && std::abs(height - h) <= 1;
        if (clearPending_) {
            const bool coversTarget = unscaled && texture.cpu.opaque && draw.color.a >= 1 &&
                                      fill >= 1 && left <= 0 && top <= 0 &&
                                      left + w >= target->w && top + h >= target->h;
            if (coversTarget)
                clearPending_ = false;
            else
                ClearNow();
        }
        if (unscaled) {
            software_blend::DrawImage(target, static_cast<int>(left), static_cast<int>(top),
                                      texture.cpu, sourceWidth, draw.flipX, draw.flipY,
                                      draw.color.a);
        } else {
            const Rect& d = draw.destination;
            software_blend::DrawTransformed(
                target, texture.cpu, {d.x + d.width / 2, d.y + d.height / 2}, {d.width, d.height},
                draw.rotationDegrees, draw.flipX, draw.flipY, fill, draw.color);
        }
        return;
    }

    if (clearPending_) ClearNow();
    SDL_Texture* sdl = SdlTexture(texture);
    if (!sdl) return;
    const SDL_FRect dst{left, top, std::round(fullWidth * fill), height};
    // Filled from the left of what is seen: a mirrored image shows its right part first.
    const SDL_Rect src{draw.flipX ? w - sourceWidth : 0, 0, sourceWidth, h};
    SDL_SetTextureBlendMode(
        sdl, texture.opaque && draw.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(sdl, Byte(draw.color.r), Byte(draw.color.g), Byte(draw.color.b));
    SDL_SetTextureAlphaMod(sdl, Byte(draw.color.a));
    const int flip = (draw.flipX ? SDL_FLIP_HORIZONTAL : 0) | (draw.flipY ? SDL_FLIP_VERTICAL : 0);
    if (flip == 0 && draw.rotationDegrees == 0) {
        SDL_RenderCopyF(renderer_, sdl, &src, &dst);
        return;
    }
    const SDL_FPoint centre{fullWidth / 2, height / 2};
    SDL_RenderCopyExF(renderer_, sdl, &src, &dst, -draw.rotationDegrees, &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::FillRect(Rect screenRect, Color color) {
    if (color.a <= 0) return;
    const float left = std::round(screenRect.x);
    const float top = std::round(screenRect.y);
    const SDL_FRect rect{left, top, std::round(screenRect.x + screenRect.width) - left,
                         std::round(screenRect.y + screenRect.height) - top};
    if (clearPending_) ClearNow();
    if (SDL_Surface* target = CpuTarget()) {
        SDL_RenderFlush(renderer_);
        software_blend::FillRect(target, static_cast<int>(rect.x), static_cast<int>(rect.y),
                                 static_cast<int>(rect.w), static_cast<int>(rect.h), color);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::DrawText(const TextDraw& draw) {
    if (clearPending_) ClearNow();
    text_->Draw(draw);
}

void SdlRenderer::EndFrame() {
    if (clearPending_) ClearNow();
    text_->EndFrame();
}

void SdlRenderer::Present() {
    if (clearPending_) ClearNow();
    SDL_RenderPresent(renderer_);
}

PixelImage SdlRenderer::ReadPixels() {
    PixelImage image;
    SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
    if (image.empty()) return {};
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (clearPending_) ClearNow();
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             image.width * 4) != 0) {
        Log::Error(std::string("render: cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return image;
}

}  // namespace host

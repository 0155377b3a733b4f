#pragma once

#include "host/render/renderer.h"

namespace host {

/// Draws nothing and keeps nothing: for headless runs and tests that need no pixels.
/// Textures get ids so that callers behave as with a real backend.
class NullRenderer final : public Renderer {
public:
    NullRenderer(int width, int height) : width_(width), height_(height) {}

    bool drawsPixels() const override { return false; }
    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    TextureId CreateTexture(const PixelImage& image) override;
    void DestroyTexture(TextureId) override {}
    bool SetFont(const std::filesystem::path&) override { return true; }
    void Clear(Color) override {}
    void DrawTexture(const TextureDraw&) override {}
    void FillRect(Rect, Color) override {}
    void DrawText(const TextDraw&) override {}
    void SetClip(std::optional<Rect>) override {}
    void Present() override {}
    PixelImage ReadPixels() override { return {}; }

private:
    int width_;
    int height_;
    TextureId next_ = 1;
};

}  // namespace host

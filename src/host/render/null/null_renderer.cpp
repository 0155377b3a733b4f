/*
 * Numbers textures from 1 without storing them; empty images get 0.
 */
#include "host/render/null/null_renderer.h"

namespace host {

TextureId NullRenderer::CreateTexture(const PixelImage& image) {
    return image.empty() ? 0 : next_++;
}

}  // namespace host

#include "host/render/render_system.h"

#include "host/engine/engine.h"
#include "host/render/camera.h"
#include "host/render/drawing.h"

namespace host {

RenderSystem::RenderSystem(Renderer& renderer) : renderer_(renderer), textures_(renderer) {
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
}

void RenderSystem::DrawFrame() {
    DrawContext context{renderer_, textures_, scales_, white_};
    const Camera* camera = Camera::main();
    renderer_.Clear(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
    if (camera) DrawWorld(context, *camera);
    DrawCanvases(context);
    renderer_.EndFrame();
    textures_.EndFrame();
    scales_.EndFrame();
}

}  // namespace host

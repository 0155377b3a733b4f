#include "host/render/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "host/engine/log.h"

namespace host {
namespace {

Uint8 Byte(float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }

/// The farthest corner of a painted texel from the image's centre, in texels.
float PaintedRadius(const SoftwareImage& image) {
    const float cx = static_cast<float>(image.width) / 2, cy = static_cast<float>(image.height) / 2;
    if (image.runsBegin.size() < static_cast<std::size_t>(image.height)) return std::hypot(cx, cy);
    float farthest = 0;
    for (int y = image.paintedTop; y < image.paintedBottom; ++y) {
        const std::uint32_t first = image.runsBegin[y], end = image.runsEnd[y];
        if (first == end) continue;
        // A row's farthest painted points are its first run's start and its last run's end.
        const float dx = std::max(std::abs(image.runs[first].start - cx),
                                  std::abs(image.runs[end - 1].end - cx));
        const float dy = std::max(std::abs(static_cast<float>(y) - cy),
                                  std::abs(static_cast<float>(y + 1) - cy));
        farthest = std::max(farthest, std::hypot(dx, dy));
    }
    return farthest;
}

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
    FreeUnder();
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
        texture.paintedRadius = PaintedRadius(texture.cpu);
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
    if (texture.sdl || texture.cpu.empty()) return texture.sdl;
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

long long SdlRenderer::textBytes() const { return text_->bytes(); }

long long SdlRenderer::sceneCopyBytes() const {
    return under_ ? static_cast<long long>(under_->pitch) * under_->h : 0;
}

long long SdlRenderer::Bytes(const Texture& texture) {
    const SoftwareImage& cpu = texture.cpu;
    long long bytes = static_cast<long long>(
        cpu.argb.size() * sizeof(std::uint32_t) + cpu.rowStart.size() * sizeof(std::uint32_t) +
        cpu.runs.size() * sizeof(cpu.runs[0]) + cpu.runsBegin.size() * 2 * sizeof(std::uint32_t) +
        cpu.solidStart.size() * 2 * sizeof(std::uint16_t) +
        cpu.spans.size() * sizeof(cpu.spans[0]) +
        cpu.spansBegin.size() * 2 * sizeof(std::uint32_t));
    if (texture.sdl) bytes += 4ll * texture.width * texture.height;
    return bytes;
}

long long SdlRenderer::textureBytes() const {
    long long bytes = 0;
    for (const auto& [id, texture] : textures_) bytes += Bytes(texture);
    return bytes;
}

long long SdlRenderer::textureBytes(TextureId texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? 0 : Bytes(it->second);
}

bool SdlRenderer::SetFont(const std::filesystem::path& file) { return text_->SetFont(file); }

namespace {

using software_blend::Clip;

bool Overlap(const Clip& a, const Clip& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

Clip Union(const Clip& a, const Clip& b) {
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.width, b.x + b.width) - left,
            std::max(a.y + a.height, b.y + b.height) - top};
}

Clip Intersection(const Clip& a, const Clip& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

long long Area(const Clip& c) { return static_cast<long long>(c.width) * c.height; }

/// Adds the area to areas that do not overlap: those it overlaps become one with it, so
/// that no pixel is drawn twice.
void AddMerged(std::vector<Clip>& areas, Clip area) {
    if (area.width <= 0 || area.height <= 0) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = areas.begin(); it != areas.end(); ++it) {
            if (!Overlap(*it, area)) continue;
            area = Union(*it, area);
            areas.erase(it);
            merged = true;
            break;
        }
    }
    areas.push_back(area);
}

/// The pixels a quad can touch: its rotated box, a pixel wider for resampling and rounding.
Clip Reach(const Rect& r, float rotationDegrees) {
    auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    if (rotationDegrees == 0) {
        const int left = whole(std::floor(r.x)) - 1, top = whole(std::floor(r.y)) - 1;
        return {left, top, whole(std::ceil(r.x + r.width)) + 1 - left,
                whole(std::ceil(r.y + r.height)) + 1 - top};
    }
    const float radius = std::hypot(r.width, r.height) / 2 + 1;
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    const int left = whole(std::floor(cx - radius)), top = whole(std::floor(cy - radius));
    return {left, top, whole(std::ceil(cx + radius)) - left, whole(std::ceil(cy + radius)) - top};
}

/// Where a quad lands in whole pixels: neighbouring quads meet without gaps.
Rect WholePixels(const Rect& d) {
    const float left = std::round(d.x), top = std::round(d.y);
    return {left, top, std::round(d.x + d.width) - left, std::round(d.y + d.height) - top};
}

/// Whether the draw is copied unscaled: art is rasterized at the size it is seen, and a
/// pixel of rounding either way is drawn as it is rather than resampled.
bool CopiedUnscaled(const TextureDraw& draw, const Rect& at, int width, int height) {
    const bool untinted = draw.color.r >= 1 && draw.color.g >= 1 && draw.color.b >= 1;
    return draw.rotationDegrees == 0 && untinted && std::abs(at.width - width) <= 1 &&
           std::abs(at.height - height) <= 1;
}

/// How far a resampled draw may drift before it is drawn again, in screen pixels: a quarter
/// of a pixel is not seen, and a slow idle sway then costs a redraw every few frames
/// instead of every frame.
constexpr float kUnseenDrift = 0.25f;

bool SameBytes(const Color& a, const Color& b) {
    return Byte(a.r) == Byte(b.r) && Byte(a.g) == Byte(b.g) && Byte(a.b) == Byte(b.b) &&
           Byte(a.a) == Byte(b.a);
}

bool SameWholePixels(const Rect& a, const Rect& b) { return WholePixels(a) == WholePixels(b); }

}  // namespace

bool SdlRenderer::LooksTheSame(const Command& now, const Command& shown) const {
    if (now == shown) return true;
    if (now.kind != shown.kind || now.clip != shown.clip) return false;
    if (now.kind == Command::Kind::Fill)  // drawn at whole pixels in bytes of colour
        return SameWholePixels(now.rect, shown.rect) && SameBytes(now.color, shown.color);
    if (now.kind != Command::Kind::Texture) return false;
    const TextureDraw& a = now.texture;
    const TextureDraw& b = shown.texture;
    if (a.texture != b.texture || a.flipX != b.flipX || a.flipY != b.flipY ||
        a.fillAmount != b.fillAmount || !SameBytes(a.color, b.color))
        return false;
    auto it = textures_.find(a.texture);
    if (it == textures_.end()) return false;
    const Texture& texture = it->second;
    const Rect wa = WholePixels(a.destination), wb = WholePixels(b.destination);
    // A plain copy lands on whole pixels: the same whole pixels are the same picture.
    if (CopiedUnscaled(a, wa, texture.width, texture.height) &&
        CopiedUnscaled(b, wb, texture.width, texture.height))
        return wa == wb;
    const Rect& da = a.destination;
    const Rect& db = b.destination;
    const float radius = std::hypot(da.width, da.height) / 2;
    const float turn = std::abs(a.rotationDegrees - b.rotationDegrees) * 3.14159265f / 180;
    return std::abs(da.x - db.x) <= kUnseenDrift && std::abs(da.y - db.y) <= kUnseenDrift &&
           std::abs(da.x + da.width - db.x - db.width) <= kUnseenDrift &&
           std::abs(da.y + da.height - db.y - db.height) <= kUnseenDrift &&
           turn * radius <= kUnseenDrift;
}

void SdlRenderer::Clear(Color color) {
    clearColor_ = color;
    clip_.reset();
    // On the CPU the frame's draws are kept and carried out at its end, so that only what
    // changed since the last frame is drawn again.
    if (CpuTarget()) {
        recording_ = true;
        frame_.clear();
        return;
    }
    recording_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::SetClip(std::optional<Rect> screenRect) {
    if (screenRect) {
        const int left = static_cast<int>(std::lround(std::clamp(screenRect->x, -1e6f, 1e6f)));
        const int top = static_cast<int>(std::lround(std::clamp(screenRect->y, -1e6f, 1e6f)));
        const int right = static_cast<int>(
            std::lround(std::clamp(screenRect->x + screenRect->width, -1e6f, 1e6f)));
        const int bottom = static_cast<int>(
            std::lround(std::clamp(screenRect->y + screenRect->height, -1e6f, 1e6f)));
        clip_ = Clip{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    } else {
        clip_.reset();
    }
    // Recorded frames carry the clip in each draw; direct draws through SDL use SDL's.
    if (!recording_) ApplySdlClip(clip_);
}

void SdlRenderer::ApplySdlClip(const std::optional<Clip>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect rect{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(renderer_, &rect);
}

Clip SdlRenderer::ClipNow(SDL_Surface* target) const {
    if (!target) return {};
    return clip_ ? Intersection(Clip::All(target), *clip_) : Clip::All(target);
}

Clip SdlRenderer::PaintedReach(const TextureDraw& draw) const {
    Clip whole = Reach(draw.destination, draw.rotationDegrees);
    auto it = textures_.find(draw.texture);
    if (it == textures_.end() || it->second.cpu.empty()) return whole;
    const Texture& texture = it->second;
    const SoftwareImage& image = texture.cpu;
    if (image.paintedRight <= image.paintedLeft) return {};  // nothing painted
    if (draw.rotationDegrees != 0) {
        // Turned about its centre, what it paints stays within its painted radius, widened by
        // the bilinear taps (a pixel reads texels up to one and a half away on each axis).
        const Rect& d = draw.destination;
        const float perTexel = std::max(d.width / static_cast<float>(texture.width),
                                        d.height / static_cast<float>(texture.height));
        const float reach = (texture.paintedRadius + 3) * perTexel + 1;
        const float cx = d.x + d.width / 2, cy = d.y + d.height / 2;
        whole = Intersection(whole, Reach({cx - reach, cy - reach, 2 * reach, 2 * reach}, 0));
    }
    if (image.paintedLeft == 0 && image.paintedTop == 0 && image.paintedRight == texture.width &&
        image.paintedBottom == texture.height)
        return whole;
    // The painted box as seen, a texel wider for the bilinear taps, in the quad's own
    // coordinates (origin at its top-left corner, before turning).
    const Rect& d = draw.destination;
    const float sx = d.width / static_cast<float>(texture.width);
    const float sy = d.height / static_cast<float>(texture.height);
    const int w = texture.width, h = texture.height;
    const float left = static_cast<float>(draw.flipX ? w - image.paintedRight : image.paintedLeft);
    const float right = static_cast<float>(draw.flipX ? w - image.paintedLeft : image.paintedRight);
    const float top = static_cast<float>(draw.flipY ? h - image.paintedBottom : image.paintedTop);
    const float bottom =
        static_cast<float>(draw.flipY ? h - image.paintedTop : image.paintedBottom);
    const float x0 = (left - 1) * sx, x1 = (right + 1) * sx;
    const float y0 = (top - 1) * sy, y1 = (bottom + 1) * sy;
    Rect painted;
    if (draw.rotationDegrees == 0) {
        painted = {d.x + x0, d.y + y0, x1 - x0, y1 - y0};
    } else {
        // Turned about the quad's centre as DrawTransformed samples it.
        const float radians = draw.rotationDegrees * 3.14159265358979f / 180;
        const float cs = std::cos(radians), sn = std::sin(radians);
        const float cx = d.x + d.width / 2, cy = d.y + d.height / 2;
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const float qx : {x0, x1})
            for (const float qy : {y0, y1}) {
                const float ux = qx - d.width / 2, uy = qy - d.height / 2;
                const float px = cx + cs * ux + sn * uy, py = cy - sn * ux + cs * uy;
                minX = std::min(minX, px), maxX = std::max(maxX, px);
                minY = std::min(minY, py), maxY = std::max(maxY, py);
            }
        painted = {minX, minY, maxX - minX, maxY - minY};
    }
    return Intersection(whole, Reach(painted, 0));
}

void SdlRenderer::DrawTexture(const TextureDraw& draw) {
    if (recording_) {
        Command command;
        command.kind = Command::Kind::Texture;
        command.texture = draw;
        command.reach = PaintedReach(draw);
        command.clip = clip_;
        if (clip_) command.reach = Intersection(command.reach, *clip_);
        frame_.push_back(std::move(command));
        return;
    }
    shownValid_ = false;  // drawn outside a recorded frame
    UnshownWhole();
    SDL_Surface* target = CpuTarget();
    DrawTextureNow(draw, target, ClipNow(target));
}

bool SdlRenderer::CoversClip(const Command& command, const Clip& clip) const {
    if (command.kind != Command::Kind::Texture) return false;
    const TextureDraw& draw = command.texture;
    auto it = textures_.find(draw.texture);
    if (it == textures_.end() || !it->second.cpu.opaque || draw.color.a < 1 || draw.fillAmount < 1)
        return false;
    if (command.clip && !(Intersection(*command.clip, clip) == clip)) return false;
    const Texture& texture = it->second;
    const Rect at = WholePixels(draw.destination);
    // Only the unscaled copy is sure to paint every pixel of its rectangle.
    if (!CopiedUnscaled(draw, at, texture.width, texture.height)) return false;
    return at.x <= clip.x && at.y <= clip.y && at.x + texture.width >= clip.x + clip.width &&
           at.y + texture.height >= clip.y + clip.height;
}

void SdlRenderer::DrawTextureNow(const TextureDraw& draw, SDL_Surface* target, const Clip& clip) {
    auto it = textures_.find(draw.texture);
    const float fill = std::clamp(draw.fillAmount, 0.0f, 1.0f);
    if (it == textures_.end() || fill <= 0 || draw.color.a <= 0) return;
    Texture& texture = it->second;
    const int w = texture.width, h = texture.height;

    const Rect at = WholePixels(draw.destination);
    const float left = at.x, top = at.y, fullWidth = at.width, height = at.height;
    if (fullWidth <= 0 || height <= 0) return;
    const int sourceWidth = std::max(1, static_cast<int>(std::lround(w * fill)));

    if (target) {
        SDL_RenderFlush(renderer_);  // what SDL has queued lies below this
        if (CopiedUnscaled(draw, at, w, h)) {
            software_blend::DrawImage(target, clip, static_cast<int>(left), static_cast<int>(top),
                                      texture.cpu, sourceWidth, draw.flipX, draw.flipY,
                                      draw.color.a);
        } else {
            // Art held as spans (a backdrop) is drawn so unscaled; seen scaled (a stand-in
            // while a zoom settles) it needs its words.
            texture.cpu.Expand();
            const Rect& d = draw.destination;
            software_blend::DrawTransformed(target, clip, texture.cpu,
                                            {d.x + d.width / 2, d.y + d.height / 2},
                                            {d.width, d.height}, draw.rotationDegrees, draw.flipX,
                                            draw.flipY, fill, draw.color);
        }
        return;
    }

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
    if (recording_) {
        Command command;
        command.kind = Command::Kind::Fill;
        command.rect = screenRect;
        command.color = color;
        command.reach = Reach(screenRect, 0);
        command.clip = clip_;
        if (clip_) command.reach = Intersection(command.reach, *clip_);
        frame_.push_back(std::move(command));
        return;
    }
    shownValid_ = false;
    UnshownWhole();
    SDL_Surface* target = CpuTarget();
    FillRectNow(screenRect, color, target, ClipNow(target));
}

void SdlRenderer::FillRectNow(Rect screenRect, Color color, SDL_Surface* target, const Clip& clip) {
    const Rect at = WholePixels(screenRect);
    const SDL_FRect rect{at.x, at.y, at.width, at.height};
    if (target) {
        SDL_RenderFlush(renderer_);
        software_blend::FillRect(target, clip, static_cast<int>(rect.x), static_cast<int>(rect.y),
                                 static_cast<int>(rect.w), static_cast<int>(rect.h), color);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::DrawText(const TextDraw& draw) {
    if (recording_) {
        const std::optional<Rect> placed = text_->Measure(draw);
        if (!placed) return;
        Command command;
        command.kind = Command::Kind::Text;
        command.words = std::string(draw.text);
        command.text = draw;
        command.text.text = {};  // the words are kept in the command itself
        // A turned label turns about its box's centre, not its pixels' own.
        Rect around = *placed;
        if (draw.rotationDegrees != 0) {
            const float cx = draw.box.x + draw.box.width / 2, cy = draw.box.y + draw.box.height / 2;
            const float dx =
                std::max(std::abs(placed->x - cx), std::abs(placed->x + placed->width - cx));
            const float dy =
                std::max(std::abs(placed->y - cy), std::abs(placed->y + placed->height - cy));
            around = {cx - dx, cy - dy, 2 * dx, 2 * dy};
        }
        command.reach = Reach(around, draw.rotationDegrees);
        command.clip = clip_;
        if (clip_) command.reach = Intersection(command.reach, *clip_);
        frame_.push_back(std::move(command));
        return;
    }
    shownValid_ = false;
    UnshownWhole();
    text_->Draw(draw);
}

bool SdlRenderer::PrepareText(const TextDraw& draw, bool mayMake) {
    return text_->Prepare(draw, mayMake);
}

void SdlRenderer::BeginPreparingText() { text_->BeginPreparing(); }

long long SdlRenderer::preparedTextBytes() const { return text_->heldBytes(); }

void SdlRenderer::DrawNow(const Command& command, SDL_Surface* target, const Clip& area) {
    // Without a target the draw goes through SDL, which clips by its own rectangle.
    if (!target) ApplySdlClip(command.clip);
    const Clip clip = target && command.clip ? Intersection(area, *command.clip) : area;
    switch (command.kind) {
        case Command::Kind::Texture:
            DrawTextureNow(command.texture, target, clip);
            return;
        case Command::Kind::Fill:
            FillRectNow(command.rect, command.color, target, clip);
            return;
        case Command::Kind::Text: {
            TextDraw draw = command.text;
            draw.text = command.words;
            if (target) ApplySdlClip(clip);
            text_->Draw(draw);
            return;
        }
    }
}

bool SdlRenderer::SolidColumns(const Command& command, int top, int bottom, int& left,
                               int& right) const {
    if (command.clip && (top < command.clip->y || bottom > command.clip->y + command.clip->height))
        return false;
    if (command.kind == Command::Kind::Fill) {
        if (command.color.a < 1) return false;
        const Rect at = WholePixels(command.rect);
        if (top < at.y || bottom > at.y + at.height) return false;
        left = static_cast<int>(at.x);
        right = static_cast<int>(at.x + at.width);
    } else if (command.kind == Command::Kind::Texture) {
        const TextureDraw& draw = command.texture;
        if (draw.color.a < 1 || draw.fillAmount < 1) return false;
        auto it = textures_.find(draw.texture);
        if (it == textures_.end()) return false;
        const Texture& texture = it->second;
        const SoftwareImage& image = texture.cpu;
        const Rect at = WholePixels(draw.destination);
        // Only a plain copy is sure to paint its pixels as they are.
        if (!CopiedUnscaled(draw, at, texture.width, texture.height)) return false;
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        if (top < y || bottom > y + texture.height || image.solidEnd.empty()) return false;
        int from = 0, to = texture.width;  // the columns solid in every row of the band
        for (int row = top; row < bottom && from < to; ++row) {
            const int source = draw.flipY ? texture.height - 1 - (row - y) : row - y;
            const int start = image.solidStart[source], end = image.solidEnd[source];
            from = std::max(from, draw.flipX ? texture.width - end : start);
            to = std::min(to, draw.flipX ? texture.width - start : end);
        }
        left = x + from;
        right = x + to;
    } else {
        return false;
    }
    if (command.clip) {
        left = std::max(left, command.clip->x);
        right = std::min(right, command.clip->x + command.clip->width);
    }
    return left < right;
}

bool SdlRenderer::WideCopy(const Command& command, int bandWidth) const {
    if (command.kind != Command::Kind::Texture || command.reach.width * 2 < bandWidth) return false;
    auto it = textures_.find(command.texture.texture);
    return it != textures_.end() &&
           CopiedUnscaled(command.texture, WholePixels(command.texture.destination),
                          it->second.width, it->second.height);
}

std::size_t SdlRenderer::FirstSeen(const Clip& band, std::vector<Hidden>* hidden) const {
    // From the last draw back, the columns painted solid so far; once they span the band,
    // nothing drawn before can show there.
    std::vector<std::pair<int, int>> solid;  // sorted, apart
    const int bandRight = band.x + band.width;
    // Hidden stretches narrower than this are drawn anyway: a piece costs more.
    constexpr int kNarrowestHidden = 32;
    for (std::size_t i = frame_.size(); i-- > 0;) {
        const Command& command = frame_[i];
        if (!Overlap(command.reach, band)) continue;
        // A backdrop (wide, copied as it is) skips the stretches later draws paint solid:
        // the sky behind the hills and the ground, the hills behind the ground.
        if (hidden && !solid.empty() && WideCopy(command, band.width)) {
            const int reachRight = command.reach.x + command.reach.width;
            for (const auto& [solidLeft, solidRight] : solid) {
                const int left = std::max(solidLeft, command.reach.x);
                const int right = std::min(solidRight, reachRight);
                if (right - left >= kNarrowestHidden)
                    hidden->push_back({i, band.y, band.y + band.height, left, right});
            }
        }
        int left = 0, right = 0;
        if (!SolidColumns(command, band.y, band.y + band.height, left, right)) continue;
        left = std::max(left, band.x);
        right = std::min(right, bandRight);
        if (left >= right) continue;
        auto at = std::lower_bound(solid.begin(), solid.end(), std::pair{left, right});
        at = solid.insert(at, {left, right});
        // Merge with the neighbours it touches.
        if (at != solid.begin() && std::prev(at)->second >= at->first) --at;
        while (std::next(at) != solid.end() && std::next(at)->first <= at->second) {
            at->second = std::max(at->second, std::next(at)->second);
            solid.erase(std::next(at));
        }
        if (solid.size() == 1 && solid[0].first <= band.x && solid[0].second >= bandRight) return i;
    }
    return frame_.size();  // nothing hides all of it
}

void SdlRenderer::Redraw(SDL_Surface* target, const Clip& clip) {
    // Bands of rows that later solid draws cover from side to side (the ground, the lower
    // part of hills, a panel) start drawing there: what lies beneath would be painted over.
    constexpr int kBandRows = 32;
    const int bottom = clip.y + clip.height;
    hidden_.clear();
    std::vector<std::size_t> firsts;
    for (int top = clip.y; top < bottom; top += kBandRows)
        firsts.push_back(
            FirstSeen({clip.x, top, clip.width, std::min(kBandRows, bottom - top)}, &hidden_));
    // Each backdrop's hidden stretches together, band under band, left to right.
    std::sort(hidden_.begin(), hidden_.end(), [](const Hidden& a, const Hidden& b) {
        return std::tie(a.draw, a.top, a.left) < std::tie(b.draw, b.top, b.left);
    });
    std::size_t regionFirst = 0;
    int regionTop = clip.y;
    for (std::size_t band = 0; band < firsts.size(); ++band) {
        const int top = clip.y + static_cast<int>(band) * kBandRows;
        if (band > 0 && firsts[band] != regionFirst) {
            RedrawRegion(target, {clip.x, regionTop, clip.width, top - regionTop}, regionFirst);
            regionTop = top;
        }
        regionFirst = firsts[band];
    }
    RedrawRegion(target, {clip.x, regionTop, clip.width, bottom - regionTop}, regionFirst);
    SDL_RenderFlush(renderer_);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::RedrawRegion(SDL_Surface* target, const Clip& clip, std::size_t hidden) {
    // Under a dim, what the draws up to it make is kept: a popup zooming in or a wheel
    // turning is drawn over a copy of it instead of over the whole scene again.
    const bool sceneSeen = hidden >= frame_.size() || hidden < veil_;
    if (!useUnder_ || !sceneSeen) {
        RedrawFrom(target, clip, hidden, static_cast<std::size_t>(-1), true);
        return;
    }
    // Where the copy is stale, the scene is drawn again there first (on the target, its
    // labels through SDL too) and copied in.
    const std::vector<Clip> stale = underStale_;
    bool drawnWhole = false;
    for (const Clip& area : stale) {
        const Clip part = Intersection(area, clip);
        if (part.width <= 0 || part.height <= 0) continue;
        RedrawFrom(target, part, hidden, veil_);
        SDL_RenderFlush(renderer_);
        CopyPixels(target, under_, part);
        UnderFresh(part);
        drawnWhole = drawnWhole || part == clip;
    }
    SDL_RenderFlush(renderer_);  // labels queued for an earlier area land before the copy
    if (!drawnWhole) CopyPixels(under_, target, clip);
    for (std::size_t i = veil_; i < frame_.size(); ++i)
        if (Overlap(frame_[i].reach, clip)) {
            DrawNow(frame_[i], target, clip);
            ++redrawnDraws_;
        }
}

void SdlRenderer::RedrawFrom(SDL_Surface* target, const Clip& clip, std::size_t hidden,
                             std::size_t end, bool skipHidden) {
    const auto stop = frame_.begin() + static_cast<std::ptrdiff_t>(std::min(end, frame_.size()));
    auto first = hidden < frame_.size() ? frame_.begin() + static_cast<std::ptrdiff_t>(hidden)
                                        : std::find_if(frame_.begin(), stop, [&](const Command& c) {
                                              return Overlap(c.reach, clip);
                                          });
    // A backdrop that paints all of the area makes the clear needless.
    if (hidden >= frame_.size() && (first == stop || !CoversClip(*first, clip)))
        FillRectNow({static_cast<float>(clip.x), static_cast<float>(clip.y),
                     static_cast<float>(clip.width), static_cast<float>(clip.height)},
                    {clearColor_.r, clearColor_.g, clearColor_.b, 1}, target, clip);
    for (auto it = first; it < stop; ++it)
        if (Overlap(it->reach, clip)) {
            const auto i = static_cast<std::size_t>(it - frame_.begin());
            if (skipHidden)
                DrawAroundHidden(*it, i, target, clip);
            else
                DrawNow(*it, target, clip);
            ++redrawnDraws_;
        }
}

void SdlRenderer::DrawAroundHidden(const Command& command, std::size_t draw, SDL_Surface* target,
                                   const Clip& clip) {
    auto at = std::lower_bound(hidden_.begin(), hidden_.end(), draw,
                               [](const Hidden& h, std::size_t d) { return h.draw < d; });
    const int bottom = clip.y + clip.height, right = clip.x + clip.width;
    int y = clip.y;  // rows above y are drawn
    for (; at != hidden_.end() && at->draw == draw && at->top < bottom;) {
        if (at->bottom <= clip.y) {
            ++at;
            continue;
        }
        // The rows down to the band drawn whole, then the band around its hidden stretches.
        const int top = std::max(at->top, clip.y), bandBottom = std::min(at->bottom, bottom);
        if (top > y) DrawNow(command, target, {clip.x, y, right - clip.x, top - y});
        int x = clip.x;
        for (const int band = at->top; at != hidden_.end() && at->draw == draw && at->top == band;
             ++at) {
            const int left = std::max(at->left, clip.x);
            if (left > x) DrawNow(command, target, {x, top, left - x, bandBottom - top});
            x = std::max(x, std::min(at->right, right));
        }
        if (x < right) DrawNow(command, target, {x, top, right - x, bandBottom - top});
        y = bandBottom;
    }
    if (y < bottom) DrawNow(command, target, {clip.x, y, right - clip.x, bottom - y});
}

std::size_t SdlRenderer::VeilEnd(const SDL_Surface* target) const {
    for (std::size_t i = frame_.size(); i-- > 0;) {
        const Command& c = frame_[i];
        if (c.kind != Command::Kind::Fill || c.color.a >= 1) continue;
        const Rect at = WholePixels(c.rect);
        const bool screenWide =
            at.x <= 0 && at.y <= 0 && at.x + at.width >= target->w && at.y + at.height >= target->h;
        const bool unclipped = !c.clip || (c.clip->x <= 0 && c.clip->y <= 0 &&
                                           c.clip->x + c.clip->width >= target->w &&
                                           c.clip->y + c.clip->height >= target->h);
        if (screenWide && unclipped) return i + 1;
    }
    return 0;
}

bool SdlRenderer::TranslucentCover(const SDL_Surface* target) const {
    const Clip all = Clip::All(target);
    return std::any_of(frame_.begin() + static_cast<std::ptrdiff_t>(veil_), frame_.end(),
                       [&](const Command& c) {
                           return c.kind == Command::Kind::Texture && c.texture.color.a < 1 &&
                                  Intersection(c.reach, all) == all;
                       });
}

void SdlRenderer::FreeUnder() {
    if (under_) SDL_FreeSurface(under_);
    under_ = nullptr;
    underStale_.clear();
    veil_ = 0;
    useUnder_ = false;
    stillFrames_ = 0;
}

void SdlRenderer::UpdateUnder(SDL_Surface* target) {
    useUnder_ = false;
    const std::size_t veil = VeilEnd(target);
    if (veil == 0) {  // no dim: nothing kept (a level without its pause holds no copy)
        FreeUnder();
        return;
    }
    const Clip all = Clip::All(target);
    // Under a draw that paints the whole target solid (the loading panel over a popup) the
    // scene shows nowhere: a copy of it would be megabytes for nothing.
    if (FirstSeen(all) >= veil) {
        FreeUnder();
        veil_ = veil;
        return;
    }
    const bool sameScene = veil == veil_ && shownValid_ && target == shownTarget_ &&
                           clearColor_ == shownClear_ && shown_.size() >= veil;
    veil_ = veil;
    // A cover fading in or out over the popup (the loading panel on its way to the next
    // scene) changes every pixel while it fades: those few frames draw the scene again
    // rather than hold megabytes of copy beside the art the next scene is making.
    // Nor while the scene's art is still being made (a first start, its images held whole
    // while they become textures): the copy's megabytes would lie beside theirs.
    if (artInMaking_ || TranslucentCover(target)) {
        if (under_) SDL_FreeSurface(under_);
        under_ = nullptr;
        underStale_ = {all};
        stillFrames_ = 0;
        return;
    }
    // A dim just drawn: this frame is drawn as without it, the copy is made from the next
    // one on (the frame that opens a popup has enough to do).
    if (!sameScene) {
        underStale_ = {all};
        return;
    }
    // The copy holds the last frame's scene: where a draw of it changed, it is stale.
    long long changed = 0;
    for (std::size_t i = 0; i < veil; ++i) {
        if (frame_[i] == shown_[i]) continue;
        const Clip was = Intersection(shown_[i].reach, all);
        const Clip is = Intersection(frame_[i].reach, all);
        MarkUnderStale(was);
        MarkUnderStale(is);
        changed += Area(was) + Area(is);
    }
    // The dim fades or the scene moves under it: making the copy again would not pay.
    if (changed * 2 > Area(all)) {
        underStale_ = {all};
        return;
    }
    // A popup that stays still draws nothing anew over the copy (a hero swaying beneath the
    // dim is drawn again either way): a third of a second after its zoom has settled the
    // copy's megabytes go, and it is made again when the popup moves.
    const bool popupStill =
        frame_.size() == shown_.size() &&
        std::equal(frame_.begin() + static_cast<std::ptrdiff_t>(veil), frame_.end(),
                   shown_.begin() + static_cast<std::ptrdiff_t>(veil));
    stillFrames_ = popupStill ? stillFrames_ + 1 : 0;
    if (stillFrames_ > kStillFramesKept) {
        if (under_) SDL_FreeSurface(under_);
        under_ = nullptr;
        return;
    }
    const bool fits = under_ && under_->w == target->w && under_->h == target->h &&
                      under_->format->format == target->format->format;
    if (!fits) {
        if (under_) SDL_FreeSurface(under_);
        under_ =
            SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, target->format->format);
        underStale_ = {all};
        underMadeAnew_ = true;
        if (under_) {
            // The target shows the last frame: beyond the reach of what it drew over the dim
            // it holds the scene under the dim already. Only the popup's own area (and what
            // changed beneath the dim since) is left to draw, not the whole scene again.
            CopyPixels(target, under_, all);
            underStale_.clear();
            underMadeAnew_ = true;
            for (std::size_t i = veil; i < shown_.size(); ++i)
                MarkUnderStale(Intersection(shown_[i].reach, all));
            for (std::size_t i = 0; i < veil; ++i) {
                if (frame_[i] == shown_[i]) continue;
                MarkUnderStale(Intersection(shown_[i].reach, all));
                MarkUnderStale(Intersection(frame_[i].reach, all));
            }
        }
    }
    useUnder_ = under_ != nullptr;
}

void SdlRenderer::MarkUnderStale(Clip area) {
    AddMerged(underStale_, area);
    constexpr std::size_t kMostAreas = 16;
    if (underStale_.size() > kMostAreas) {
        Clip around = underStale_.front();
        for (const Clip& c : underStale_) around = Union(around, c);
        underStale_ = {around};
    }
}

void SdlRenderer::UnderFresh(const Clip& clip) {
    // What is left of each stale area outside the clip: up to four pieces around it.
    std::vector<Clip> left;
    for (const Clip& c : underStale_) {
        if (!Overlap(c, clip)) {
            left.push_back(c);
            continue;
        }
        const int cRight = c.x + c.width, cBottom = c.y + c.height;
        const int top = std::max(c.y, clip.y), bottom = std::min(cBottom, clip.y + clip.height);
        if (c.y < clip.y) left.push_back({c.x, c.y, c.width, clip.y - c.y});
        if (cBottom > clip.y + clip.height)
            left.push_back({c.x, clip.y + clip.height, c.width, cBottom - clip.y - clip.height});
        if (c.x < clip.x) left.push_back({c.x, top, clip.x - c.x, bottom - top});
        if (cRight > clip.x + clip.width)
            left.push_back({clip.x + clip.width, top, cRight - clip.x - clip.width, bottom - top});
    }
    underStale_ = std::move(left);
}

void SdlRenderer::CopyPixels(SDL_Surface* from, SDL_Surface* to, const Clip& clip) {
    const Clip area = Intersection(Intersection(clip, Clip::All(from)), Clip::All(to));
    if (area.width <= 0 || area.height <= 0) return;
    if (SDL_MUSTLOCK(from)) SDL_LockSurface(from);
    if (SDL_MUSTLOCK(to)) SDL_LockSurface(to);
    const auto bytes = static_cast<std::size_t>(area.width) * 4;
    for (int y = area.y; y < area.y + area.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(to->pixels) + y * to->pitch + area.x * 4,
                    static_cast<const std::uint8_t*>(from->pixels) + y * from->pitch + area.x * 4,
                    bytes);
    if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
    if (SDL_MUSTLOCK(from)) SDL_UnlockSurface(from);
}

std::vector<Clip> SdlRenderer::Damage(SDL_Surface* target) const {
    const Clip all = Clip::All(target);
    const bool whole = !shownValid_ || target != shownTarget_ || target->w != shownWidth_ ||
                       target->h != shownHeight_ || !(clearColor_ == shownClear_) ||
                       frame_.size() != shown_.size();
    if (whole) return {all};
    std::vector<Clip> damage;
    auto add = [&](const Clip& reach) { AddMerged(damage, Intersection(reach, all)); };
    for (std::size_t i = 0; i < frame_.size(); ++i) {
        if (frame_[i] == shown_[i]) continue;  // (KeepWhatLooksTheSame made them equal)
        add(shown_[i].reach);
        add(frame_[i].reach);
    }
    constexpr std::size_t kMostAreas = 16;
    long long area = 0;
    for (const Clip& c : damage) area += Area(c);
    // Most of the screen changed (a level scrolling): one whole redraw is cheaper.
    if (damage.size() > kMostAreas || area * 2 > Area(all)) return {all};
    return damage;
}

void SdlRenderer::KeepWhatLooksTheSame(SDL_Surface* target) {
    const bool comparable = shownValid_ && target == shownTarget_ && target->w == shownWidth_ &&
                            target->h == shownHeight_ && clearColor_ == shownClear_ &&
                            frame_.size() == shown_.size();
    if (!comparable) return;
    // A draw that moved by less than can be seen is drawn where it is shown, so that the
    // screen stays exactly what shown_ says and small moves add up until they show.
    for (std::size_t i = 0; i < frame_.size(); ++i)
        if (LooksTheSame(frame_[i], shown_[i])) frame_[i] = shown_[i];
}

void SdlRenderer::Flush() {
    if (!recording_) return;
    recording_ = false;
    SDL_Surface* target = CpuTarget();
    if (!target) {  // the window lost its surface mid-frame: draw through SDL
        shownValid_ = false;
        UnshownWhole();
        Clear(clearColor_);
        for (const Command& command : frame_) DrawNow(command, nullptr, {});
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    redrawnPixels_ = 0;
    redrawnDraws_ = 0;
    KeepWhatLooksTheSame(target);
    UpdateUnder(target);
    std::vector<Clip> damage = Damage(target);
    // A copy made anew is made whole, so that no stale piece of it is left to draw later.
    if (useUnder_ && underMadeAnew_)
        for (const Clip& stale : underStale_) AddMerged(damage, stale);
    underMadeAnew_ = false;
    for (const Clip& clip : damage) {
        Redraw(target, clip);
        redrawnPixels_ += Area(clip);
        Unshown(clip);
    }
    shown_ = std::move(frame_);
    frame_.clear();
    shownTarget_ = target;
    shownWidth_ = target->w;
    shownHeight_ = target->h;
    shownClear_ = clearColor_;
    shownValid_ = true;
}

long long SdlRenderer::textImagesMade() const { return text_->imagesMade(); }

void SdlRenderer::FreeTextUnusedThisFrame() { text_->FreeUnusedThisFrame(); }

void SdlRenderer::EndFrame() {
    Flush();
    text_->EndFrame();
}

void SdlRenderer::UnshownWhole() {
    unshownWhole_ = true;
    unshown_.clear();
}

void SdlRenderer::Unshown(const Clip& area) {
    if (unshownWhole_) return;
    // A few areas are sent one by one; beyond that one copy of the whole is cheaper.
    constexpr std::size_t kMostAreas = 16;
    if (unshown_.size() >= kMostAreas)
        UnshownWhole();
    else
        unshown_.push_back(area);
}

void SdlRenderer::Present() {
    Flush();
    SDL_Surface* target = CpuTarget();
    // On the CPU a frame that changed no pixel is the one the window already shows: showing
    // it again would copy the whole screen to the display for nothing (an idle menu).
    // Through the GPU every frame is drawn anew and must be shown.
    if (target && !unshownWhole_ && unshown_.empty()) {
        presented_.clear();
        return;
    }
    const bool whole = unshownWhole_ || !target;
    presented_ = whole ? std::vector<Clip>{target ? Clip::All(target) : Clip{}} : unshown_;
    unshownWhole_ = false;
    unshown_.clear();
    ++presentedFrames_;
    if (window_ && target && !whole) {
        // Only the areas drawn again go to the window: a swaying hero sends his own box,
        // not the whole screen.
        SDL_RenderFlush(renderer_);
        std::vector<SDL_Rect> rects;
        rects.reserve(presented_.size());
        for (const Clip& c : presented_) rects.push_back({c.x, c.y, c.width, c.height});
        if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) ==
            0)
            return;
        presented_ = {Clip::All(target)};  // try the whole frame instead
    }
    SDL_RenderPresent(renderer_);
}

PixelImage SdlRenderer::ReadPixels() {
    PixelImage image;
    SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
    if (image.empty()) return {};
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    Flush();
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                             image.width * 4) != 0) {
        Log::Error(std::string("render: cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return image;
}

}  // namespace host

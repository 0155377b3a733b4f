#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

namespace test {

/// A screenshot's pixels, RGBA, row by row.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    /// The pixels of the strip [x0, x1) × [y0, y1), row by row.
    std::vector<std::uint32_t> Strip(int x0, int x1, int y0, int y1) const {
        std::vector<std::uint32_t> out;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) out.push_back(pixels[static_cast<size_t>(y) * width + x]);
        return out;
    }
};

/// The PNG file's pixels, or nothing when it cannot be read.
inline std::optional<Shot> ReadShot(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Shot shot{rgba->w, rgba->h, {}};
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
        shot.pixels.insert(shot.pixels.end(), row, row + rgba->w);
    }
    SDL_FreeSurface(rgba);
    return shot;
}

}  // namespace test

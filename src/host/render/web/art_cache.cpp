#include "host/render/art_cache.h"

// The browser build keeps no rasterized art on disk (render/web/svg_rasterizer.cpp never
// opens a cache): every read misses and nothing is written.

namespace host {

ArtCache::ArtCache(std::filesystem::path folder, std::size_t) : folder_(std::move(folder)) {}

std::string ArtCache::Name(std::string_view, std::string_view, int, int) const { return {}; }
std::string ArtCache::Digest(std::string_view) { return {}; }

std::shared_ptr<PixelImage> ArtCache::Read(const std::string&, int, int, std::string&) const {
    return nullptr;
}

bool ArtCache::Holds(const std::string&, int, int) const { return false; }

void ArtCache::Write(const std::string&, const PixelImage&, std::string&) const {}

std::optional<ArtCache::Measures> ArtCache::ReadMeasures(std::string_view, std::string&) const {
    return std::nullopt;
}

void ArtCache::WriteMeasures(std::string_view, const Measures&, std::string&) const {}

void ArtCache::Trim(std::size_t) const {}

}  // namespace host

#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "host/render/renderer.h"

namespace host {

/// Rasterized art kept on disk between runs: drawing vector art costs tens of milliseconds a
/// screen, reading it back a few. One file per image, named by a digest of everything that
/// decides its pixels (the SVG's bytes, the element, the size, the rasterizer and library
/// versions), so a changed file or a new version simply misses. Files are written whole under a
/// temporary name and then renamed, and checked for their size and a checksum of their pixels
/// when read: a damaged one is removed (with a warning) and the art drawn again. Past the byte
/// budget the least recently used files go when the cache opens. Any thread may read and write;
/// problems come back as text for the caller to log (the log is the main thread's).
class ArtCache {
public:
    /// A cache in folder (made when missing); with no usable folder every read misses and
    /// nothing is written (warned). Main thread.
    explicit ArtCache(std::filesystem::path folder, std::size_t budgetBytes = kDefaultBudgetBytes);

    /// Enough for every screen of art at two window sizes.
    static constexpr std::size_t kDefaultBudgetBytes = 96u << 20;
    /// Images of this size or more (backdrops) are neither kept nor looked for: every zoom
    /// step and window size makes a new one, which would churn through the budget and write
    /// megabytes a frame, while drawing one again is a few milliseconds on a thread of its own.
    static constexpr std::size_t kLargestImageBytes = 1u << 20;

    /// The digest naming an image: 32 hex digits over the parts given.
    static std::string Name(std::string_view documentDigest, std::string_view elementId, int width,
                            int height);
    /// A digest of a document's bytes, for Name.
    static std::string Digest(std::string_view bytes);

    /// The image of that name, width × height, or nullptr when there is none; a damaged
    /// file is removed and said in problem.
    std::shared_ptr<PixelImage> Read(const std::string& name, int width, int height,
                                     std::string& problem) const;
    /// Keeps the image under that name. The first failure is said in problem; later ones
    /// are ignored (the art is drawn again next run).
    void Write(const std::string& name, const PixelImage& image, std::string& problem) const;

    const std::filesystem::path& folder() const { return folder_; }
    bool usable() const { return usable_; }

private:
    void Trim(std::size_t budgetBytes) const;

    std::filesystem::path folder_;
    bool usable_ = false;
    mutable std::atomic<bool> writeFailed_{false};
};

}  // namespace host

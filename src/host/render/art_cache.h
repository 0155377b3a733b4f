#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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
///
/// Beside the images it keeps where each document's art lies (its size and its elements'
/// bounds), and a note of the drawing libraries' versions with the files they were read from:
/// while those files stay as noted, a run whose art is all here never opens the libraries.
class ArtCache {
public:
    /// A cache in folder (made when missing); with no usable folder every read misses and
    /// nothing is written (warned). Opens the drawing libraries unless the folder's note
    /// still holds for them. Main thread.
    explicit ArtCache(std::filesystem::path folder, std::size_t budgetBytes = kDefaultBudgetBytes);

    /// Enough for every screen of art at two window sizes.
    static constexpr std::size_t kDefaultBudgetBytes = 96u << 20;

    /// The digest naming an image: 32 hex digits over the parts given and the drawing
    /// libraries' versions.
    std::string Name(std::string_view documentDigest, std::string_view elementId, int width,
                     int height) const;
    /// A digest of a document's bytes, for Name.
    static std::string Digest(std::string_view bytes);

    /// The image of that name, width × height, or nullptr when there is none; a damaged
    /// file is removed and said in problem.
    std::shared_ptr<PixelImage> Read(const std::string& name, int width, int height,
                                     std::string& problem) const;
    /// Whether an image of that name and size is there to Read (not whether it is whole).
    bool Holds(const std::string& name, int width, int height) const;
    /// Keeps the image under that name. The first failure is said in problem; later ones
    /// are ignored (the art is drawn again next run).
    void Write(const std::string& name, const PixelImage& image, std::string& problem) const;

    /// Where one element's art lies in its document (see SvgRasterizer::Bounds): its bounds,
    /// or none with the warning that said why.
    struct ElementBounds {
        std::optional<Rect> bounds;
        std::string warning;
        friend bool operator==(const ElementBounds&, const ElementBounds&) = default;
    };
    /// What was measured of one document: its size in reference pixels and its elements.
    struct Measures {
        double width = 0;
        double height = 0;
        std::map<std::string, ElementBounds, std::less<>> elements;
        friend bool operator==(const Measures&, const Measures&) = default;
    };
    /// The measures of the document with that digest, or nullopt when there are none; a
    /// damaged file is removed and said in problem.
    std::optional<Measures> ReadMeasures(std::string_view documentDigest,
                                         std::string& problem) const;
    /// Keeps them (whole, replacing any before); failures as for Write. An element whose id
    /// or warning holds a line break is left out (measured again next run).
    void WriteMeasures(std::string_view documentDigest, const Measures& measures,
                       std::string& problem) const;

    /// Whether the drawing libraries were opened to learn their versions (the folder's note
    /// did not hold).
    bool openedLibraries() const { return openedLibraries_; }

    const std::filesystem::path& folder() const { return folder_; }
    bool usable() const { return usable_; }

private:
    void Trim(std::size_t budgetBytes) const;
    /// Sets libraries_ from the note or from the libraries themselves (noting them).
    void LearnLibraries();
    /// Writes the pieces, one after the other, whole under the file's name (see Write).
    bool WriteWhole(const std::filesystem::path& file,
                    std::initializer_list<std::string_view> pieces) const;

    std::filesystem::path folder_;
    bool usable_ = false;
    bool openedLibraries_ = false;
    std::string libraries_;  ///< the drawing libraries' versions, as Name takes them
    mutable std::atomic<bool> writeFailed_{false};
};

}  // namespace host

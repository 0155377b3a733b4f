#include "host/render/art_cache.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <sodium.h>
#include <unistd.h>

#include "host/engine/log.h"
#include "host/render/vector_library.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A file: the magic, width and height (native 32-bit words: the cache never leaves the
// machine), a checksum of the pixels, the straight RGBA pixels.
constexpr char kMagic[8] = {'V', 'O', 'N', 'K', 'A', 'R', 'T', '2'};
constexpr std::size_t kHeaderBytes =
    sizeof kMagic + 2 * sizeof(std::uint32_t) + sizeof(std::uint64_t);
constexpr const char* kSuffix = ".art";
/// Part of every name: raise it whenever SvgRasterizer draws the same art differently or the
/// file layout changes, so that files of the old kind are never read (they age out instead).
constexpr std::string_view kDrawingVersion = "flatten 0.25, straight rgba, file 2";

std::atomic<unsigned> nextTemporary{0};

/// Catches pixels that a crash or power cut left wrong in a file of the right size. Not a
/// secure digest, and need not be: it runs at memory speed, where a cryptographic one took
/// longer than reading the files.
std::uint64_t PixelChecksum(const std::vector<std::uint8_t>& pixels) {
    std::uint64_t sum = 0x9E3779B97F4A7C15ull ^ pixels.size();
    const std::uint8_t* p = pixels.data();
    const std::size_t words = pixels.size() / 8;
    for (std::size_t i = 0; i < words; ++i, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        sum = (sum ^ word) * 0xFF51AFD7ED558CCDull;
        sum ^= sum >> 29;
    }
    for (std::size_t i = words * 8; i < pixels.size(); ++i)
        sum = (sum ^ pixels[i]) * 0x100000001B3ull;
    return sum;
}

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

}  // namespace

ArtCache::ArtCache(fs::path folder, std::size_t budgetBytes) : folder_(std::move(folder)) {
    std::error_code error;
    fs::create_directories(folder_, error);
    usable_ = !error && fs::is_directory(folder_, error) && ::access(folder_.c_str(), W_OK) == 0;
    if (!usable_) {
        Log::Warning("art: cannot keep drawn art in " + folder_.string() +
                     ": the folder cannot be written");
        return;
    }
    if (sodium_init() < 0) {
        usable_ = false;
        Log::Warning("art: cannot keep drawn art: libsodium cannot start");
        return;
    }
    Trim(budgetBytes);
}

std::string ArtCache::Digest(std::string_view bytes) {
    std::array<unsigned char, 16> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                       0);
    return Hex(digest.data(), digest.size());
}

std::string ArtCache::Name(std::string_view documentDigest, std::string_view elementId, int width,
                           int height) {
    // Each part ends in a zero byte, so that no two different lists read the same.
    const VectorLibrary* vector = VectorLibrary::Get();
    const std::string cairoVersion = vector ? vector->cairo_version_string() : "";
    std::string parts;
    for (std::string_view part : {documentDigest, elementId, std::string_view(kDrawingVersion),
                                  std::string_view(cairoVersion)}) {
        parts.append(part);
        parts += '\0';
    }
    // The library that draws, as loaded (an upgrade without a rebuild may draw differently).
    if (vector)
        parts += std::to_string(vector->major) + "." + std::to_string(vector->minor) + "." +
                 std::to_string(vector->micro);
    parts += '\0' + std::to_string(width) + "x" + std::to_string(height);
    return Digest(parts);
}

std::shared_ptr<PixelImage> ArtCache::Read(const std::string& name, int width, int height,
                                           std::string& problem) const {
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * height * 4;
    if (!usable_ || width <= 0 || height <= 0 || pixelBytes >= kLargestImageBytes) return nullptr;
    const fs::path file = folder_ / (name + kSuffix);
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;  // not drawn before
    char magic[sizeof kMagic] = {};
    std::uint32_t size[2] = {};
    std::uint64_t checksum = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(size), sizeof size);
    in.read(reinterpret_cast<char*>(&checksum), sizeof checksum);
    std::error_code error;
    const bool valid = in && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
                       size[0] == static_cast<std::uint32_t>(width) &&
                       size[1] == static_cast<std::uint32_t>(height) &&
                       fs::file_size(file, error) == kHeaderBytes + pixelBytes && !error;
    auto image = std::make_shared<PixelImage>();
    if (valid) {
        image->width = width;
        image->height = height;
        image->rgba.resize(pixelBytes);
        in.read(reinterpret_cast<char*>(image->rgba.data()),
                static_cast<std::streamsize>(pixelBytes));
    }
    if (!valid || !in || PixelChecksum(image->rgba) != checksum) {
        in.close();
        fs::remove(file, error);
        problem = "a damaged drawn image was removed and is drawn again: " + file.string();
        return nullptr;
    }
    // Read recently: the last to go when the cache trims itself.
    fs::last_write_time(file, fs::file_time_type::clock::now(), error);
    return image;
}

void ArtCache::Write(const std::string& name, const PixelImage& image, std::string& problem) const {
    // After a failure (a full disk) the run stops trying: the art is drawn again next run.
    if (!usable_ || writeFailed_ || image.width <= 0 || image.height <= 0 ||
        image.rgba.size() >= kLargestImageBytes)
        return;
    const fs::path file = folder_ / (name + kSuffix);
    const fs::path temporary = folder_ / (name + ".tmp" + std::to_string(::getpid()) + "-" +
                                          std::to_string(nextTemporary.fetch_add(1)));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::uint32_t size[2] = {static_cast<std::uint32_t>(image.width),
                                       static_cast<std::uint32_t>(image.height)};
        const std::uint64_t checksum = PixelChecksum(image.rgba);
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        out.write(reinterpret_cast<const char*>(&checksum), sizeof checksum);
        out.write(reinterpret_cast<const char*>(image.rgba.data()),
                  static_cast<std::streamsize>(image.rgba.size()));
        out.close();
        std::error_code error;
        if (out && !(fs::rename(temporary, file, error), error)) return;
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    if (!writeFailed_.exchange(true))
        problem += (problem.empty() ? "" : "; ") +
                   ("cannot keep drawn art in " + folder_.string() + ": a file cannot be written");
}

void ArtCache::Trim(std::size_t budgetBytes) const {
    struct Entry {
        fs::path file;
        fs::file_time_type used;
        std::uintmax_t bytes;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    const auto staleTemporary = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    std::error_code error;
    fs::directory_iterator items(folder_, error);
    for (; !error && items != fs::directory_iterator(); items.increment(error)) {
        const fs::directory_entry& item = *items;
        std::error_code entryError;  // a file that vanished or cannot be read is skipped
        if (!item.is_regular_file(entryError)) continue;
        const fs::path& file = item.path();
        const auto used = item.last_write_time(entryError);
        if (entryError) continue;
        // A temporary file left by a run that ended mid-write (a recent one may be another
        // run's, writing now).
        if (file.filename().string().find(".tmp") != std::string::npos) {
            if (used < staleTemporary) fs::remove(file, entryError);
            continue;
        }
        if (file.extension() != kSuffix) continue;
        const std::uintmax_t bytes = item.file_size(entryError);
        if (entryError) continue;
        entries.push_back({file, used, bytes});
        total += bytes;
    }
    if (total <= budgetBytes) return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& entry : entries) {
        if (total <= budgetBytes) break;
        if (fs::remove(entry.file, error)) total -= entry.bytes;
    }
}

}  // namespace host

#include "host/render/art_cache.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/engine/log.h"
#include "host/platform/shared_library.h"
#include "host/render/vector_library.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A file: the magic, width and height (native 32-bit words: the cache never leaves the
// machine), a checksum of the pixels, the encoding, then the straight RGBA pixels as they are
// (kRaw) or as runs of one pixel (kRuns: pairs of words, a count and the pixel).
constexpr char kMagic[8] = {'V', 'O', 'N', 'K', 'A', 'R', 'T', '3'};
constexpr std::size_t kHeaderBytes =
    sizeof kMagic + 3 * sizeof(std::uint32_t) + sizeof(std::uint64_t);
constexpr std::uint32_t kRaw = 0, kRuns = 1;
/// Images of this size or more are kept as runs.
constexpr std::size_t kRunsFromBytes = 1u << 20;
constexpr const char* kSuffix = ".art";
constexpr const char* kMeasuresSuffix = ".bounds";
constexpr std::string_view kMeasuresMagic = "VONKBOUNDS1";
/// The drawing libraries' versions and the files they came from (see LearnLibraries).
constexpr const char* kLibraryNote = "libraries.note";
constexpr std::string_view kLibraryNoteMagic = "VONKLIBRARIES1";
/// Part of every name: raise it whenever SvgRasterizer draws the same art differently or the
/// file layout changes, so that files of the old kind are never read (they age out instead).
constexpr std::string_view kDrawingVersion = "flatten 0.25, straight rgba, file 3";

std::atomic<unsigned> nextTemporary{0};

/// Catches pixels that a crash or power cut left wrong in a file of the right size. Not a
/// secure digest, and need not be: it runs at memory speed, where a cryptographic one took
/// longer than reading the files.
std::uint64_t Checksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint64_t sum = 0x9E3779B97F4A7C15ull ^ size;
    const std::uint8_t* p = bytes;
    const std::size_t words = size / 8;
    for (std::size_t i = 0; i < words; ++i, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        sum = (sum ^ word) * 0xFF51AFD7ED558CCDull;
        sum ^= sum >> 29;
    }
    for (std::size_t i = words * 8; i < size; ++i) sum = (sum ^ bytes[i]) * 0x100000001B3ull;
    return sum;
}

std::uint64_t PixelChecksum(const std::vector<std::uint8_t>& pixels) {
    return Checksum(pixels.data(), pixels.size());
}

std::uint64_t TextChecksum(std::string_view text) {
    return Checksum(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

/// Numbers as text that read back exactly, whatever the locale.
template <class T>
std::string Number(T value) {
    char text[64];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    return error == std::errc() ? std::string(text, end) : "nan";
}

/// The next number of the line at `at` (skipping one space before it); false when there is
/// none or it is not finite.
template <class T>
bool ReadNumber(std::string_view line, std::size_t& at, T& value) {
    if (at < line.size() && line[at] == ' ') ++at;
    const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), value);
    if (error != std::errc() || !std::isfinite(value)) return false;
    at = static_cast<std::size_t>(end - line.data());
    return true;
}

/// What tells one file from its replacement: device, inode, size and change time.
std::string FileMark(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    return std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " +
           std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

std::string LibrarySearchPath() {
    const char* path = std::getenv("LD_LIBRARY_PATH");
    return path ? path : "";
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
    LearnLibraries();
}

// The libraries' versions name every image, but opening them costs megabytes of mappings.
// The note keeps the versions with a mark of each library file they were read from: while
// the loader would find the same files (the same search path, the files unchanged), the
// versions still hold. An upgrade replaces the files, and the libraries are opened again.
void ArtCache::LearnLibraries() {
    const fs::path note = folder_ / kLibraryNote;
    std::istringstream lines(ReadWhole(note));
    std::string line, versions;
    int files = 0;
    bool holds = std::getline(lines, line) && line == kLibraryNoteMagic &&
                 std::getline(lines, line) && line == "path " + LibrarySearchPath() &&
                 std::getline(lines, line) && line.starts_with("versions ");
    if (holds) versions = line.substr(9);
    while (holds && std::getline(lines, line)) {
        // file <path>\t<mark>
        const std::size_t tab = line.rfind('\t');
        holds = line.starts_with("file ") && tab != std::string::npos &&
                FileMark(line.substr(5, tab - 5)) == line.substr(tab + 1) && tab + 1 < line.size();
        ++files;
    }
    if (holds && files >= 2) {
        libraries_ = versions;
        std::replace(libraries_.begin(), libraries_.end(), ' ', '\0');
        return;
    }
    const VectorLibrary* vector = VectorLibrary::Get();
    openedLibraries_ = true;
    if (!vector) return;
    libraries_ = std::string(vector->cairo_version_string()) + '\0' +
                 std::to_string(vector->major) + "." + std::to_string(vector->minor) + "." +
                 std::to_string(vector->micro);
    std::string text = std::string(kLibraryNoteMagic) + "\npath " + LibrarySearchPath() +
                       "\nversions " + vector->cairo_version_string() + " " +
                       std::to_string(vector->major) + "." + std::to_string(vector->minor) + "." +
                       std::to_string(vector->micro) + "\n";
    for (const char* library : {"librsvg-2.so", "libcairo.so"}) {
        const std::string file = SharedLibrary::LoadedFile(library);
        const std::string mark = FileMark(file);
        if (mark.empty() || file.find_first_of("\t\n") != std::string::npos) return;  // no note
        text += "file " + file + "\t" + mark + "\n";
    }
    if (!WriteWhole(note, {text}))
        Log::Warning("art: cannot keep drawn art in " + folder_.string() +
                     ": a file cannot be written");
}

std::string ArtCache::Digest(std::string_view bytes) {
    std::array<unsigned char, 16> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr,
                       0);
    return Hex(digest.data(), digest.size());
}

std::string ArtCache::Name(std::string_view documentDigest, std::string_view elementId, int width,
                           int height) const {
    // Each part ends in a zero byte, so that no two different lists read the same. The
    // libraries that draw are in it as loaded (an upgrade without a rebuild may draw
    // differently): cairo's version, a zero byte, librsvg's.
    std::string parts;
    for (std::string_view part : {documentDigest, elementId, std::string_view(kDrawingVersion),
                                  std::string_view(libraries_)}) {
        parts.append(part);
        parts += '\0';
    }
    parts += std::to_string(width) + "x" + std::to_string(height);
    return Digest(parts);
}

std::shared_ptr<PixelImage> ArtCache::Read(const std::string& name, int width, int height,
                                           std::string& problem) const {
    if (!usable_ || width <= 0 || height <= 0) return nullptr;
    const std::size_t pixelCount = static_cast<std::size_t>(width) * height;
    const fs::path file = folder_ / (name + kSuffix);
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;  // not drawn before
    char magic[sizeof kMagic] = {};
    std::uint32_t size[2] = {};
    std::uint64_t checksum = 0;
    std::uint32_t encoding = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(size), sizeof size);
    in.read(reinterpret_cast<char*>(&checksum), sizeof checksum);
    in.read(reinterpret_cast<char*>(&encoding), sizeof encoding);
    std::error_code error;
    const std::uintmax_t fileBytes = fs::file_size(file, error);
    const std::uintmax_t payload = error || fileBytes < kHeaderBytes ? 0 : fileBytes - kHeaderBytes;
    bool valid =
        in && !error && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
        size[0] == static_cast<std::uint32_t>(width) &&
        size[1] == static_cast<std::uint32_t>(height) &&
        ((encoding == kRaw && payload == pixelCount * 4) ||
         (encoding == kRuns && payload > 0 && payload % 8 == 0 && payload <= pixelCount * 8));
    auto image = std::make_shared<PixelImage>();
    if (valid) {
        image->width = width;
        image->height = height;
        image->rgba.resize(pixelCount * 4);
    }
    if (valid && encoding == kRaw) {
        in.read(reinterpret_cast<char*>(image->rgba.data()),
                static_cast<std::streamsize>(image->rgba.size()));
    } else if (valid) {
        // Runs of one pixel: a count, then the pixel. They must cover the image exactly.
        std::vector<std::uint32_t> runs(static_cast<std::size_t>(payload / 4));
        in.read(reinterpret_cast<char*>(runs.data()), static_cast<std::streamsize>(payload));
        std::uint8_t* to = image->rgba.data();
        std::size_t left = pixelCount;
        for (std::size_t i = 0; valid && i < runs.size(); i += 2) {
            const std::uint32_t count = runs[i];
            valid = count > 0 && count <= left;
            for (std::uint32_t k = 0; valid && k < count; ++k, to += 4)
                std::memcpy(to, &runs[i + 1], 4);
            left -= valid ? count : 0;
        }
        valid = valid && left == 0;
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

bool ArtCache::Holds(const std::string& name, int width, int height) const {
    std::error_code error;
    return usable_ && width > 0 && height > 0 && fs::exists(folder_ / (name + kSuffix), error);
}

namespace {

/// Runs of one pixel in the image: pairs of words, a count and the pixel.
std::size_t RunCount(const PixelImage& image) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(image.rgba.data());
    const std::size_t pixels = image.rgba.size() / 4;
    std::size_t runs = 0;
    for (std::size_t i = 0; i < pixels; ++runs) {
        const std::uint32_t pixel = px[i];
        while (i < pixels && px[i] == pixel) ++i;
    }
    return runs;
}

std::string Runs(const PixelImage& image, std::size_t runCount) {
    std::string runs;
    runs.reserve(runCount * 8);
    const auto* px = reinterpret_cast<const std::uint32_t*>(image.rgba.data());
    const std::size_t pixels = image.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels;) {
        const std::uint32_t pixel = px[i];
        std::size_t end = i;
        while (end < pixels && px[end] == pixel && end - i < UINT32_MAX) ++end;
        const std::uint32_t run[2] = {static_cast<std::uint32_t>(end - i), pixel};
        runs.append(reinterpret_cast<const char*>(run), sizeof run);
        i = end;
    }
    return runs;
}

}  // namespace

void ArtCache::Write(const std::string& name, const PixelImage& image, std::string& problem) const {
    // After a failure (a full disk) the run stops trying: the art is drawn again next run.
    if (!usable_ || writeFailed_ || image.empty() ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        return;
    // A backdrop is mostly long runs (a gradient's rows, solid ground, clear sky): a few
    // hundred kilobytes instead of megabytes. Counted first, so that art that does not run
    // is written as it is, without a copy.
    std::uint32_t encoding = kRaw;
    std::string runs;
    if (image.rgba.size() >= kRunsFromBytes) {
        if (const std::size_t count = RunCount(image); count * 8 < image.rgba.size()) {
            runs = Runs(image, count);
            encoding = kRuns;
        }
    }
    char header[kHeaderBytes];
    const std::uint32_t size[2] = {static_cast<std::uint32_t>(image.width),
                                   static_cast<std::uint32_t>(image.height)};
    const std::uint64_t checksum = PixelChecksum(image.rgba);
    std::memcpy(header, kMagic, sizeof kMagic);
    std::memcpy(header + sizeof kMagic, size, sizeof size);
    std::memcpy(header + sizeof kMagic + sizeof size, &checksum, sizeof checksum);
    std::memcpy(header + sizeof kMagic + sizeof size + sizeof checksum, &encoding, sizeof encoding);
    const std::string_view payload =
        encoding == kRuns
            ? std::string_view(runs)
            : std::string_view(reinterpret_cast<const char*>(image.rgba.data()), image.rgba.size());
    if (WriteWhole(folder_ / (name + kSuffix), {std::string_view(header, sizeof header), payload}))
        return;
    if (!writeFailed_.exchange(true))
        problem += (problem.empty() ? "" : "; ") +
                   ("cannot keep drawn art in " + folder_.string() + ": a file cannot be written");
}

bool ArtCache::WriteWhole(const fs::path& file,
                          std::initializer_list<std::string_view> pieces) const {
    const fs::path temporary =
        folder_ / (file.filename().string() + ".tmp" + std::to_string(::getpid()) + "-" +
                   std::to_string(nextTemporary.fetch_add(1)));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string_view piece : pieces)
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        out.close();
        std::error_code error;
        if (out && !(fs::rename(temporary, file, error), error)) return true;
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
}

// A text file: the magic, a checksum of the lines after it, the document's size, then one
// line per element: "e x y width height id" for bounds, "n id<tab>warning" for none.
std::optional<ArtCache::Measures> ArtCache::ReadMeasures(std::string_view documentDigest,
                                                         std::string& problem) const {
    if (!usable_) return std::nullopt;
    const fs::path file = folder_ / (Name(documentDigest, "", 0, 0) + kMeasuresSuffix);
    std::error_code error;
    if (!fs::exists(file, error)) return std::nullopt;  // not measured before
    const std::string text = ReadWhole(file);
    Measures measures;
    bool valid = text.starts_with(std::string(kMeasuresMagic) + "\n");
    std::size_t at = kMeasuresMagic.size() + 1;
    const std::size_t sumEnd = valid ? text.find('\n', at) : std::string::npos;
    std::uint64_t sum = 0;
    valid = sumEnd != std::string::npos &&
            std::from_chars(text.data() + at, text.data() + sumEnd, sum, 16).ptr ==
                text.data() + sumEnd &&
            TextChecksum(std::string_view(text).substr(sumEnd + 1)) == sum;
    std::istringstream lines(valid ? text.substr(sumEnd + 1) : std::string());
    std::string line;
    if (valid) {
        std::size_t i = 4;
        valid = std::getline(lines, line) && line.starts_with("size") &&
                ReadNumber(line, i, measures.width) && ReadNumber(line, i, measures.height) &&
                i == line.size() && measures.width > 0 && measures.height > 0;
    }
    while (valid && std::getline(lines, line)) {
        std::size_t i = 1;
        if (line.starts_with("e ")) {
            Rect r;
            valid = ReadNumber(line, i, r.x) && ReadNumber(line, i, r.y) &&
                    ReadNumber(line, i, r.width) && ReadNumber(line, i, r.height) &&
                    i + 1 < line.size() && line[i] == ' ' && r.width > 0 && r.height > 0;
            if (valid) measures.elements[line.substr(i + 1)].bounds = r;
        } else if (const std::size_t tab = line.find('\t');
                   line.starts_with("n ") && tab != std::string::npos && tab > 2) {
            measures.elements[line.substr(2, tab - 2)].warning = line.substr(tab + 1);
        } else {
            valid = false;
        }
    }
    if (!valid) {
        fs::remove(file, error);
        problem =
            "damaged measures of art were removed and the art is measured again: " + file.string();
        return std::nullopt;
    }
    fs::last_write_time(file, fs::file_time_type::clock::now(), error);
    return measures;
}

void ArtCache::WriteMeasures(std::string_view documentDigest, const Measures& measures,
                             std::string& problem) const {
    if (!usable_ || writeFailed_) return;
    std::string body = "size " + Number(measures.width) + " " + Number(measures.height) + "\n";
    for (const auto& [id, element] : measures.elements) {
        if (id.empty() || id.find_first_of("\t\n") != std::string::npos ||
            element.warning.find('\n') != std::string::npos)
            continue;
        if (const auto& r = element.bounds) {
            body += "e " + Number(r->x) + " " + Number(r->y) + " " + Number(r->width) + " " +
                    Number(r->height) + " " + id + "\n";
        } else {
            body += "n " + id + "\t" + element.warning + "\n";
        }
    }
    char sum[17];
    const auto end = std::to_chars(sum, sum + sizeof sum, TextChecksum(body), 16).ptr;
    const std::string text =
        std::string(kMeasuresMagic) + "\n" + std::string(sum, end) + "\n" + body;
    if (WriteWhole(folder_ / (Name(documentDigest, "", 0, 0) + kMeasuresSuffix), {text})) return;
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
        if (file.extension() != kSuffix && file.extension() != kMeasuresSuffix) continue;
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

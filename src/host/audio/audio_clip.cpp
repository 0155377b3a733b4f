/*
 * Makes clips from sound files and caches those loaded by name, misses included. Only the header
 * of a WAV file is read, for its format and length; the samples are left alone. The folder, the
 * cache and the id counter are shared by all clips and have no lock.
 */
#include "host/audio/audio_clip.h"

#include <cstdint>
#include <fstream>
#include <map>

#include "host/engine/log.h"

namespace host {
namespace {

int g_nextClipId = 1;
std::filesystem::path g_folder;
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> g_cache;

std::uint32_t Le32(const unsigned char* p) {
    // The top byte is made unsigned before its shift, because a byte promotes to int and 0x80
    // shifted by 24 would not fit. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

/// Reads the format and length from a RIFF/WAVE header; leaves the clip as it is when the
/// file is something else.
void ReadWaveHeader(AudioClip& clip) {
    std::ifstream in(clip.file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) ||
        std::string_view(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff + 8), 4) != "WAVE")
        return;
    std::uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const std::string_view id(reinterpret_cast<char*>(chunk), 4);
        const std::uint32_t size = Le32(chunk + 4);
        if (id == "fmt " && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return;
            clip.channels = Le16(fmt + 2);
            clip.frequency = static_cast<int>(Le32(fmt + 4));
            byteRate = Le32(fmt + 8);
            // Skips the rest of the format chunk and its pad byte, so that the next read starts on
            // a chunk header: a size of 18 leaves 2 bytes to skip, 16 none.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // 176400 data bytes at 88200 bytes per second last 2 seconds. Without an earlier
            // format chunk the rate is 0 and the length stays unknown.
            if (byteRate > 0)
                clip.lengthSeconds = static_cast<float>(size) / static_cast<float>(byteRate);
            return;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
}

}  // namespace

// Only this constructor draws a new id; a copy of a clip keeps the id of its source, so both stand
// for the same decoded data.
AudioClip::AudioClip(std::string clipName, std::filesystem::path sourceFile)
    : name(std::move(clipName)), file(std::move(sourceFile)), id(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    auto clip = std::make_shared<AudioClip>(file.stem().string(), file);
    ReadWaveHeader(*clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    if (auto found = g_cache.find(name); found != g_cache.end()) return found->second;
    std::shared_ptr<AudioClip> clip;
    for (const char* extension : {".wav", ".ogg"}) {
        const std::filesystem::path file = g_folder / (std::string(name) + extension);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        clip = std::make_shared<AudioClip>(std::string(name), file);
        ReadWaveHeader(*clip);
        break;
    }
    if (!clip) Log::Warning("no sound \"" + std::string(name) + "\" in " + g_folder.string());
    g_cache.emplace(std::string(name), clip);  // a missing one is not looked for again
    return clip;
}

// The cache keys are bare names, so clips and misses from the old folder would answer for the new
// one if they stayed.
void AudioClip::SetFolder(std::filesystem::path folder) {
    g_folder = std::move(folder);
    g_cache.clear();
}

void AudioClip::ClearCache() { g_cache.clear(); }

}  // namespace host

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace host {

/// A sound file. The clip knows its file and, for WAV files, its format and length; the
/// audio backend decodes the samples when it first plays the clip. Shared by every holder
/// for the whole run. Main thread only.
class AudioClip {
public:
    AudioClip(std::string clipName, std::filesystem::path sourceFile);

    /// The name it was loaded by ("jump").
    const std::string name;
    const std::filesystem::path file;
    /// Unique for the run; backends key their decoded data by it.
    const int id;
    /// 0 when unknown (formats other than WAV).
    float lengthSeconds = 0;
    int frequency = 0;
    int channels = 0;

    /// "<folder>/<name>.wav", else ".ogg", loaded once and cached; nullptr (with a
    /// warning, once) when neither exists.
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    /// A clip for a file anywhere (not cached); nullptr when it is not there.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    /// The folder Load looks in (the program sets assets/audio); forgets cached clips.
    static void SetFolder(std::filesystem::path folder);
    /// Forgets the cached clips (tests).
    static void ClearCache();
};

}  // namespace host

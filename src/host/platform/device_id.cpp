/*
 * Hands out a random id that survives restarts by way of the data folder. Get compares the current
 * folder with the one its cached id came from and goes to LoadOrCreate only when they differ or no
 * id is cached. That function prefers the stored text if IsValidId accepts it, and otherwise makes
 * an id and tries to store it. A failed store does not fail the call: the reason comes back in
 * problem and ends as a log line.
 */
#include "host/platform/device_id.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>
#include <sodium.h>

#include "host/engine/log.h"
#include "host/platform/data_folder.h"
#include "host/platform/device_id_store.h"

namespace host {
namespace {

constexpr std::size_t kIdBytes = 16;

// Uppercase digits are refused, as sodium_bin2hex writes lowercase; a refused id is replaced in
// the store by a new one.
bool IsValidId(std::string_view id) {
    return id.size() == kIdBytes * 2 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewId() {
    // A repeated call returns 1, not an error, so each new id may pass here.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    unsigned char bytes[kIdBytes];
    randombytes_buf(bytes, sizeof bytes);
    // 16 bytes give 32 digits, plus one place for the terminating zero.
    char hex[kIdBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    return hex;
}

// Reads the stored id of folder, or creates and stores one; problem says why it is not
// stored.
std::string LoadOrCreate(const std::filesystem::path& folder, std::string& problem) {
    if (folder.empty()) {
        problem = "no data folder is set";
        return NewId();
    }
    if (std::optional<std::string> stored = ReadStoredDeviceId(folder)) {
        // Tolerate a trailing newline from a hand-written file.
        while (!stored->empty() && (stored->back() == '\n' || stored->back() == '\r')) {
            stored->pop_back();
        }
        if (IsValidId(*stored)) return *stored;
    }
    std::string id = NewId();
    StoreDeviceId(folder, id, problem);
    return id;
}

}  // namespace

const std::string& DeviceId::Get() {
    static std::filesystem::path cachedFolder;
    static std::string cachedId;
    static bool warned = false;
    const std::filesystem::path& folder = DataFolder::Current();
    if (cachedId.empty() || folder != cachedFolder) {
        std::string problem;
        cachedId = LoadOrCreate(folder, problem);
        // Remembered even when storing failed, so the unsaved id stays the same until the folder
        // changes.
        cachedFolder = folder;
        if (!problem.empty() && !warned) {
            warned = true;
            Log::Warning(fmt::format(
                "device id cannot be stored ({}); using an id for this run only", problem));
        }
    }
    return cachedId;
}

}  // namespace host

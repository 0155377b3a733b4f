/*
 * Keeps the device id as a one-line text file in the data folder, through DataFolder's file
 * functions.
 */
#include "host/platform/device_id_store.h"

#include <fmt/format.h>

#include "host/platform/data_folder.h"

namespace host {
namespace {

constexpr std::string_view kFileName = "device-id";

}  // namespace

std::optional<std::string> ReadStoredDeviceId(const std::filesystem::path& folder) {
    // Dropped on return: the caller learns only that there is no text.
    std::string problem;
    return DataFolder::ReadFile(folder / kFileName, problem);
}

bool StoreDeviceId(const std::filesystem::path& folder, const std::string& id,
                   std::string& problem) {
    const std::filesystem::path file = folder / kFileName;
    // The newline comes back on reading, so LoadOrCreate strips it before checking the length.
    if (DataFolder::WriteFileAtomically(file, id + "\n", problem)) return true;
    problem = fmt::format("{}: {}", file.string(), problem);
    return false;
}

}  // namespace host

#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

/// Where the device id is kept: on the desktop the file "device-id" of the data folder, in
/// the browser its local storage.
/// The stored text, unchecked, or nullopt when there is none.
std::optional<std::string> ReadStoredDeviceId(const std::filesystem::path& folder);
/// Keeps id; false with the reason in problem when it cannot.
bool StoreDeviceId(const std::filesystem::path& folder, const std::string& id,
                   std::string& problem);

}  // namespace host

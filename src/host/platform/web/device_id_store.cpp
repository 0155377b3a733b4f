/*
 * Passes the device id to and from the page's JavaScript and ignores the folder path it is given.
 */
#include "host/platform/device_id_store.h"

// web/glue/vonk_platform.js: the page's localStorage.
extern "C" int vonk_device_id_read(char* out33);
extern "C" int vonk_device_id_write(const char* id);

namespace host {

std::optional<std::string> ReadStoredDeviceId(const std::filesystem::path&) {
    // Holds 32 characters plus the terminating zero; filled with zeros, so a shorter id is
    // terminated too.
    char id[33] = {};
    if (!vonk_device_id_read(id)) return std::nullopt;
    return std::string(id);
}

bool StoreDeviceId(const std::filesystem::path&, const std::string& id, std::string& problem) {
    if (vonk_device_id_write(id.c_str())) return true;
    problem = "the browser's local storage refuses it";
    return false;
}

}  // namespace host

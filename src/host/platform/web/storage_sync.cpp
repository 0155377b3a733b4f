/*
 * Forwards each call straight to the page's JavaScript; only Open reports back, turning any
 * non-zero answer into true.
 */
#include "host/platform/storage_sync.h"

// web/glue/vonk_platform.js
extern "C" int vonk_saves_open(const char* folder);
extern "C" void vonk_saves_changed();
extern "C" void vonk_saves_written();

namespace host {

bool StorageSync::Open(const std::filesystem::path& folder) {
    return vonk_saves_open(folder.c_str()) != 0;
}

void StorageSync::Changed() { vonk_saves_changed(); }

void StorageSync::Written() { vonk_saves_written(); }

}  // namespace host

/*
 * Does nothing on the desktop; Open answers true without looking at the folder.
 */
#include "host/platform/storage_sync.h"

namespace host {

bool StorageSync::Open(const std::filesystem::path&) { return true; }
void StorageSync::Changed() {}
void StorageSync::Written() {}

}  // namespace host

#pragma once

#include <filesystem>

namespace host {

/// Keeps the data folder durable where the platform's files are not by themselves: in the
/// browser they live in memory and are copied to IndexedDB (platform/web/). On the desktop
/// both calls do nothing, the stores' own writes being synced already.
class StorageSync {
public:
    /// Before the stores open: whether saves in the folder outlast the run. In the browser
    /// that is a folder in the page's IndexedDB mount (read in before the program starts);
    /// elsewhere its saves last for this visit only. Always true on the desktop.
    static bool Open(const std::filesystem::path& folder);
    /// After a store committed a change or a file of the folder was replaced: the browser
    /// copies the folder out once the code running now has returned to it.
    static void Changed();
};

}  // namespace host

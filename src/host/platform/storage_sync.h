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
    /// While a store commits a change (its files not yet whole): the browser copies the
    /// folder out once the code running now has returned to it.
    static void Changed();
    /// Once the folder's files are whole again (a commit reached its file, a file was
    /// replaced, a store closed): the browser copies the changed files out at once, so that a
    /// tab closed right after a save still keeps it.
    static void Written();
};

}  // namespace host

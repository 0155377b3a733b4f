/*
 * Returns unused heap pages to the system and reports where resident memory lies. The report walks
 * /proc/self/smaps once: a mapping's header line selects a category in part, and the Rss line
 * below it adds to that category's total. Other systems get an empty report, and without glibc the
 * heap's inner figures are left out.
 */
#include "host/platform/heap.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host::Heap {

void GiveBackFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

std::string ResidentReport() {
#if defined(__linux__)
    std::ifstream maps("/proc/self/smaps");
    if (!maps) return {};
    enum Part { kLibraries, kWindow, kProgram, kHeap, kOther, kParts };
    long long kilobytes[kParts] = {};
    Part part = kOther;
    std::string programPath;
    {
        char path[4096];
        const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
        // readlink writes no terminating zero, so the length must come from n.
        if (n > 0) programPath.assign(path, static_cast<std::size_t>(n));
    }
    // A hex first character alone does not mark a header: "AnonHugePages:" starts with one too. It
    // has no '-', so find gives npos, which is never below the position of a space.
    for (std::string line; std::getline(maps, line);) {
        // A mapping's line: "start-end perms offset dev inode [path]"; its fields follow.
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find('-') < line.find(' ')) {
            // Each round skips spaces and then stops at the end of a field, so after five rounds
            // at is the space behind the inode. Paths may contain spaces and are therefore taken
            // whole to the end of the line.
            std::size_t at = 0;
            for (int field = 0; field < 5 && at != std::string::npos; ++field)
                at = line.find(' ', line.find_first_not_of(' ', at));
            const std::string_view path =
                at == std::string::npos || line.find_first_not_of(' ', at) == std::string::npos
                    ? std::string_view()
                    : std::string_view(line).substr(line.find_first_not_of(' ', at));
            // The first match wins. Mappings with no path count as heap, while "[stack]" matches
            // nothing and lands in other.
            if (path.empty() || path == "[heap]" || path.starts_with("[anon"))
                part = kHeap;
            else if (path.find(".so") != std::string_view::npos)
                part = kLibraries;
            else if (path.starts_with("/SYSV") || path.starts_with("/dev/shm") ||
                     path.starts_with("/memfd:"))
                part = kWindow;
            else if (path == programPath)
                part = kProgram;
            else
                part = kOther;
        } else if (line.starts_with("Rss:")) {
            // Skips the four characters of "Rss:"; atoll passes over the padding and stops before
            // "kB".
            kilobytes[part] += std::atoll(line.c_str() + 4);
        }
    }
    auto mb = [](double kb) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", kb / 1024);
        return std::string(text);
    };
    std::string report = "libraries " + mb(kilobytes[kLibraries]) + ", window " +
                         mb(kilobytes[kWindow]) + ", program " + mb(kilobytes[kProgram]) +
                         ", heap " + mb(kilobytes[kHeap]);
#if defined(__GLIBC__)
    // uordblks covers blocks inside the arenas and hblkhd those mapped on their own, so in use
    // needs both. These are bytes, hence the division to kilobytes before mb.
    const struct mallinfo2 info = mallinfo2();
    report += " (in use " + mb((info.uordblks + info.hblkhd) / 1024.0) + ", free " +
              mb(info.fordblks / 1024.0) + ")";
#endif
    return report + ", other " + mb(kilobytes[kOther]);
#else
    return {};
#endif
}

}  // namespace host::Heap

/*
 * Opens shared libraries at run time, finds ones already loaded and looks up their symbols. Open
 * keeps one object per file name for the life of the program, so callers get a plain pointer they
 * do not own. Under Emscripten a single object with a null handle stands for code linked in, and
 * Symbol refuses to search it.
 */
#include "host/platform/shared_library.h"

#include <map>
#include <memory>
#include <mutex>

#include <dlfcn.h>
#ifndef __EMSCRIPTEN__
#include <link.h>
#endif

namespace host {

const SharedLibrary* SharedLibrary::Open(const char* fileName, std::string& problem) {
#ifdef __EMSCRIPTEN__
    // Linked in: nothing to open (see VONK_API_BIND).
    static_cast<void>(fileName);
    static_cast<void>(problem);
    static const SharedLibrary linkedIn(nullptr);
    return &linkedIn;
#endif
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SharedLibrary>> opened;
    const std::lock_guard<std::mutex> lock(mutex);
    // The key is the name as given, so two spellings of one file make two entries. Failures are
    // not kept: a later call tries again.
    if (auto it = opened.find(fileName); it != opened.end()) return it->second.get();
    // Local: its symbols serve the calls bound from it, never other libraries' lookups.
    void* handle = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = ::dlerror();
        problem = error ? error : std::string("cannot open ") + fileName;
        return nullptr;
    }
    return opened.emplace(fileName, std::unique_ptr<SharedLibrary>(new SharedLibrary(handle)))
        .first->second.get();
}

std::string SharedLibrary::LoadedFile(std::string_view namePrefix) {
    // dl_iterate_phdr takes a plain function pointer, so the lambda cannot capture and gets its
    // state through data.
    struct Search {
        std::string_view prefix;
        std::string found;
    } search{namePrefix, {}};
#ifndef __EMSCRIPTEN__
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& s = *static_cast<Search*>(data);
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole
            // name; "/usr/lib/libz.so.1" becomes "libz.so.1".
            const std::string_view name = path.substr(path.rfind('/') + 1);
            if (!name.starts_with(s.prefix)) return 0;
            s.found = path;
            // A nonzero result ends the walk, so the first match wins.
            return 1;
        },
        &search);
#endif
    return search.found;
}

void* SharedLibrary::Symbol(const char* name, std::string& problem) const {
    if (!handle_) {
        problem = std::string("no ") + name + ": this build opens no libraries";
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    // A problem already noted is kept, so when several symbols are looked up with one string, the
    // first missing name is reported.
    if (!address && problem.empty()) problem = std::string("no ") + name + " in the library";
    return address;
}

}  // namespace host

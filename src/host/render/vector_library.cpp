/*
 * Fills one table of librsvg, cairo and GLib functions, plus librsvg's version numbers, and gives
 * each caller the same pointer to it, or null.
 */
#include "host/render/vector_library.h"

#include <string>

#include "host/engine/log.h"

namespace host {
namespace {

const VectorLibrary* Bound(std::string& problem) {
    return BoundApi<VectorLibrary>(
        "librsvg-2.so.2", problem,
        [](const SharedLibrary& library, VectorLibrary& api, std::string& missing) {
            bool bound = true;
            VONK_VECTOR_API(VONK_API_BIND)
#ifdef __EMSCRIPTEN__
            api.major = rsvg_major_version;
            api.minor = rsvg_minor_version;
            api.micro = rsvg_micro_version;
#else
            // These symbols are variables, not functions: the lookup yields the address of an
            // unsigned, whose value is copied out.
            for (auto [part, name] : {std::pair{&api.major, "rsvg_major_version"},
                                      std::pair{&api.minor, "rsvg_minor_version"},
                                      std::pair{&api.micro, "rsvg_micro_version"}}) {
                const void* value = library.Symbol(name, missing);
                if (value) *part = *static_cast<const unsigned*>(value);
                // One missing symbol keeps this false, though the loop still looks up the rest.
                bound = value && bound;
            }
#endif
            return bound;
        });
}

}  // namespace

const VectorLibrary* VectorLibrary::Get() {
    // A static's initializer runs once even when threads race here, so a failure is kept as null
    // and not retried.
    static const VectorLibrary* const library = [] {
        std::string problem;
        const VectorLibrary* bound = Bound(problem);
        if (!bound) Log::Warning("art: vector art cannot be drawn: " + problem);
        return bound;
    }();
    return library;
}

}  // namespace host

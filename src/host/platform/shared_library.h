#pragma once

#include <string>
#include <string_view>

namespace host {

/// A shared library opened when it is first needed instead of at start (dlopen), so that a
/// run that never draws, shows text or plays sound does not map it and the dozens of
/// libraries it pulls in. Opened libraries stay for the process. Any thread.
class SharedLibrary {
public:
    /// Opens the library by its file name ("librsvg-2.so.2"); nullptr with the reason in
    /// problem when it cannot be opened.
    static const SharedLibrary* Open(const char* fileName, std::string& problem);

    /// The file of the loaded library (opened here or pulled in by one) whose file name
    /// starts with namePrefix ("libcairo.so"), as the loader found it; empty when none is.
    static std::string LoadedFile(std::string_view namePrefix);

    /// The address of a function or variable of the library or of a library it uses, or
    /// nullptr (the reason in problem).
    void* Symbol(const char* name, std::string& problem) const;

    /// Sets fn to the function of that name; false (the reason in problem) when missing.
    template <class F>
    bool Bind(F*& fn, const char* name, std::string& problem) const {
        fn = reinterpret_cast<F*>(Symbol(name, problem));
        return fn != nullptr;
    }

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

/// The API table of a library opened on demand: on the first call that can open the
/// library, bindAll(library, api, problem) binds it and says whether every part was found;
/// the same table after that. nullptr, the reason in problem, when the library cannot be
/// opened or lacks a part. Not for two threads at once.
template <class Api, class BindAll>
const Api* BoundApi(const char* fileName, std::string& problem, BindAll bindAll) {
    static Api api;
    static bool bound = false;
    if (bound) return &api;
    if (const SharedLibrary* library = SharedLibrary::Open(fileName, problem))
        bound = bindAll(*library, api, problem);
    return bound ? &api : nullptr;
}

}  // namespace host

/// For API tables of a library opened on demand: VONK_API_MEMBER declares a pointer to the
/// function of the same name, VONK_API_BIND binds it from `library` into `api`, and-ing
/// the result into `bound` and saying the first problem in `missing`.
// NOLINTNEXTLINE(bugprone-macro-parentheses): a declarator, which parentheses cannot enclose
#define VONK_API_MEMBER(name) decltype(&::name) name = nullptr;
#ifdef __EMSCRIPTEN__
// The browser build links every library in: the table points at the functions themselves.
#define VONK_API_BIND(name) api.name = &::name;
#else
#define VONK_API_BIND(name) bound = library.Bind(api.name, #name, missing) && bound;
#endif
/// The bindAll of BoundApi for a list of functions X(name) X(name) ...
#define VONK_API_BIND_ALL(LIST)                                               \
    [](const host::SharedLibrary& library, auto& api, std::string& missing) { \
        static_cast<void>(library);                                           \
        static_cast<void>(missing);                                           \
        bool bound = true;                                                    \
        LIST(VONK_API_BIND)                                                   \
        return bound;                                                         \
    }

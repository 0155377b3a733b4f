/*
 * Checks that SharedLibrary opens a library once per name, binds its functions to typed pointers,
 * and explains a failure by naming what was not found. The first test needs SDL2_ttf installed.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "host/platform/shared_library.h"

using host::SharedLibrary;

TEST(SharedLibrary, OpensOnceAndBindsWhatItHasAndSaysWhatIsMissing) {
    std::string problem;
    const SharedLibrary* library = SharedLibrary::Open("libSDL2_ttf-2.0.so.0", problem);
    ASSERT_NE(library, nullptr) << problem;
    // The second Open must return the same object, not another handle.
    EXPECT_EQ(SharedLibrary::Open("libSDL2_ttf-2.0.so.0", problem), library);

    int (*init)() = nullptr;
    EXPECT_TRUE(library->Bind(init, "TTF_Init", problem));
    EXPECT_NE(init, nullptr);
    // Successful calls leave problem empty.
    EXPECT_TRUE(problem.empty()) << problem;

    // A function of a library it uses is found through it too.
    void* (*sdlMalloc)(std::size_t) = nullptr;
    // SDL_malloc belongs to SDL2, on which SDL2_ttf depends; a lookup through a library's handle
    // also searches its dependencies.
    EXPECT_TRUE(library->Bind(sdlMalloc, "SDL_malloc", problem));

    int (*missing)() = nullptr;
    EXPECT_FALSE(library->Bind(missing, "TTF_NoSuchFunction", problem));
    EXPECT_NE(problem.find("TTF_NoSuchFunction"), std::string::npos) << problem;
}

TEST(SharedLibrary, AMissingLibraryIsNoneWithTheReason) {
    std::string problem;
    EXPECT_EQ(SharedLibrary::Open("libvonk-not-installed.so.0", problem), nullptr);
    EXPECT_NE(problem.find("libvonk-not-installed.so.0"), std::string::npos) << problem;
}

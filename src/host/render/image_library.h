#pragma once

#include <string>

#include <SDL_image.h>

#include "host/platform/shared_library.h"

namespace host {

/// SDL_image, opened when a PNG is first read or written (see SharedLibrary).
struct ImageLibrary {
#define VONK_IMAGE_API(X) X(IMG_Load) X(IMG_SavePNG)
    VONK_IMAGE_API(VONK_API_MEMBER)

    /// The library, opened and bound on the first call; nullptr with the reason in problem
    /// when it cannot be. Main thread.
    static const ImageLibrary* Get(std::string& problem);
};

}  // namespace host

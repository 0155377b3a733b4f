/*
 * Binds the listed SDL_image functions from the versioned soname, which needs no development
 * package.
 */
#include "host/render/image_library.h"

namespace host {

const ImageLibrary* ImageLibrary::Get(std::string& problem) {
    return BoundApi<ImageLibrary>("libSDL2_image-2.0.so.0", problem,
                                  VONK_API_BIND_ALL(VONK_IMAGE_API));
}

}  // namespace host

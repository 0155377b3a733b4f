#pragma once

#include <cairo.h>
#include <librsvg/rsvg.h>

#include "host/platform/shared_library.h"

namespace host {

// Every function of librsvg, cairo and GLib that the art code calls.
#define VONK_VECTOR_API(X)                      \
    X(rsvg_handle_new_from_stream_sync)         \
    X(rsvg_handle_set_dpi)                      \
    X(rsvg_handle_get_intrinsic_dimensions)     \
    X(rsvg_handle_get_intrinsic_size_in_pixels) \
    X(rsvg_handle_has_sub)                      \
    X(rsvg_handle_get_geometry_for_layer)       \
    X(rsvg_handle_render_document)              \
    X(rsvg_handle_render_layer)                 \
    X(cairo_image_surface_create_for_data)      \
    X(cairo_create)                             \
    X(cairo_set_tolerance)                      \
    X(cairo_scale)                              \
    X(cairo_translate)                          \
    X(cairo_destroy)                            \
    X(cairo_surface_finish)                     \
    X(cairo_surface_destroy)                    \
    X(cairo_version_string)                     \
    X(g_memory_input_stream_new_from_data)      \
    X(g_file_new_for_path)                      \
    X(g_object_unref)                           \
    X(g_error_free)

/// librsvg and cairo, opened when art is first read (see SharedLibrary): the functions
/// the art code calls and the library's version.
struct VectorLibrary {
    VONK_VECTOR_API(VONK_API_MEMBER)
    unsigned major = 0, minor = 0, micro = 0;  ///< librsvg's version

    /// The library, opened and bound on the first call; nullptr (warned once) when it
    /// cannot be. Any thread.
    static const VectorLibrary* Get();
};

}  // namespace host

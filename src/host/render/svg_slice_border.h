#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace host {

/// The data-slice border on an SVG document's root element, from the document's own text
/// (renderers keep no unknown attributes): data-slice="left top right bottom" in reference
/// pixels, or one number for all four. nullopt when there is none; a malformed one is
/// said in problem.
std::optional<std::array<float, 4>> ReadSliceBorder(std::string_view document,
                                                    std::string& problem);

}  // namespace host

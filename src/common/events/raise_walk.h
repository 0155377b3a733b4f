#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Harlune::Common::EventsSystem::detail {

/// Throws when a raise's walk reached a position the list no longer has.
inline void CheckRaisePosition(std::size_t position, std::size_t count) {
    if (position < count) return;
    throw std::out_of_range("event raise reached listener " + std::to_string(position) +
                            " of a list now holding " + std::to_string(count) +
                            " (a response removed more than its own listener)");
}

}  // namespace Harlune::Common::EventsSystem::detail

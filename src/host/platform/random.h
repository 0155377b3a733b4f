#pragma once

#include <cstdint>

namespace host {

/// The game's one random source (a Mersenne Twister). Seeded from std::random_device on first
/// use unless Seed was called; the same seed gives the same sequence on every machine.
/// Main thread only.
class Random {
public:
    static void Seed(std::uint32_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    /// A float in [0, 1].
    static float Value();
};

}  // namespace host

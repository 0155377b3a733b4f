#include "host/platform/random.h"

#include <random>

namespace host {
namespace {

std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

}  // namespace

void Random::Seed(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Lemire's multiply-and-reject mapping: unbiased, and unlike std::uniform_int_distribution
    // it is the same in every standard library, so seeded runs replay anywhere.
    const auto span =
        static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint32_t threshold = (0u - span) % span;
    std::uint64_t product = 0;
    do {
        product = std::uint64_t{Engine()()} * span;
    } while (static_cast<std::uint32_t>(product) < threshold);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float maxInclusive) {
    return static_cast<float>(min + (static_cast<double>(maxInclusive) - min) * Value());
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(Engine()()) / std::mt19937::max());
}

}  // namespace host

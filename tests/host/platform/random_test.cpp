/*
 * Checks that Random replays a sequence from its seed and keeps to the bounds of its integer and
 * float ranges. The generator is shared by all calls, so each test seeds it before drawing.
 */
#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "host/platform/random.h"

namespace host {
namespace {

// Mixes the three kinds of draw, so a replay must match across them. Int and float values fit a
// double exactly, which allows comparing with ==.
std::vector<double> Draws() {
    std::vector<double> out;
    for (int i = 0; i < 200; ++i) {
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-2.5f, 2.5f));
        out.push_back(Random::Value());
    }
    return out;
}

TEST(Random, SameSeedReplaysTheSameSequence) {
    Random::Seed(20261203);
    const std::vector<double> first = Draws();
    Random::Seed(20261203);
    EXPECT_EQ(Draws(), first);
    Random::Seed(20261204);
    EXPECT_NE(Draws(), first);
}

TEST(Random, StaysInsideItsRanges) {
    Random::Seed(7);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range counts as empty and gives its first bound, like Range(5, 5).
    EXPECT_EQ(Random::Range(5, 2), 5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        seen.insert(Random::Range(-1, 3));
        // This range spans 4294967295 values, more than an int can hold.
        const int wide = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const float f = Random::Range(1.5f, 2.0f);
        EXPECT_GE(f, 1.5f);
        // The upper end of a float range may be returned, unlike that of an integer range.
        EXPECT_LE(f, 2.0f);
        const float v = Random::Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // Every value of the range turns up, and the exclusive end never does.
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace host

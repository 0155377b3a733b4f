/*
 * These tests hold two implementations of number parsing and formatting, one in host and one in
 * host::portable, to the same results. Parsing runs one table of accepted and rejected texts
 * through both. Formatting compares their output on chosen edge values and on random float bit
 * patterns, then reads the text back to show that no precision was lost.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "host/engine/number_text.h"

namespace host {
namespace {

using Parse = std::optional<double> (*)(std::string_view);

// An expected value of nullopt means the text must be refused as a whole; a number at its start is
// not enough.
struct ParseCase {
    const char* text;
    std::optional<double> expected;
};

// Both the build's form and the strtod form must read exactly what std::from_chars reads.
TEST(NumberText, ParsesWholeDecimalTextsOnly) {
    // strtod alone is more lenient: it skips leading spaces, takes a plus sign and hexadecimal,
    // and turns 1e999 into infinity. It also stops quietly at trailing characters, so "1 " and
    // "1.2.3" are refused only if the end of the text is checked.
    const ParseCase cases[] = {
        {"1", 1.0},
        {"-2.5", -2.5},
        {"0.016666", 0.016666},
        {"12.", 12.0},
        {".5", 0.5},
        {"1e3", 1000.0},
        {"2.5E-2", 0.025},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+1", std::nullopt},
        {"--1", std::nullopt},
        {"1e", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"1e999", std::nullopt},
        {"-1e999", std::nullopt},
    };
    for (Parse parse : {Parse{&ParseDouble}, Parse{&portable::ParseDouble}}) {
        for (const ParseCase& c : cases) {
            SCOPED_TRACE(std::string("\"") + c.text + "\"");
            // Compares the optionals exactly, with no tolerance, so a parser that is off in the
            // last bit of 0.016666 fails.
            EXPECT_EQ(parse(c.text), c.expected);
        }
        // Not finite, but numbers: callers that want finite ones test for it.
        ASSERT_TRUE(parse("inf").has_value());
        EXPECT_TRUE(std::isinf(*parse("inf")));
        ASSERT_TRUE(parse("-nan").has_value());
        // NaN is not equal to itself, so it cannot go into the table above and is tested by kind.
        EXPECT_TRUE(std::isnan(*parse("-nan")));
    }
}

TEST(NumberText, ShortestTextIsTheStandardOneOnEveryToolchain) {
    // The float nearest to 0.1 is about 0.100000001. The shortest text is the one with the fewest
    // digits that still reads back as the same float; formatting the value as a double would give
    // many more.
    EXPECT_EQ(ShortestText(0.1f), "0.1");
    EXPECT_EQ(portable::ShortestText(0.1f), "0.1");
    EXPECT_EQ(portable::ShortestText(-1.5f), "-1.5");
    EXPECT_EQ(portable::ShortestText(0.0f), "0");
    EXPECT_EQ(portable::ShortestText(std::numeric_limits<float>::infinity()), "inf");

    // Any float's bits, the edges included: both forms give the same text, so saves written
    // by either build are the same bytes.
    std::mt19937 random(7);
    const float edges[] = {std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           16777216.0f,
                           0.3f,
                           100.0f};
    // The first rounds take the edge values and the rest take random bits. The generator has a
    // fixed seed, so a failure shows up again in the next run.
    for (int i = 0; i < 50000; ++i) {
        float value = 0;
        if (i < static_cast<int>(std::size(edges))) {
            value = edges[i];
        } else {
            // Random bits reach tiny, huge and negative values alike, which a uniform range of
            // numbers would hardly do.
            const std::uint32_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
        }
        // Some bit patterns are infinities or NaN; a NaN would fail the equality check below even
        // when handled correctly.
        if (!std::isfinite(value)) continue;
        const std::string text = ShortestText(value);
        const std::string portableText = portable::ShortestText(value);
        ASSERT_EQ(text, portableText);
        const std::optional<double> read = portable::ParseDouble(portableText);
        ASSERT_TRUE(read) << portableText;
        // The text is read as a double and narrowed to float, and must give back the starting
        // value. The assertion stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(static_cast<float>(*read), value) << portableText;
    }
}

}  // namespace
}  // namespace host

/*
 * Checks the guards around JSON text: measuring how deeply it nests, parsing it with a depth
 * limit, and escaping bytes that JSON output could not carry. A failed parse gives a discarded
 * value and a message instead of an exception.
 */
#include <string>

#include <gtest/gtest.h>

#include "host/data/json_text.h"

namespace host {
namespace {

TEST(JsonText, NestingIsMeasuredOutsideStringsAndDeepTextIsRefusedBeforeParsing) {
    struct Case {
        std::string text;
        int depth;
    };
    // In the second case the brackets open as {, [, {, [, which makes depth 4. The last has 70
    // levels, but counting ends one past the limit, enough to know that the text is too deep.
    const Case cases[] = {
        {"1", 0},
        {R"({"a":[1,{"b":[]}]})", 4},
        {R"({"a":"[[[[{{{{"})", 1},  // brackets in a string do not count
        {R"({"a":"\"[[["})", 1},     // nor after an escaped quote
        {R"(]]]][)", 1},             // stray closers never go below zero
        {std::string(70, '[') + std::string(70, ']'), kMaxJsonDepth + 1},  // stops counting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonNestingDepth(c.text), c.depth);
    }

    std::string problem;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(ParseJson<nlohmann::ordered_json>(deep, &problem).is_discarded());
    EXPECT_EQ(problem, "is nested deeper than 64 levels");
    // Exactly the limit is still accepted; one level more is not.
    const std::string limit = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_FALSE(ParseJson<nlohmann::json>(limit, &problem).is_discarded());
    EXPECT_TRUE(ParseJson<nlohmann::json>("{\"a\":", &problem).is_discarded());
    EXPECT_EQ(problem, "is not valid JSON");
}

TEST(JsonText, EscapesBytesThatAreNotValidUtf8) {
    struct Case {
        std::string text;
        std::string escaped;
        std::string escapedKeepingControls;
    };
    // Valid sequences of two, three and four bytes pass unchanged. In an invalid sequence each
    // byte is escaped on its own as \x and two hex digits. Control characters are valid UTF-8, so
    // only the default mode escapes them: the line feed becomes \x0a there and stays as it is in
    // the third column.
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"a\xffz", "a\\xffz", "a\\xffz"},
        {"\xc3", "\\xc3", "\\xc3"},                                            // cut short
        {"\xc0\xaf", "\\xc0\\xaf", "\\xc0\\xaf"},                              // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},                // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
        {"1.0 click\x1b[2J\n", "1.0 click\\x1b[2J\\x0a", "1.0 click\x1b[2J\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(EscapeBytes(c.text), c.escaped);
        EXPECT_EQ(EscapeBytes(c.text, /*controlsToo=*/false), c.escapedKeepingControls);
        // What comes out can always go into JSON.
        EXPECT_NO_THROW(nlohmann::json(EscapeBytes(c.text, false)).dump());
    }
}

}  // namespace
}  // namespace host

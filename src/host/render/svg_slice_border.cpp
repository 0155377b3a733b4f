/*
 * Scans raw SVG text for the first start tag containing "<svg" and turns its data-slice attribute
 * into four floats, with no XML parser involved. The text is cut at each '>', the attribute helper
 * picks the quoted value out of the root's piece, and a number loop reads and checks it. An absent
 * attribute leaves problem untouched, so callers can tell it from a malformed one.
 */
#include "host/render/svg_slice_border.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace host {
namespace {

/// The value of one attribute in a start tag's text ("<svg a=\"1\" ..."), if it is there.
std::optional<std::string_view> AttributeValue(std::string_view tag, std::string_view name) {
    // A hit counts only as a whole attribute name: whitespace before it and '=' after it. In
    // "x-data-slice=" the preceding '-' rejects it and the search resumes one character on.
    for (std::size_t at = tag.find(name); at != std::string_view::npos;
         at = tag.find(name, at + 1)) {
        const bool startsName = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (!startsName || i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const std::size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return tag.substr(i + 1, close - i - 1);
    }
    return std::nullopt;
}

}  // namespace

// The root's start tag comes first, after at most a declaration and comments.
std::optional<std::array<float, 4>> ReadSliceBorder(std::string_view document,
                                                    std::string& problem) {
    std::size_t from = 0;
    // At most 64 pieces are examined, which bounds the work on text with no root tag. Without a
    // further '>', the piece runs to the end and the loop stops.
    for (int tags = 0; tags < 64 && from < document.size(); ++tags) {
        const std::size_t close = std::min(document.find('>', from), document.size());
        const std::string_view tag = document.substr(from, close - from);
        from = close + 1;
        const std::size_t open = tag.find("<svg");
        if (open == std::string_view::npos) continue;
        const std::optional<std::string_view> value =
            AttributeValue(tag.substr(open), "data-slice");
        if (!value) return std::nullopt;
        // strtof needs a terminating null, which a view into the document lacks.
        const std::string text(*value);
        std::vector<float> numbers;
        const char* p = text.c_str();
        for (;;) {  // numbers apart by spaces or commas, as in other SVG lists
            while (*p == ',' || std::isspace(static_cast<unsigned char>(*p))) ++p;
            char* end = nullptr;
            const float number = std::strtof(p, &end);
            if (end == p) break;
            numbers.push_back(number);
            p = end;
        }
        // Leftover text fails: "4px" yields 4 but stops at 'p'. The finite test matters because
        // strtof also accepts "inf" and "nan".
        const bool valid = *p == '\0' && (numbers.size() == 1 || numbers.size() == 4) &&
                           std::all_of(numbers.begin(), numbers.end(),
                                       [](float n) { return std::isfinite(n) && n >= 0; });
        if (!valid) {
            problem = "data-slice=\"" + text +
                      "\" is not one or four numbers of pixels (left top right bottom)";
            return std::nullopt;
        }
        if (numbers.size() == 1)
            return std::array<float, 4>{numbers[0], numbers[0], numbers[0], numbers[0]};
        return std::array<float, 4>{numbers[0], numbers[1], numbers[2], numbers[3]};
    }
    return std::nullopt;
}

}  // namespace host

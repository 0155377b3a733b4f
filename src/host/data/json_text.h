#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace host {

/// The deepest nesting of arrays and objects any JSON text of the game may have. Saved
/// records, design tables and level maps stay far below it; a text beyond it is refused
/// before parsing, since the parsed value would be walked recursively.
inline constexpr int kMaxJsonDepth = 64;

/// How deeply arrays and objects nest in text, strings skipped; counting stops just past
/// limit, so a hostile text costs one pass and no memory.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

/// Parses text as JSON (Json: nlohmann::json or nlohmann::ordered_json). On failure the
/// result is discarded and problem (when given) says why: "is not valid JSON" or "is nested
/// deeper than 64 levels".
template <class Json>
Json ParseJson(std::string_view text, std::string* problem = nullptr) {
    if (JsonNestingDepth(text) > kMaxJsonDepth) {
        if (problem)
            *problem = "is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return Json(Json::value_t::discarded);
    }
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() && problem) *problem = "is not valid JSON";
    return json;
}

/// text with every byte that is not part of valid UTF-8 written as \xNN (and, when
/// controlsToo, every control character as well), so it can be printed on one line or put
/// into JSON as it is.
std::string EscapeBytes(std::string_view text, bool controlsToo = true);

}  // namespace host

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

/// The whole text read as a decimal number, as std::from_chars reads one: digits with an
/// optional '-', '.' and exponent, or inf / nan; no leading space, '+' or hex, whatever the
/// locale. nullopt when the text is anything else or beyond the double range.
std::optional<double> ParseDouble(std::string_view text);

/// The shortest decimal text that reads back as exactly this float ("0.1" for 0.1f).
std::string ShortestText(float value);

/// The forms of the two above on strtod and snprintf, for standard libraries without
/// floating-point <charconv> (the WebAssembly toolchain's). Declared here so the tests can
/// hold them to the standard forms where both exist.
namespace portable {
std::optional<double> ParseDouble(std::string_view text);
std::string ShortestText(float value);
}  // namespace portable

}  // namespace host

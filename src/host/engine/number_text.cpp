#include "host/engine/number_text.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

namespace portable {

namespace {

// The locale's decimal point; strtod and snprintf use it instead of '.'.
char DecimalPoint() {
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] ? point[0] : '.';
}

bool StartsLikeANumber(std::string_view text) {
    std::size_t at = text.empty() || text.front() != '-' ? 0 : 1;
    if (at >= text.size()) return false;
    const char c = text[at];
    const bool digitOrPoint = (c >= '0' && c <= '9') || c == '.';
    const bool word = c == 'i' || c == 'I' || c == 'n' || c == 'N';
    if (!digitOrPoint && !word) return false;
    // strtod also reads hex, which std::from_chars (general format) does not.
    return text.find_first_of("xXpP") == std::string_view::npos;
}

// printf of one number, in the "C" notation whatever the locale.
std::string Printed(const char* format, int precision, double number) {
    char text[400];
    std::snprintf(text, sizeof text, format, precision, number);
    const char point = DecimalPoint();
    if (point != '.') {
        for (char* c = text; *c; ++c) {
            if (*c == point) *c = '.';
        }
    }
    return text;
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text) {
    if (!StartsLikeANumber(text) || text.size() > 400) return std::nullopt;
    std::string copy(text);
    const char point = DecimalPoint();
    if (point != '.') {
        for (char& c : copy) {
            if (c == '.') c = point;
        }
    }
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    return value;
}

std::string ShortestText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const double number = value;
    // The fewest significant digits that read back as the same float, in scientific form.
    std::string scientific;
    int digits = 1;
    for (; digits <= 9; ++digits) {
        scientific = Printed("%.*e", digits - 1, number);
        const auto back = ParseDouble(scientific);
        if (back && static_cast<float>(*back) == value) break;
    }
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // Plain notation when it is no longer, as std::to_chars chooses; a whole number then
    // shows all its digits.
    const int decimals = exponent >= digits - 1 ? 0 : digits - 1 - exponent;
    std::string plain = Printed("%.*f", decimals, number);
    return plain.size() <= scientific.size() ? plain : scientific;
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)

std::optional<double> ParseDouble(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || at != end) return std::nullopt;
    return value;
}

std::string ShortestText(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

#else

std::optional<double> ParseDouble(std::string_view text) { return portable::ParseDouble(text); }
std::string ShortestText(float value) { return portable::ShortestText(value); }

#endif

}  // namespace host

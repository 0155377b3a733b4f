#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace host {

/// The full name of T as written in the source, e.g. "DataManager" or "host::Image".
template <class T>
constexpr std::string_view TypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    const auto start = p.find("T = ") + 4;
    const auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}

/// The demangled name of a run-time type (for log lines about a component).
std::string DemangledName(const std::type_info& type);

}  // namespace host

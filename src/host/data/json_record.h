#pragma once

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/data/resources.h"
#include "host/engine/number_text.h"

// Records declare their serialized fields once, in declaration order, through one member
// template that calls the visitor with each field's name and the field:
//
//     template <class V> void Fields(V& v) { v("levelUnlock", levelUnlock); v("live", live); }
//
// That single list drives both WriteJson and ReadJson. Field types: int (32-bit), bool,
// float, double, std::string, a nested record by value, std::shared_ptr<record>,
// std::shared_ptr<Sprite> and std::shared_ptr<SpriteLibraryAsset> (asset references,
// written as their resource path), and std::vector of any of these.

namespace host {

static_assert(sizeof(int) == 4, "saved integers are 32-bit");

/// The outcome of ReadJson. When ok is false the record was left untouched and problem
/// says which member was wrong, e.g. `member "skins[3].price" must be an integer`.
struct JsonReadResult {
    bool ok = true;
    std::string problem;
};

namespace json_record_detail {

using Json = nlohmann::ordered_json;

/// Accepts any field; only used to recognise types that declare Fields.
struct AnyFieldVisitor {
    template <class F>
    void operator()(std::string_view /*name*/, F& /*field*/) {}
};

template <class T>
concept FieldRecord = std::is_class_v<T> && requires(T& record, AnyFieldVisitor& visitor) {
    record.Fields(visitor);
};

template <class T>
struct SharedPtrTraits : std::false_type {};
template <class T>
struct SharedPtrTraits<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <class T>
struct VectorTraits : std::false_type {};
template <class T, class A>
struct VectorTraits<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
inline constexpr bool isAsset = std::is_same_v<T, Sprite> || std::is_same_v<T, SpriteLibraryAsset>;

template <class>
inline constexpr bool unsupportedField = false;

inline std::string MemberPath(const std::string& parent, std::string_view name) {
    return parent.empty() ? std::string(name) : parent + "." + std::string(name);
}

inline std::string IndexPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

inline bool Fail(std::string& problem, const std::string& path, std::string_view expected) {
    problem = "member \"" + path + "\" must be " + std::string(expected);
    return false;
}

inline bool FitsInt(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= INT32_MAX;
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= INT32_MIN && number <= INT32_MAX;
    }
    return false;
}

inline bool FitsFloat(const Json& value) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    // A finite double beyond the float range has no float value to become.
    return !std::isfinite(number) || std::fabs(number) <= FLT_MAX;
}

/// The double whose shortest text equals the float's shortest text, so 0.1f is written
/// as 0.1 rather than 0.10000000149011612.
inline double ShortestDouble(float value) {
    if (!std::isfinite(value)) return value;
    return ParseDouble(ShortestText(value)).value_or(value);
}

template <class F>
Json ToJsonValue(const F& value);

template <class R>
Json RecordToJson(const R& record) {
    Json object = Json::object();
    auto writer = [&object](std::string_view name, const auto& field) {
        object[std::string(name)] = ToJsonValue(field);
    };
    // Fields is one non-const member template shared with reading; the writer only reads.
    const_cast<R&>(record).Fields(writer);
    return object;
}

template <class F>
Json ToJsonValue(const F& value) {
    if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, int> || std::is_same_v<F, double> ||
                  std::is_same_v<F, std::string>) {
        return Json(value);
    } else if constexpr (std::is_same_v<F, float>) {
        return Json(ShortestDouble(value));
    } else if constexpr (SharedPtrTraits<F>::value) {
        using Element = typename SharedPtrTraits<F>::Element;
        if (!value) return Json(nullptr);
        if constexpr (isAsset<Element>) {
            return Json(value->name);
        } else {
            return RecordToJson(*value);
        }
    } else if constexpr (VectorTraits<F>::value) {
        using Element = typename VectorTraits<F>::Element;
        Json array = Json::array();
        for (const Element& item : value) array.push_back(ToJsonValue<Element>(item));
        return array;
    } else if constexpr (FieldRecord<F>) {
        return RecordToJson(value);
    } else {
        static_assert(unsupportedField<F>, "this field type cannot be serialized");
    }
}

template <class F>
bool CheckValue(const Json& value, const std::string& path, std::string& problem);

/// Checks every member that names one of the record's fields; stops at the first problem.
template <class R>
bool CheckMembers(R& record, const Json& object, const std::string& path, std::string& problem) {
    bool ok = true;
    auto checker = [&](std::string_view name, auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if (!ok) return;
        const auto member = object.find(std::string(name));
        if (member == object.end()) return;
        ok = CheckValue<F>(*member, MemberPath(path, name), problem);
    };
    record.Fields(checker);
    return ok;
}

template <class R>
bool CheckRecord(const Json& object, const std::string& path, std::string& problem) {
    // A default record only lends its field list (names and types).
    R probe{};
    return CheckMembers(probe, object, path, problem);
}

template <class F>
bool CheckValue(const Json& value, const std::string& path, std::string& problem) {
    if constexpr (std::is_same_v<F, bool>) {
        return value.is_boolean() || Fail(problem, path, "true or false");
    } else if constexpr (std::is_same_v<F, int>) {
        return FitsInt(value) || Fail(problem, path, "an integer");
    } else if constexpr (std::is_same_v<F, float>) {
        return FitsFloat(value) || Fail(problem, path, "a number");
    } else if constexpr (std::is_same_v<F, double>) {
        return value.is_number() || Fail(problem, path, "a number");
    } else if constexpr (std::is_same_v<F, std::string>) {
        return value.is_string() || Fail(problem, path, "a string");
    } else if constexpr (SharedPtrTraits<F>::value) {
        using Element = typename SharedPtrTraits<F>::Element;
        if (value.is_null()) return true;
        if constexpr (isAsset<Element>) {
            return value.is_string() || Fail(problem, path, "a resource path or null");
        } else {
            if (!value.is_object()) return Fail(problem, path, "an object or null");
            return CheckRecord<Element>(value, path, problem);
        }
    } else if constexpr (VectorTraits<F>::value) {
        using Element = typename VectorTraits<F>::Element;
        if (!value.is_array()) return Fail(problem, path, "an array");
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!CheckValue<Element>(value[i], IndexPath(path, i), problem)) return false;
        }
        return true;
    } else if constexpr (FieldRecord<F>) {
        if (!value.is_object()) return Fail(problem, path, "an object");
        return CheckRecord<F>(value, path, problem);
    } else {
        static_assert(unsupportedField<F>, "this field type cannot be serialized");
    }
}

template <class F>
void ApplyValue(F& field, const Json& value);

/// Overwrites the fields that the object mentions; the others keep their values.
template <class R>
void ApplyMembers(R& record, const Json& object) {
    auto applier = [&object](std::string_view name, auto& field) {
        const auto member = object.find(std::string(name));
        if (member != object.end()) ApplyValue(field, *member);
    };
    record.Fields(applier);
}

/// Writes an already checked value into the field.
template <class F>
void ApplyValue(F& field, const Json& value) {
    if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, double> ||
                  std::is_same_v<F, std::string>) {
        field = value.get<F>();
    } else if constexpr (std::is_same_v<F, int>) {
        field = static_cast<int>(value.get<std::int64_t>());
    } else if constexpr (std::is_same_v<F, float>) {
        field = static_cast<float>(value.get<double>());
    } else if constexpr (SharedPtrTraits<F>::value) {
        using Element = typename SharedPtrTraits<F>::Element;
        if (value.is_null()) {
            field.reset();
        } else if constexpr (isAsset<Element>) {
            field = Resources::Load<Element>(value.get_ref<const std::string&>());
        } else {
            // An element that exists is overwritten in place: its holders keep sharing it.
            if (!field) field = std::make_shared<Element>();
            ApplyMembers(*field, value);
        }
    } else if constexpr (VectorTraits<F>::value) {
        using Element = typename VectorTraits<F>::Element;
        // A list is replaced as a whole by newly made elements.
        F items;
        items.reserve(value.size());
        for (const Json& itemValue : value) {
            Element item{};
            ApplyValue(item, itemValue);
            items.push_back(std::move(item));
        }
        field = std::move(items);
    } else {
        static_assert(FieldRecord<F>, "this field type cannot be serialized");
        ApplyMembers(field, value);
    }
}

template <class F>
void SalvageValue(F& field, const Json& value, const std::string& path,
                  std::vector<std::string>& problems);

/// Applies every member that can be read, at any depth, and notes the ones that cannot.
template <class R>
void SalvageMembers(R& record, const Json& object, const std::string& path,
                    std::vector<std::string>& problems) {
    auto salvager = [&](std::string_view name, auto& field) {
        const auto member = object.find(std::string(name));
        if (member != object.end()) SalvageValue(field, *member, MemberPath(path, name), problems);
    };
    record.Fields(salvager);
}

template <class F>
void SalvageValue(F& field, const Json& value, const std::string& path,
                  std::vector<std::string>& problems) {
    std::string problem;
    if (CheckValue<F>(value, path, problem)) {
        ApplyValue(field, value);
        return;
    }
    if constexpr (SharedPtrTraits<F>::value) {
        using Element = typename SharedPtrTraits<F>::Element;
        if constexpr (!isAsset<Element>) {
            if (value.is_object()) {
                if (!field) field = std::make_shared<Element>();
                SalvageMembers(*field, value, path, problems);
                return;
            }
        }
    } else if constexpr (VectorTraits<F>::value) {
        using Element = typename VectorTraits<F>::Element;
        if (value.is_array()) {
            // Positions matter to readers of lists: an unreadable element stays in place
            // with its defaults.
            F items;
            items.reserve(value.size());
            for (std::size_t i = 0; i < value.size(); ++i) {
                Element item{};
                if constexpr (SharedPtrTraits<Element>::value) {
                    using Inner = typename SharedPtrTraits<Element>::Element;
                    if constexpr (!isAsset<Inner>) item = std::make_shared<Inner>();
                }
                SalvageValue(item, value[i], IndexPath(path, i), problems);
                items.push_back(std::move(item));
            }
            field = std::move(items);
            return;
        }
    } else if constexpr (FieldRecord<F>) {
        if (value.is_object()) {
            SalvageMembers(field, value, path, problems);
            return;
        }
    }
    problems.push_back(std::move(problem));
}

}  // namespace json_record_detail

/// The JSON object of a record's serialized fields: members in declaration order, named
/// exactly as the record spells them, lists as arrays (empty: []), nested records as
/// objects, empty pointers and asset references as null.
template <class T>
nlohmann::ordered_json WriteJson(const T& record) {
    static_assert(json_record_detail::FieldRecord<T>, "a record declares Fields(visitor)");
    return json_record_detail::RecordToJson(record);
}

/// Overwrites the record's fields from a JSON object: members present replace the field
/// values (a list member replaces the whole list with newly made elements), fields not
/// mentioned keep theirs, unknown members are ignored. Asset references are loaded
/// through Resources by their path. When the value is not an object or any member
/// anywhere has the wrong type, nothing is changed and the result says what was wrong.
template <class T>
JsonReadResult ReadJson(T& record, const nlohmann::ordered_json& json) {
    static_assert(json_record_detail::FieldRecord<T>, "a record declares Fields(visitor)");
    if (!json.is_object()) return {false, "the top level must be an object"};
    // Check everything before changing anything: a damaged text never half-overwrites.
    std::string problem;
    if (!json_record_detail::CheckMembers(record, json, std::string(), problem)) {
        return {false, std::move(problem)};
    }
    json_record_detail::ApplyMembers(record, json);
    return {};
}

/// For a damaged save: applies every member that can be read, at any depth, and skips the
/// ones of the wrong type (an unreadable list element keeps its place with defaults). The
/// result lists what was skipped. When the value is not an object nothing changes.
template <class T>
JsonReadResult SalvageJson(T& record, const nlohmann::ordered_json& json) {
    static_assert(json_record_detail::FieldRecord<T>, "a record declares Fields(visitor)");
    if (!json.is_object()) return {false, "the top level must be an object"};
    std::vector<std::string> problems;
    json_record_detail::SalvageMembers(record, json, std::string(), problems);
    JsonReadResult result;
    for (const auto& p : problems) {
        result.problem += (result.problem.empty() ? "" : "; ") + p;
    }
    result.ok = problems.empty();
    return result;
}

}  // namespace host

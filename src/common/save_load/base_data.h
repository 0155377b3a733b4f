#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "host/data/json_record.h"

namespace Harlune::Common::SaveLoadSystem {

/// Base of every record that can be saved. It has no data of its own; records are
/// long-lived shared objects that the save facility reads and overwrites but never creates
/// or frees. Derive through Record<Derived>, not directly.
class BaseData {
public:
    virtual ~BaseData() = default;

    /// The record's class name, its storage name ("PlayerData").
    virtual std::string_view ClassNameOf() const = 0;
    /// The JSON object of the record's serialized fields, in declaration order.
    virtual nlohmann::ordered_json ToJson() const = 0;
    /// Overwrites the serialized fields from a JSON object; on a wrong type anywhere the
    /// record is left untouched and the result names the member.
    virtual host::JsonReadResult FromJson(const nlohmann::ordered_json& json) = 0;
    /// For a damaged save: applies whatever members can be read and skips the others.
    virtual host::JsonReadResult SalvageFromJson(const nlohmann::ordered_json& json) = 0;

protected:
    BaseData() = default;
    BaseData(const BaseData&) = default;
    BaseData& operator=(const BaseData&) = default;
};

/// Implements BaseData for a record that declares `static constexpr std::string_view
/// ClassName` and `template <class V> void Fields(V& v)`:
///
///     struct PlayerData : Record<PlayerData> {
///         static constexpr std::string_view ClassName = "PlayerData";
///         int levelUnlock = 0;
///         template <class V> void Fields(V& v) { v("levelUnlock", levelUnlock); }
///     };
template <class Derived>
struct Record : BaseData {
    std::string_view ClassNameOf() const override { return Derived::ClassName; }

    nlohmann::ordered_json ToJson() const override {
        return host::WriteJson(static_cast<const Derived&>(*this));
    }

    host::JsonReadResult FromJson(const nlohmann::ordered_json& json) override {
        return host::ReadJson(static_cast<Derived&>(*this), json);
    }

    host::JsonReadResult SalvageFromJson(const nlohmann::ordered_json& json) override {
        return host::SalvageJson(static_cast<Derived&>(*this), json);
    }
};

}  // namespace Harlune::Common::SaveLoadSystem

#pragma once

#include <string>
#include <string_view>

#include "common/save_load/serialize_settings.h"

namespace Harlune::Common::SaveLoadSystem {

/// Saved records as JSON: one object, one member per serialized field in declaration
/// order; compact, or indented by 2 spaces when isView.
class JsonSerializeSettings : public SerializeSettings {
public:
    std::string Convert(const BaseData* data) override;
    /// Text that is not JSON, is not an object or has a member of the wrong type leaves
    /// the object untouched and gives a result that is not ok.
    host::JsonReadResult Serialize(std::string_view text, BaseData* serializedObject) override;
};

}  // namespace Harlune::Common::SaveLoadSystem

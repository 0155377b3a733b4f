#include "common/save_load/json_serialize_settings.h"

#include <nlohmann/json.hpp>

#include "common/save_load/base_data.h"
#include "host/data/json_text.h"

namespace Harlune::Common::SaveLoadSystem {

std::string JsonSerializeSettings::Convert(const BaseData* data) {
    if (data == nullptr) return {};
    // A string field holding invalid UTF-8 is written with replacement characters rather
    // than failing the whole save.
    return data->ToJson().dump(isView ? 2 : -1, ' ', false,
                               nlohmann::ordered_json::error_handler_t::replace);
}

host::JsonReadResult JsonSerializeSettings::Serialize(std::string_view text,
                                                      BaseData* serializedObject) {
    if (serializedObject == nullptr || text.empty()) return {};
    std::string problem;
    const auto json = host::ParseJson<nlohmann::ordered_json>(text, &problem);
    if (json.is_discarded()) return {false, "the text " + problem};
    return serializedObject->FromJson(json);
}

}  // namespace Harlune::Common::SaveLoadSystem

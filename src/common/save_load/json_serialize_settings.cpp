#include "common/save_load/json_serialize_settings.h"

#include <nlohmann/json.hpp>

#include "common/save_load/base_data.h"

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
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::parse_error& error) {
        return {false, std::string("the text is not JSON: ") + error.what()};
    }
    return serializedObject->FromJson(json);
}

}  // namespace Harlune::Common::SaveLoadSystem

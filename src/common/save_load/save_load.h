#pragma once

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/save_load/base_data.h"
#include "common/save_load/serialize_provider.h"
#include "common/save_load/serialize_settings.h"
#include "host/data/json_text.h"
#include "host/engine/log.h"

namespace Harlune::Common::SaveLoadSystem {

/// Tells of a save that failed: one error line naming the key and the store's message, and
/// once per run a notice for the player that progress cannot be saved, with the reason.
/// Nothing stops the next save from trying again.
void ReportSaveFailure(std::string_view key, std::string_view message);

/// Saves data as the record type T: the text comes from settings, the storage name is
/// T::ClassName (the type named by the caller, whatever object is passed; a missing record
/// stores the empty text). action is called once after the write attempt: true when the
/// text is stored, false when the store refused it (reported by ReportSaveFailure). A
/// failed write never leaves by an exception, so the caller's own work goes on.
/// With no settings or no provider nothing happens.
template <class T>
void SaveRecord(SerializeSettings* settings, SerializeProvider* provider, const BaseData* data,
                const std::function<void(bool)>& action) {
    static_assert(std::is_base_of_v<BaseData, T>, "T is a saved record type");
    if (settings == nullptr || provider == nullptr) return;
    const std::string text = settings->Convert(data);
    bool stored = true;
    try {
        provider->Write(text, T::ClassName, [&stored](bool done) { stored = stored && done; });
    } catch (const std::runtime_error& error) {
        stored = false;
        ReportSaveFailure(T::ClassName, error.what());
    }
    // Outside the try: an exception of the caller's own callback is not a failed save.
    if (action) action(stored);
}

/// Loads the text stored as the record type T into data, in place. A text that cannot be
/// read as a whole is kept aside by the provider under a backup name, whatever members can
/// still be read are loaded, and one warning names the key. Read errors of the provider
/// are not caught. With no settings or no provider nothing happens. The result is the
/// whole text's: ok only when it was read without a problem.
template <class T>
host::JsonReadResult LoadRecord(SerializeSettings* settings, SerializeProvider* provider,
                                BaseData* data) {
    static_assert(std::is_base_of_v<BaseData, T>, "T is a saved record type");
    if (settings == nullptr || provider == nullptr) return {};
    const std::string name(T::ClassName);
    const std::string text = provider->Read(name);
    host::JsonReadResult result = settings->Serialize(text, data);
    if (result.ok) return result;
    std::string warning =
        "saved record \"" + name + "\" could not be read (" + result.problem + "); ";
    try {
        warning += "its text is kept under \"" + provider->KeepAside(name, text) + "\"";
    } catch (const std::exception& error) {
        warning += std::string("keeping its text aside failed (") + error.what() + ")";
    }
    if (data != nullptr) {
        const auto json = host::ParseJson<nlohmann::ordered_json>(text);
        if (!json.is_discarded() && json.is_object()) {
            data->SalvageFromJson(json);
            warning += "; the members that could be read were loaded";
        }
    }
    host::Log::Warning(warning);
    return result;
}

}  // namespace Harlune::Common::SaveLoadSystem

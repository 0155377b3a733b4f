#include "common/save_load/save_load.h"

#include "common/ui/player_notices.h"
#include "host/engine/log.h"

namespace Harlune::Common::SaveLoadSystem {
namespace {

/// The part of a store's message a player can read: sqlite's own words after the file and
/// the step ("/home/p/vonk.sqlite: statement failed: database is locked").
std::string_view PlainReason(std::string_view message) {
    const auto cut = message.rfind(": ");
    return cut == std::string_view::npos ? message : message.substr(cut + 2);
}

}  // namespace

void ReportSaveFailure(std::string_view key, std::string_view message) {
    // The stores name the key themselves; once is enough.
    for (const char* what : {"cannot save preference", "cannot delete preference",
                             "cannot save protected value", "cannot delete protected value"}) {
        const std::string prefix = std::string(what) + " \"" + std::string(key) + "\": ";
        if (message.starts_with(prefix)) message.remove_prefix(prefix.size());
    }
    host::Log::Error("saving \"" + std::string(key) + "\" failed: " + std::string(message));
    UI::PlayerNotices::Post("save failed",
                            "Progress cannot be saved: " + std::string(PlainReason(message)));
}

}  // namespace Harlune::Common::SaveLoadSystem

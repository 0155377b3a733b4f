#pragma once

#include <string>
#include <string_view>

#include "host/data/json_record.h"

namespace Harlune::Common::SaveLoadSystem {

class BaseData;

/// Strategy for the text format of saved records; designer-created, shared by several
/// savers and loaders.
class SerializeSettings {
public:
    virtual ~SerializeSettings() = default;

    /// The text of data; a missing record (nullptr) gives the empty text.
    virtual std::string Convert(const BaseData* data) = 0;
    /// Overwrites serializedObject from text. With no object or an empty text nothing
    /// happens. Text that cannot be read leaves the object untouched and the result says
    /// why; nothing is logged here.
    virtual host::JsonReadResult Serialize(std::string_view text, BaseData* serializedObject) = 0;

    /// When true the written text is indented, one member per line, for people to read.
    bool isView = false;
};

}  // namespace Harlune::Common::SaveLoadSystem

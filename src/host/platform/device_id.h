#pragma once

#include <string>

namespace host {

/// A random id of this installation (32 lowercase hex characters), created once and kept in
/// the file "device-id" of the current data folder.
class DeviceId {
public:
    /// The stored id, created on the first call in a data folder that has none. When it
    /// cannot be stored, an id for this run only (one warning). Cached per data folder.
    static const std::string& Get();
};

}  // namespace host

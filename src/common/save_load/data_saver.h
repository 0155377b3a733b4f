#pragma once

#include <functional>
#include <memory>

#include "common/save_load/save_load.h"
#include "host/engine/object.h"

namespace Harlune::Common::SaveLoadSystem {

/// Saves records with the designer's settings (format) and provider (place).
class DataSaver : public host::Behaviour {
public:
    std::shared_ptr<SerializeSettings> settings;
    std::shared_ptr<SerializeProvider> provider;

    /// Stores data under the class name of T; action has run when this returns, with true
    /// when the record is stored and false when the store refused it (logged, and the
    /// player told once per run). A failed save does not throw: the caller's work goes on.
    template <class T>
    void Save(const BaseData* data, const std::function<void(bool)>& action) {
        SaveRecord<T>(settings.get(), provider.get(), data, action);
    }
};

/// Loads records with the designer's settings and provider.
class DataLoader : public host::Behaviour {
public:
    std::shared_ptr<SerializeSettings> settings;
    std::shared_ptr<SerializeProvider> provider;

    /// Overwrites baseData in place from the text stored under the class name of T.
    template <class T>
    host::JsonReadResult Load(BaseData* baseData) {
        return LoadRecord<T>(settings.get(), provider.get(), baseData);
    }
};

}  // namespace Harlune::Common::SaveLoadSystem

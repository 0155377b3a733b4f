#pragma once

#include <filesystem>
#include <memory>

#include <unistd.h>

#include "host/platform/data_folder.h"
#include "host/platform/player_prefs.h"
#include "host/platform/preferences_factory.h"
#include "host/platform/tamper_resistant_store.h"

/// Real stores (SQLite, durable writes) in a fresh data folder, in use for as long as it
/// lives; the folder goes with it.
struct ScratchStores {
    std::filesystem::path folder;
    std::unique_ptr<host::Stores> stores;

    ScratchStores() {
        char pattern[] = "/tmp/vonk-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        host::DataFolder::SetCurrent(folder);
        stores = std::make_unique<host::Stores>(host::OpenStores(folder));
        host::PlayerPrefs::Use(stores->preferences.get());
        host::SecurePrefs::Use(stores->tamperResistant.get());
    }
    ~ScratchStores() {
        host::PlayerPrefs::Use(nullptr);
        host::SecurePrefs::Use(nullptr);
        stores.reset();
        std::filesystem::remove_all(folder);
    }
    ScratchStores(const ScratchStores&) = delete;
    ScratchStores& operator=(const ScratchStores&) = delete;
};

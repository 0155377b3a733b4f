#pragma once

#include "host/platform/threads.h"

/// While alive, the build runs as one without threads (the browser's) would.
class WithoutThreads {
public:
    WithoutThreads() { host::Threads::SetAvailable(false); }
    ~WithoutThreads() { host::Threads::SetAvailable(true); }
    WithoutThreads(const WithoutThreads&) = delete;
    WithoutThreads& operator=(const WithoutThreads&) = delete;
};

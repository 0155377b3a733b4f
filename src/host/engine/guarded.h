/*
 * Runs a callable so that an exception from it ends as one error line naming the step, and the
 * caller carries on.
 */
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "host/engine/log.h"

namespace host {

template <class F>
void Guarded(std::string_view what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " threw an unknown exception");
    }
}

}  // namespace host

/*
 * Keeps one hub pointer without owning it; each Set replaces the last.
 */
#include "level/ui_hub.h"

namespace {
IUIHub* current = nullptr;
}

namespace UIHub {

IUIHub* Instance() { return current; }

void Set(IUIHub* hub) { current = hub; }

}  // namespace UIHub

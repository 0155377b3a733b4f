#include "host/platform/threads.h"

namespace host {
namespace {

// The browser build links no thread support.
bool g_available = false;

}  // namespace

bool Threads::Available() { return g_available; }
void Threads::SetAvailable(bool available) { g_available = available; }

}  // namespace host

/*
 * Keeps one process-wide answer about threads, true until SetAvailable changes it.
 */
#include "host/platform/threads.h"

namespace host {
namespace {

bool g_available = true;

}  // namespace

bool Threads::Available() { return g_available; }
void Threads::SetAvailable(bool available) { g_available = available; }

}  // namespace host

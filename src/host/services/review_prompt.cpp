/*
 * Gates the prompt with a process-wide counter: the first request closes it, so the count stays 0
 * or 1 until Reset.
 */
#include "host/services/review_prompt.h"

#include "host/engine/log.h"

namespace host {
namespace {

int g_requests = 0;

}  // namespace

bool ReviewPrompt::CanRequest() { return g_requests == 0; }

void ReviewPrompt::Request() {
    if (!CanRequest()) return;
    ++g_requests;
    Log::Debug("store review prompt requested");
}

int ReviewPrompt::RequestCount() { return g_requests; }

void ReviewPrompt::Reset() { g_requests = 0; }

}  // namespace host

/*
 * Hands each log line to the captures alive at that moment and then, if the settings allow, to
 * stderr. The level functions all go through Write, which walks a list that LogCapture objects
 * join when built and leave when destroyed.
 */
#include "host/engine/log.h"

#include <algorithm>
#include <cstdio>

namespace host {
namespace {

bool g_verbose = false;
bool g_printing = true;
// Bare pointers, valid because a capture takes itself out in its destructor and cannot be copied.
std::vector<LogCapture*> g_captures;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug: ";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::Debug(std::string_view line) { Write(LogLevel::Debug, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    // Must stay above the return below, or captures would miss the lines that are not printed.
    for (LogCapture* capture : g_captures) capture->lines_.push_back({level, std::string(line)});
    if (!g_printing || (level == LogLevel::Debug && !g_verbose)) return;
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

void Log::SetVerbose(bool verbose) { g_verbose = verbose; }
void Log::SetPrinting(bool printing) { g_printing = printing; }

LogCapture::LogCapture() { g_captures.push_back(this); }
LogCapture::~LogCapture() { std::erase(g_captures, this); }

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

}  // namespace host

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Debug, Warning, Error };

/// The host's diagnostic log: plain lines at three levels. Lines go to stderr (debug lines
/// only when verbose) and to every active capture. Main thread only.
class Log {
public:
    static void Debug(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    /// When false (the default), debug lines are not printed; captures still see them.
    static void SetVerbose(bool verbose);
    /// When false, nothing is printed to stderr (tests keep their output clean).
    static void SetPrinting(bool printing);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Collects every log line written while it is alive; tests read what the code said.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// Number of lines of that level containing the fragment.
    int Count(LogLevel level, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace host

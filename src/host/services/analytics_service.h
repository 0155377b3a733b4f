#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

class Database;

/// One parameter of an analytics event: a name with a text, 64-bit integer or double value.
struct AnalyticsParameter {
    using Value = std::variant<std::string, std::int64_t, double>;

    std::string name;
    Value value;

    AnalyticsParameter(std::string parameterName, std::string text)
        : name(std::move(parameterName)), value(std::move(text)) {}
    AnalyticsParameter(std::string parameterName, const char* text)
        : name(std::move(parameterName)), value(std::string(text)) {}
    AnalyticsParameter(std::string parameterName, std::int64_t integer)
        : name(std::move(parameterName)), value(integer) {}
    AnalyticsParameter(std::string parameterName, int integer)
        : name(std::move(parameterName)), value(std::int64_t{integer}) {}
    AnalyticsParameter(std::string parameterName, double number)
        : name(std::move(parameterName)), value(number) {}

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

/// An event as the service stored it.
struct AnalyticsEvent {
    /// Its number in the run that logged it, from 1.
    std::int64_t seq = 0;
    std::string name;
    std::vector<AnalyticsParameter> parameters;
    /// When it was logged: 100-ns ticks since 1970-01-01 00:00:00 UTC.
    std::int64_t utcTicks = 0;
};

/// The outcome of the service's dependency check.
enum class DependencyStatus { Available, UnavailableOther };

/// The service's application object, disposed when the game quits.
class AnalyticsApp {
public:
    /// Waits for the service's background work and releases it. Throws std::logic_error
    /// when the object was already disposed.
    void Dispose();
    bool disposed() const { return disposed_.load(); }

private:
    friend class AnalyticsService;
    std::atomic<bool> disposed_{false};
};

/// Stand-in for the phone's analytics service. Events are appended to the table
/// `analytics_events` of the data folder's database (or kept in memory while there is none)
/// and, with tracing on, printed as one stdout line each. Everything is main-thread only
/// except where a declaration says "any thread"; the dependency check and remote-config
/// fetches complete on a worker thread.
class AnalyticsService {
public:
    /// The service's predefined name of the level parameter.
    static constexpr const char* ParameterLevel = "level";

    /// Where events go from now on (creating the table when missing); nullptr keeps them in
    /// memory. The database must stay alive until replaced. A database whose table cannot
    /// be created logs one error and the events stay in memory.
    static void Use(Database* database);

    /// Starts a worker that checks the event table can be read (through its own connection
    /// to the file; always fine in memory) and then calls callback with the status ON THE
    /// WORKER THREAD, so the callback must only set atomic flags. Throws std::system_error
    /// when no thread can be started.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> callback);
    /// How many checks were started in this run.
    static int DependencyChecksStarted();

    /// Any thread.
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool IsAnalyticsCollectionEnabled();
    /// The one application object of the service; any thread.
    static AnalyticsApp* DefaultInstance();

    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName,
                         std::string_view textValue);
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);

    /// The `--trace` option: each logged event prints `analytics <event> <param>=<value> …`
    /// (parameters in order) on stdout and flushes.
    static void SetTrace(bool on);
    /// The trace line of an event, without the newline.
    static std::string TraceLine(const AnalyticsEvent& event);

    /// Every event of the current store, oldest first.
    static std::vector<AnalyticsEvent> Logged();
    /// Every event stored in database, oldest first; none when it has no event table.
    static std::vector<AnalyticsEvent> ReadEvents(Database& database);
    /// `vonk analytics`: every stored event as one JSON object per line, e.g.
    /// `{"event":"d7Retention","params":{"level":"3","Count_WatchVideo":0},"utc":"2026-03-01T09:30:00Z"}`.
    static std::vector<std::string> ReadAll(Database& database);

    /// Holds started background completions until Resume (tests that need a check in
    /// flight).
    static void PauseCompletions();
    static void ResumeCompletions();
    /// Lifts a pause and waits until every started background completion has run. Objects
    /// that a completion writes into call this before they go away.
    static void WaitForCompletions();

    /// Back to a fresh start (tests): waits for background work, forgets the events in
    /// memory, the database, the trace, the counters and the remote config.
    static void Reset();
};

}  // namespace host

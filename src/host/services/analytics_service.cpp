/*
 * Numbers, timestamps and stores analytics events, and reads them back as structures or JSON
 * lines. The LogEvent overloads all end in Record, which writes to the database chosen by Use, or
 * to a list in memory while there is none. Reading goes the other way, from the rows through
 * ParamsFromJson to events. The shared state belongs to the main thread; the dependency check
 * therefore hands its worker a file name and a callback instead of the state.
 */
#include "host/services/analytics_service.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "host/data/json_text.h"
#include "host/engine/log.h"
#include "host/platform/clock.h"
#include "host/platform/database.h"
#include "host/platform/preferences.h"
#include "host/services/background_work.h"
#include "host/services/remote_config.h"

namespace host {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kTable = "analytics_events";

struct Analytics {
    Database* database = nullptr;
    std::vector<AnalyticsEvent> memory;
    std::int64_t seq = 0;
    int checksStarted = 0;
    bool trace = false;
};

Analytics& Self() {
    static Analytics state;
    return state;
}

// Kept outside Analytics and atomic because it may be set and read from any thread; Reset
// therefore has to clear it separately.
std::atomic<bool> g_collectionEnabled{false};

AnalyticsApp& App() {
    static AnalyticsApp app;
    return app;
}

// Whether the event table of file can be read through a connection of this thread.
bool TableReadable(const std::string& file) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (ok) {
        // Waits up to 5000 ms for a lock held by another connection, such as the main thread's
        // during an insert, before the read counts as failed.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        ok = sqlite3_prepare_v2(db, "SELECT 1 FROM analytics_events LIMIT 1", -1, &statement,
                                nullptr) == SQLITE_OK;
        if (ok) {
            const int rc = sqlite3_step(statement);
            // An empty table steps straight to SQLITE_DONE, which proves it readable just as a row
            // does.
            ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        }
        // The statement has to be finalized before the close, which would otherwise refuse with
        // SQLITE_BUSY. Both calls accept null, so the failure paths share them.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return ok;
}

bool HasTable(Database& database) {
    Statement query(database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.Bind(1, kTable);
    return query.Step();
}

// Writes each value with its own JSON type and keeps the parameter order. When a name occurs
// twice, the later value replaces the earlier one at the first one's place.
Json ParamsJson(const std::vector<AnalyticsParameter>& parameters) {
    Json params = Json::object();
    for (const AnalyticsParameter& p : parameters) {
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    return params;
}

// Reverses ParamsJson by picking the variant type from the JSON type: 3 becomes an integer, 3.0 a
// double and "3" a text. Other values are kept as their JSON text, so null comes back as the text
// "null". Text that is not a JSON object gives no parameters.
std::vector<AnalyticsParameter> ParamsFromJson(const std::string& text) {
    std::vector<AnalyticsParameter> parameters;
    const Json params = ParseJson<Json>(text);
    if (!params.is_object()) return parameters;
    for (const auto& [name, value] : params.items()) {
        if (value.is_string()) {
            parameters.emplace_back(name, value.get<std::string>());
        } else if (value.is_number_integer()) {
            parameters.emplace_back(name, value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            parameters.emplace_back(name, value.get<double>());
        } else {
            parameters.emplace_back(name, value.dump());
        }
    }
    return parameters;
}

// Shifts the count from the Unix epoch to DateTime's own origin and drops fractions of a second:
// 15000000 ticks are 1.5 s and give 1970-01-01T00:00:01Z. A count outside DateTime's range is
// returned as the plain number, so one odd row cannot stop a listing.
std::string FormatUtc(std::int64_t unixTicks) {
    static const std::int64_t epoch = DateTime::FromCivil(1970, 1, 1).Ticks();
    try {
        const DateTime t(epoch + unixTicks);
        return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.Year(), t.Month(), t.Day(),
                           t.Hour(), t.Minute(), t.Second());
    } catch (const std::out_of_range&) {
        return std::to_string(unixTicks);
    }
}

void Record(std::string_view name, std::vector<AnalyticsParameter> parameters) {
    Analytics& s = Self();
    // The number is taken before anything is stored, so an event whose insert fails leaves a gap
    // in the sequence.
    AnalyticsEvent event{++s.seq, std::string(name), std::move(parameters),
                         Clock::UtcTicksSinceUnixEpoch()};
    // Tracing comes before storing, so an event that the database then rejects has still been
    // printed.
    if (s.trace) {
        const std::string line = AnalyticsService::TraceLine(event) + "\n";
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
    }
    if (!s.database) {
        s.memory.push_back(std::move(event));
        return;
    }
    try {
        Statement insert(*s.database,
                         "INSERT INTO analytics_events(seq, name, params_json, utc_ticks) "
                         "VALUES(?, ?, ?, ?)");
        insert.Bind(1, event.seq)
            .Bind(2, event.name)
            .Bind(3, ParamsJson(event.parameters).dump())
            .Bind(4, event.utcTicks)
            .Run();
    } catch (const PreferencesError& e) {
        Log::Error(fmt::format("analytics event {} was not stored: {}", event.name, e.what()));
    }
}

}  // namespace

void AnalyticsApp::Dispose() {
    // The exchange sets the flag and returns its old value in one step, so of several calls just
    // one gets past this check.
    if (disposed_.exchange(true)) {
        throw std::logic_error("the analytics application object was already disposed");
    }
    BackgroundWork::Shared().JoinAll();
}

void AnalyticsService::Use(Database* database) {
    Analytics& s = Self();
    // Cleared first, so that a failed table creation leaves the events going to memory. Events
    // already in memory are not copied into the new database.
    s.database = nullptr;
    if (!database) return;
    try {
        database->Exec(
            "CREATE TABLE IF NOT EXISTS analytics_events("
            "id INTEGER PRIMARY KEY, seq INTEGER NOT NULL, name TEXT NOT NULL, "
            "params_json TEXT NOT NULL, utc_ticks INTEGER NOT NULL)");
        s.database = database;
    } catch (const PreferencesError& e) {
        Log::Error(fmt::format("analytics events stay in memory: {}", e.what()));
    }
}

void AnalyticsService::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> callback) {
    Analytics& s = Self();
    // The file is read on the main thread; the worker only gets the name.
    std::string file;
    // An in-memory database cannot be reached through a second connection, so the name stays empty
    // and the worker reports Available without opening anything.
    if (s.database && s.database->File() != Database::kInMemory) file = s.database->File().string();
    ++s.checksStarted;
    BackgroundWork::Shared().Run([file = std::move(file), callback = std::move(callback)] {
        const bool ok = file.empty() || TableReadable(file);
        if (callback)
            callback(ok ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    });
}

int AnalyticsService::DependencyChecksStarted() { return Self().checksStarted; }

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    g_collectionEnabled.store(enabled);
}

bool AnalyticsService::IsAnalyticsCollectionEnabled() { return g_collectionEnabled.load(); }

AnalyticsApp* AnalyticsService::DefaultInstance() { return &App(); }

void AnalyticsService::LogEvent(std::string_view name) { Record(name, {}); }

void AnalyticsService::LogEvent(std::string_view name, std::string_view parameterName,
                                std::string_view textValue) {
    Record(name, {AnalyticsParameter(std::string(parameterName), std::string(textValue))});
}

void AnalyticsService::LogEvent(std::string_view name,
                                const std::vector<AnalyticsParameter>& parameters) {
    Record(name, parameters);
}

void AnalyticsService::SetTrace(bool on) { Self().trace = on; }

// Values are written bare, without quotes or escaping: a text parameter level of 3 on d7Retention
// gives "analytics d7Retention level=3", the same as an integer 3 would.
std::string AnalyticsService::TraceLine(const AnalyticsEvent& event) {
    std::string line = "analytics " + event.name;
    for (const AnalyticsParameter& p : event.parameters) {
        line += ' ';
        line += p.name;
        line += '=';
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                    line += v;
                } else {
                    line += fmt::format("{}", v);
                }
            },
            p.value);
    }
    return line;
}

std::vector<AnalyticsEvent> AnalyticsService::Logged() {
    Analytics& s = Self();
    // With a database this includes rows from earlier runs, while the memory list holds just what
    // this run logged.
    return s.database ? ReadEvents(*s.database) : s.memory;
}

std::vector<AnalyticsEvent> AnalyticsService::ReadEvents(Database& database) {
    std::vector<AnalyticsEvent> events;
    // Preparing the select needs the table, and a database passed in here may never have gone
    // through Use.
    if (!HasTable(database)) return events;
    // Sorted by id because seq starts again at 1 in each run, so rows of different runs can share
    // a number.
    Statement query(database,
                    "SELECT seq, name, params_json, utc_ticks FROM analytics_events ORDER BY id");
    while (query.Step()) {
        events.push_back({query.ColumnInt64(0), query.ColumnText(1),
                          ParamsFromJson(query.ColumnText(2)), query.ColumnInt64(3)});
    }
    return events;
}

std::vector<std::string> AnalyticsService::ReadAll(Database& database) {
    std::vector<std::string> lines;
    for (const AnalyticsEvent& e : ReadEvents(database)) {
        Json line = Json::object();
        line["event"] = e.name;
        line["params"] = ParamsJson(e.parameters);
        line["utc"] = FormatUtc(e.utcTicks);
        // A text edited into bytes that are not UTF-8 must not stop the listing.
        lines.push_back(
            line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    return lines;
}

void AnalyticsService::PauseCompletions() { BackgroundWork::Shared().Pause(); }

void AnalyticsService::ResumeCompletions() { BackgroundWork::Shared().Resume(); }

void AnalyticsService::WaitForCompletions() { BackgroundWork::Shared().JoinAll(); }

void AnalyticsService::Reset() {
    // Joining comes first, so no job is still running its callback while the state below is
    // replaced. It also lifts a pause.
    BackgroundWork::Shared().JoinAll();
    Self() = Analytics{};
    g_collectionEnabled.store(false);
    // The application object outlives the reset, so its flag is cleared to let Dispose succeed
    // once more.
    App().disposed_.store(false);
    RemoteConfig::Reset();
}

}  // namespace host

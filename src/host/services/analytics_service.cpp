#include "host/services/analytics_service.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "host/engine/log.h"
#include "host/platform/database.h"
#include "host/platform/preferences.h"

namespace host {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kTable = "analytics_events";

// Background work of the service: one thread per operation, joined before anything a
// completion writes into may go away.
class Background {
public:
    ~Background() { JoinAll(); }

    void Run(std::function<void()> job) {
        Reap();
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([this, job = std::move(job), done] {
            WaitWhilePaused();
            try {
                job();
            } catch (...) {
                // A worker has nowhere to report to; the main thread's log is not safe here.
            }
            done->store(true);
        });
        workers_.push_back({std::move(thread), std::move(done)});
    }

    void Pause() {
        std::lock_guard lock(mutex_);
        paused_ = true;
    }

    void Resume() {
        {
            std::lock_guard lock(mutex_);
            paused_ = false;
        }
        resumed_.notify_all();
    }

    void JoinAll() {
        Resume();
        for (Worker& w : workers_) w.thread.join();
        workers_.clear();
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void WaitWhilePaused() {
        std::unique_lock lock(mutex_);
        resumed_.wait(lock, [this] { return !paused_; });
    }

    // Joins the workers that have finished, so a long run does not collect threads.
    void Reap() {
        std::erase_if(workers_, [](Worker& w) {
            if (!w.done->load()) return false;
            w.thread.join();
            return true;
        });
    }

    std::vector<Worker> workers_;  // main thread only
    std::mutex mutex_;
    std::condition_variable resumed_;
    bool paused_ = false;
};

Background& Work() {
    static Background background;
    return background;
}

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

std::atomic<bool> g_collectionEnabled{false};

AnalyticsApp& App() {
    static AnalyticsApp app;
    return app;
}

struct Remote {
    std::mutex mutex;
    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
    RemoteConfigInfo info;
    std::optional<RemoteConfigInfo> simulatedNext;  // main thread only
};

Remote& RemoteState() {
    static Remote state;
    return state;
}

// Whether the event table of file can be read through a connection of this thread.
bool TableReadable(const std::string& file) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* statement = nullptr;
        ok = sqlite3_prepare_v2(db, "SELECT 1 FROM analytics_events LIMIT 1", -1, &statement,
                                nullptr) == SQLITE_OK;
        if (ok) {
            const int rc = sqlite3_step(statement);
            ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
        }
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

Json ParamsJson(const std::vector<AnalyticsParameter>& parameters) {
    Json params = Json::object();
    for (const AnalyticsParameter& p : parameters) {
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    return params;
}

std::vector<AnalyticsParameter> ParamsFromJson(const std::string& text) {
    std::vector<AnalyticsParameter> parameters;
    const Json params = Json::parse(text, nullptr, false);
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
    AnalyticsEvent event{++s.seq, std::string(name), std::move(parameters),
                         Clock::UtcTicksSinceUnixEpoch()};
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

AsyncTask::AsyncTask() : status_(std::make_shared<std::atomic<Status>>(Status::Running)) {}

void AsyncTask::Finish(Status end) {
    Status running = Status::Running;
    status_->compare_exchange_strong(running, end);
}

void AnalyticsApp::Dispose() {
    if (disposed_.exchange(true)) {
        throw std::logic_error("the analytics application object was already disposed");
    }
    Work().JoinAll();
}

void AnalyticsService::Use(Database* database) {
    Analytics& s = Self();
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
    if (s.database && s.database->File() != Database::kInMemory) file = s.database->File().string();
    ++s.checksStarted;
    Work().Run([file = std::move(file), callback = std::move(callback)] {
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
    return s.database ? ReadEvents(*s.database) : s.memory;
}

std::vector<AnalyticsEvent> AnalyticsService::ReadEvents(Database& database) {
    std::vector<AnalyticsEvent> events;
    if (!HasTable(database)) return events;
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
        lines.push_back(line.dump());
    }
    return lines;
}

void AnalyticsService::PauseCompletions() { Work().Pause(); }

void AnalyticsService::ResumeCompletions() { Work().Resume(); }

void AnalyticsService::WaitForCompletions() { Work().JoinAll(); }

void AnalyticsService::Reset() {
    Work().JoinAll();
    Self() = Analytics{};
    g_collectionEnabled.store(false);
    App().disposed_.store(false);
    Remote& r = RemoteState();
    std::lock_guard lock(r.mutex);
    r.defaults.clear();
    r.fetched.clear();
    r.active.clear();
    r.info = RemoteConfigInfo{};
    r.simulatedNext.reset();
}

void RemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) {
    Remote& r = RemoteState();
    std::lock_guard lock(r.mutex);
    r.defaults = std::move(defaults);
}

AsyncTask RemoteConfig::FetchAsync(TimeSpan /*cacheExpiration*/) {
    // There is no server and so no cache to expire: every fetch "downloads" the defaults.
    Remote& r = RemoteState();
    AsyncTask task;
    const DateTime now = Clock::Now();  // the clock is read on the main thread
    std::optional<RemoteConfigInfo> outcome = std::exchange(r.simulatedNext, std::nullopt);
    Work().Run([task, now, outcome]() mutable {
        Remote& remote = RemoteState();
        AsyncTask::Status end = AsyncTask::Status::RanToCompletion;
        {
            std::lock_guard lock(remote.mutex);
            if (outcome) {
                remote.info.lastFetchStatus = outcome->lastFetchStatus;
                remote.info.lastFetchFailureReason = outcome->lastFetchFailureReason;
                remote.info.throttledEndTime = outcome->throttledEndTime;
                if (outcome->lastFetchStatus == LastFetchStatus::Failure) {
                    end = AsyncTask::Status::Faulted;
                }
            } else {
                remote.fetched = remote.defaults;
                remote.info.lastFetchStatus = LastFetchStatus::Success;
                remote.info.lastFetchFailureReason = FetchFailureReason::None;
                remote.info.fetchTime = now;
            }
        }
        task.Finish(end);
    });
    return task;
}

AsyncTask RemoteConfig::FetchAsync() { return FetchAsync(kDefaultCacheExpiration); }

bool RemoteConfig::Activate() {
    Remote& r = RemoteState();
    std::lock_guard lock(r.mutex);
    const bool changed = r.active != r.fetched;
    r.active = r.fetched;
    return changed;
}

RemoteConfigInfo RemoteConfig::Info() {
    Remote& r = RemoteState();
    std::lock_guard lock(r.mutex);
    return r.info;
}

void RemoteConfig::SimulateNextFetch(LastFetchStatus status, FetchFailureReason reason,
                                     DateTime throttledEndTime) {
    RemoteState().simulatedNext = RemoteConfigInfo{status, reason, {}, throttledEndTime};
}

}  // namespace host

// Kills a process that is saving records, over and over, and checks after every kill that
// the store holds each record whole and has lost no save that had returned.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX kill
#include <sys/wait.h>
#include <unistd.h>

#include "host/platform/database.h"
#include "host/platform/sqlite_preferences.h"
#include "support/temp_folder.h"

namespace host {
namespace {

constexpr std::array<const char*, 6> kKeys = {"PlayerData", "SettingData", "RealTimeCostumeData",
                                              "WeaponData", "SpinWheelEQ", "GiftData"};
// Rough serialized sizes of the real records, in bytes.
constexpr std::array<int, 6> kSizes = {900, 300, 5000, 1500, 400, 700};
constexpr int kKills = 200;

// The record text of key at save number seq; the same inputs give the same text.
std::string RecordText(std::size_t key, std::uint32_t seq) {
    nlohmann::ordered_json record;
    record["seq"] = seq;
    record["key"] = kKeys[key];
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (int i = 0; i < kSizes[key] / 48; ++i) {
        items.push_back(
            {{"id", i}, {"unlock", (seq + i) % 2 == 0}, {"level", (seq * 7 + i) % 100}});
    }
    record["items"] = std::move(items);
    return record.dump();
}

struct Ack {
    std::uint32_t key;
    std::uint32_t seq;
};

// The child: saves every record in turn, forever, reporting each save that returned.
[[noreturn]] void RunWriter(const std::filesystem::path& file, std::uint32_t firstSeq, int ackFd) {
    try {
        Database db(file);
        SqlitePreferences store(db);
        for (std::uint32_t seq = firstSeq;; ++seq) {
            for (std::size_t key = 0; key < kKeys.size(); ++key) {
                store.SetString(kKeys[key], RecordText(key, seq));
                const Ack ack{static_cast<std::uint32_t>(key), seq};
                if (write(ackFd, &ack, sizeof ack) != sizeof ack) _exit(3);
            }
        }
    } catch (...) {
        _exit(2);
    }
}

// What the parent learned from the acknowledgements.
struct Progress {
    std::array<std::optional<std::uint32_t>, 6> lastAck;
    std::uint32_t maxSeq = 0;
    // The highest save number a writer may have begun (its first, or one past an ack).
    std::uint32_t maxBegun = 0;
    int acks = 0;

    void Add(const Ack& ack) {
        lastAck[ack.key] = ack.seq;
        maxSeq = std::max(maxSeq, ack.seq);
        maxBegun = std::max(maxBegun, ack.seq + 1);
        ++acks;
    }
};

// Reads acknowledgements from the pipe; false at end of pipe or timeout.
bool ReadAcks(int fd, Progress& progress, std::string& pending, int timeoutMs) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(got));
    while (pending.size() >= sizeof(Ack)) {
        Ack ack{};
        std::memcpy(&ack, pending.data(), sizeof ack);
        pending.erase(0, sizeof ack);
        progress.Add(ack);
    }
    return true;
}

// Empty when the store holds every record whole and no acknowledged save is missing.
std::string Verify(const std::filesystem::path& file, const Progress& progress) {
    Database db(file);
    SqlitePreferences store(db);
    for (std::size_t key = 0; key < kKeys.size(); ++key) {
        const std::string name = kKeys[key];
        if (!store.HasKey(name)) {
            if (progress.lastAck[key]) return name + " is missing after an acknowledged save";
            continue;
        }
        const std::string text = store.GetString(name);
        const auto parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.contains("seq")) return name + " is torn: " + text;
        const auto seq = parsed["seq"].get<std::uint32_t>();
        if (text != RecordText(key, seq)) return name + " differs from its save " + text;
        if (progress.lastAck[key] && seq < *progress.lastAck[key]) {
            return name + " lost acknowledged save " + std::to_string(*progress.lastAck[key]) +
                   ", holds " + std::to_string(seq);
        }
        if (seq > progress.maxBegun) return name + " holds a save never begun";
    }
    return {};
}

TEST(SqlitePreferencesDurability, SurvivesBeingKilledMidSave) {
    test::TempFolder tmp;
    const std::filesystem::path file = tmp / "vonk.sqlite";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    Progress progress;

    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(testing::Message() << "kill " << round);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const std::uint32_t firstSeq = progress.maxBegun + 1;  // above any save begun so far
        progress.maxBegun = firstSeq;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RunWriter(file, firstSeq, pipeFds[1]);
        }
        close(pipeFds[1]);

        std::string pending;
        // Mostly kill while records are being saved; now and then while the store opens.
        const bool duringOpen = random() % 8 == 0;
        if (!duringOpen) {
            const bool started = ReadAcks(pipeFds[0], progress, pending, 10000);
            if (!started) kill(child, SIGKILL);
            ASSERT_TRUE(started) << "the writer never saved";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited with " << WEXITSTATUS(status);
        while (ReadAcks(pipeFds[0], progress, pending, 1000)) {
        }
        close(pipeFds[0]);
        ASSERT_TRUE(pending.empty());

        const std::string problem = Verify(file, progress);
        ASSERT_EQ(problem, "");
    }
    // Most kills must have landed among saves, not before the first one.
    EXPECT_GT(progress.acks, kKills);
}

}  // namespace
}  // namespace host

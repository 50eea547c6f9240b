/*
 * Checks the two analytics back ends: one that appends events as JSON lines to a file, and one
 * that keeps them in memory for other tests. The file tests run against a temporary folder and a
 * fake clock, so the expected timestamps are exact. Dependency checks answer through a callback,
 * which the file version runs on another thread and the recording version holds back until the
 * test completes it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/TempDir.h"

using namespace tb;
using tb::test::readFile;
using tb::test::TempDir;

namespace {

// Polls every millisecond and gives up after 30 seconds, so a callback that never comes fails the
// test instead of hanging it. The last load also counts a flag set right at the deadline.
bool waitFor(const std::atomic<bool>& flag) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!flag.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag.load();
}

}  // namespace

TEST(FileAnalytics, AppendsOneJsonLinePerEvent) {
    TempDir dir;
    // The offset of 3600 seconds is what appears as +01:00 in the file. Advancing one second turns
    // 09:05:03 into 09:05:04 for the second event.
    FakeClock clock(LocalTime::fromFields(2024, 3, 7, 9, 5, 3, 3600));
    FileAnalytics analytics(dir.path() / "data", clock);
    analytics.logEvent("Share_Photo");
    clock.advanceSeconds(1);
    analytics.logEvent("odd \"name\"\n");
    LogCapture cap;
    // An empty name logs one error and writes no line, which is why only two events are parsed
    // below.
    analytics.logEvent("");
    EXPECT_EQ(cap.errorCount(), 1);

    std::istringstream lines(readFile(dir.path() / "data" / "analytics.jsonl"));
    std::string line;
    std::vector<nlohmann::json> events;
    while (std::getline(lines, line)) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (nlohmann::json{{"time", "2024-03-07T09:05:03+01:00"}, {"event", "Share_Photo"}}));
    EXPECT_EQ(events[1]["event"], "odd \"name\"\n");
    EXPECT_EQ(events[1]["time"], "2024-03-07T09:05:04+01:00");
}

TEST(FileAnalytics, DependencyCheckReportsFromAWorkerThread) {
    TempDir dir;
    FakeClock clock;
    auto blocker = dir.write("file", "x");  // a folder cannot be made under a file
    // Declared outside the block below, so the results outlive the analytics objects whose
    // callbacks write to them.
    struct Result {
        std::atomic<bool> done{false};
        DependencyStatus status{};
        std::thread::id thread;
    } good, bad;
    {
        FileAnalytics ok(dir.path() / "data", clock);
        FileAnalytics broken(blocker / "data", clock);
        for (auto [a, r] : {std::pair{&ok, &good}, std::pair{&broken, &bad}})
            a->checkDependencies([r](DependencyStatus s) {
                r->status = s;
                r->thread = std::this_thread::get_id();
                // Stored last: once waitFor sees the flag, the plain status and thread fields
                // written before it can be read without a race.
                r->done.store(true);
            });
        ASSERT_TRUE(waitFor(good.done));
        ASSERT_TRUE(waitFor(bad.done));
    }
    EXPECT_EQ(good.status, DependencyStatus::Available);
    EXPECT_EQ(bad.status, DependencyStatus::UnavailableOther);
    EXPECT_NE(good.thread, std::this_thread::get_id());
    EXPECT_EQ(dependencyStatusName(bad.status), "UnavailableOther");
}

TEST(RecordingAnalytics, HoldsChecksUntilTheTestCompletesThem) {
    RecordingAnalytics analytics;
    analytics.logEvent("Level_01");
    DependencyStatus seen = DependencyStatus::UnavailableOther;
    analytics.checkDependencies([&](DependencyStatus s) { seen = s; });
    EXPECT_EQ(analytics.pendingChecks.size(), 1u);
    analytics.completeChecks(DependencyStatus::Available);
    EXPECT_EQ(seen, DependencyStatus::Available);
    EXPECT_EQ(analytics.events, std::vector<std::string>{"Level_01"});
}

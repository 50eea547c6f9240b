#pragma once
// Named analytics events. The desktop backend keeps them in a local JSON-lines file;
// nothing leaves the machine.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/Clock.h"

namespace tb {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };

// "Available", "UnavailableMissing", ... for log lines.
std::string_view dependencyStatusName(DependencyStatus status);

class IAnalytics {
  public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~IAnalytics() = default;
    virtual void logEvent(std::string_view name) = 0;
    // Completes later, possibly on another thread: the callback must only set a flag
    // (or log). Each call starts a new check.
    virtual void checkDependencies(DependencyCallback callback) = 0;
};

class FileAnalytics : public IAnalytics {
  public:
    // Appends to folder/analytics.jsonl; times come from clock.
    FileAnalytics(std::filesystem::path folder, const IClock& clock);
    // Waits for dependency checks still running.
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void logEvent(std::string_view name) override;
    // On a worker thread: Available when the events file can be written.
    void checkDependencies(DependencyCallback callback) override;

    std::filesystem::path file() const { return folder_ / "analytics.jsonl"; }

  private:
    std::filesystem::path folder_;
    const IClock& clock_;
    std::mutex mutex_;  // one writer at a time, checks included
    struct Check {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Check> checks_;
};

class RecordingAnalytics : public IAnalytics {
  public:
    void logEvent(std::string_view name) override { events.emplace_back(name); }
    // Held until completeChecks(), so a test decides when and with what status.
    void checkDependencies(DependencyCallback callback) override {
        pendingChecks.push_back(std::move(callback));
    }
    void completeChecks(DependencyStatus status);

    std::vector<std::string> events;
    std::vector<DependencyCallback> pendingChecks;
};

}  // namespace tb

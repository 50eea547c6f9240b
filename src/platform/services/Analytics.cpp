/*
 * Appends analytics events as JSON lines to a local file and tests whether that file can be
 * written. Events are written on the caller's thread, while each dependency check runs on a worker
 * thread of its own; both take the same mutex around the file. The list of checks has no lock, so
 * calls to checkDependencies must not overlap. The recording variant holds its callbacks until
 * completeChecks runs them.
 */
#include "platform/services/Analytics.h"

#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace tb {

std::string_view dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

FileAnalytics::FileAnalytics(fs::path folder, const IClock& clock)
    : folder_(std::move(folder)), clock_(clock) {}

FileAnalytics::~FileAnalytics() {
    // Workers use this object's mutex and folder, so they must end before the members go. A
    // callback that blocks also blocks here.
    for (auto& c : checks_) c.thread.join();
}

void FileAnalytics::logEvent(std::string_view name) {
    if (name.empty()) {
        Log::error("Analytics: event without a name dropped");
        return;
    }
    nlohmann::json line = {{"time", clock_.now().iso8601()}, {"event", std::string(name)}};
    // Replacement characters instead of a throw for names that are not UTF-8.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    std::error_code ec;
    // The error code is not read here: if the folder is missing, the open fails and the stream
    // test below logs it.
    fs::create_directories(folder_, ec);
    std::ofstream out(file(), std::ios::app | std::ios::binary);
    out << text << '\n';
    out.flush();
    if (!out) Log::errorf("Analytics: cannot write {} to {}", name, file().string());
}

void FileAnalytics::checkDependencies(DependencyCallback callback) {
    if (!callback) return;
    // Finished checks are joined here so the list does not grow over a long run.
    std::erase_if(checks_, [](Check& c) {
        if (!c.finished->load()) return false;
        c.thread.join();
        return true;
    });
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread worker([this, finished, callback = std::move(callback)] {
        DependencyStatus status = DependencyStatus::Available;
        {
            // The lock ends with this block, before the callback runs, so a callback that logs an
            // event does not deadlock.
            std::lock_guard lock(mutex_);
            std::error_code ec;
            fs::create_directories(folder_, ec);
            std::ofstream probe(file(), std::ios::app | std::ios::binary);
            if (ec || !probe) status = DependencyStatus::UnavailableOther;
        }
        try {
            // An exception leaving a thread's function would terminate the program.
            callback(status);
        } catch (...) {
            Log::error("Analytics: dependency check callback failed");
        }
        finished->store(true);
    });
    checks_.push_back({std::move(worker), std::move(finished)});
}

void RecordingAnalytics::completeChecks(DependencyStatus status) {
    // Moved out first, so a callback that starts another check does not change the list being
    // walked; the new check waits for the next call.
    auto callbacks = std::move(pendingChecks);
    pendingChecks.clear();
    for (auto& cb : callbacks) cb(status);
}

}  // namespace tb

/*
 * Sends each log line to the installed sink, or to stderr when there is none. LogCapture installs
 * a sink of its own that stores lines for later queries, can pass them on to the sink it replaced,
 * and puts that one back when destroyed. One mutex guards the current sink, and each capture has
 * another for its lines.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace tb {
namespace {

// Function-local statics are built on first use, so logging works even during static
// initialisation.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}
bool& echo() {
    static bool e = true;
    return e;
}

}  // namespace

static void writeToStderr(LogLevel level, std::string_view text) {
    if (!echo()) return;
    // The length is passed along because a string_view need not end in a null character.
    if (level == LogLevel::Error)
        std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(text.size()), text.data());
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void Log::write(LogLevel level, std::string_view text) {
    // The sink is copied under the lock and called outside it, so a sink may itself log or replace
    // the sink without deadlocking.
    Sink sink;
    {
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(level, text);
        return;
    }
    writeToStderr(level, text);
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    Sink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void Log::setEchoToStderr(bool e) {
    echo() = e;
}

LogCapture::LogCapture(bool echo) {
    // The sink holds a pointer to this capture, so nested captures must be destroyed in reverse
    // order of creation.
    previous_ = Log::setSink([this, echo](LogLevel level, std::string_view text) {
        {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, std::string(text)});
        }
        if (!echo) return;
        if (previous_)
            previous_(level, text);
        else
            writeToStderr(level, text);
    });
}

LogCapture::~LogCapture() {
    Log::setSink(std::move(previous_));
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::containsError(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts matching lines, not occurrences: a line holding the text twice adds 1. An empty text
// matches every line.
int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::errorCount() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace tb

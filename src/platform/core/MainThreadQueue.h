#pragma once
// Work finished on other threads is handed back here and run by the frame loop,
// so every game callback runs on the main thread.
#include <functional>
#include <mutex>
#include <vector>

namespace tb {

class MainThreadQueue {
public:
    // Safe from any thread.
    void post(std::function<void()> fn);
    // Main thread: runs everything posted so far, in order. Returns how many ran.
    int drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace tb

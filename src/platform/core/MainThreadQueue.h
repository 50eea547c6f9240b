#pragma once
// Work finished on other threads is handed back here and run by the frame loop,
// so every game callback runs on the main thread.
#include <atomic>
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

    // Work under way on another thread whose result will come through this queue (a picture
    // being written, say): a script or test that must not outrun it waits for the count to fall.
    void beginWork() { outstanding_.fetch_add(1); }
    void endWork() { outstanding_.fetch_sub(1); }
    int outstandingWork() const { return outstanding_.load(); }

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::atomic<int> outstanding_{0};
};

}  // namespace tb

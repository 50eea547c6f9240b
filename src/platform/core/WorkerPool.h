#pragma once
// A few threads that run posted jobs in order of posting. Jobs must not touch the scene: they
// hand their results to the main thread (Runtime::mainThread) or to a queue of their own.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tb {

class WorkerPool {
  public:
    // At least one thread.
    explicit WorkerPool(int threads);
    // Jobs not yet started are dropped; running ones finish first.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void post(std::function<void()> job);
    // Posted but not finished.
    std::size_t pending() const;
    int threads() const { return static_cast<int>(threads_.size()); }

  private:
    void run();
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace tb

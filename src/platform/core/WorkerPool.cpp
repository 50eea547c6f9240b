/*
 * Runs posted jobs on a fixed set of threads that share one queue, started in the order posted.
 * The mutex guards the queue, the running count and the stop flag.
 */
#include "platform/core/WorkerPool.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace tb {

WorkerPool::WorkerPool(int threads) {
    // Zero or a negative count still gives one thread, so posted jobs get run.
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Jobs not yet started are dropped; the joins below wait only for those already running.
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::size_t WorkerPool::pending() const {
    std::lock_guard lock(mutex_);
    // A job moves from queue to count under one lock, so it is never missed between them.
    return jobs_.size() + running_;
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++running_;
        }
        try {
            // Runs unlocked, so a job may itself call post().
            job();
        } catch (const std::exception& e) {
            Log::errorf("background job failed: {}", e.what());
        }
        std::lock_guard lock(mutex_);
        --running_;
    }
}

}  // namespace tb

/*
 * Collects callbacks under a mutex and runs them in posting order on whichever thread drains them.
 */
#include "platform/core/MainThreadQueue.h"

namespace tb {

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

int MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    // Run unlocked, so a callback may post; that work waits for the next drain.
    for (auto& fn : batch) fn();
    return static_cast<int>(batch.size());
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

}  // namespace tb

/*
 * Saves pictures as PNG files on one worker thread. write puts a job in jobs_ and wakes the
 * worker; run takes the jobs in order, encodes and writes each with savePng, and posts the result
 * to the main thread's queue. jobs_ and running_ are shared between the threads and touched only
 * under mutex_, which is not held while a file is encoded or written.
 */
#include "platform/render/PngFileWriter.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/store/DataFolder.h"

namespace tb {

bool savePng(const Image& image, const std::filesystem::path& path, int level,
             std::span<const PngText> texts) {
    const std::vector<std::uint8_t> bytes = encodePng(image, level, texts);
    if (bytes.empty()) {
        Log::errorf("Saving picture failed: {}", path.string());
        return false;
    }
    return files::writeAll(path, bytes);
}

PngFileWriter::PngFileWriter(MainThreadQueue& queue, int level)
    : queue_(queue), level_(level), worker_([this](std::stop_token stop) { run(stop); }) {}

PngFileWriter::~PngFileWriter() {
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
}

void PngFileWriter::write(Image image, std::filesystem::path path, Done done, std::vector<PngText> texts) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(image), std::move(path), std::move(done), std::move(texts)});
    }
    queue_.beginWork();
    wake_.notify_one();
}

int PngFileWriter::pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(jobs_.size()) + running_;
}

void PngFileWriter::run(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // Queued writes are finished even after a stop request: a capture the game asked
            // for is never silently dropped.
#ifdef __EMSCRIPTEN__
            // The browser's C++ library has no wait that a stop request ends; a short poll does.
            while (!stop.stop_requested() && jobs_.empty()) wake_.wait_for(lock, std::chrono::milliseconds(50));
#else
            wake_.wait(lock, stop, [&] { return !jobs_.empty(); });
#endif
            // An empty queue here means that a stop was asked for and nothing is left. With jobs
            // still waiting the loop goes on, even after the request.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Raised under the same lock as the pop, so pending never sees the job in neither
            // count.
            ++running_;
        }
        bool ok = false;
        try {
            ok = savePng(job.image, job.path, level_, job.texts);
        } catch (const std::exception& e) {
            Log::errorf("Saving picture failed: {}: {}", job.path.string(), e.what());
        }
        // Logged before the completion is built, which moves the path out of the job.
        if (ok) Log::infof("Saved picture {}", job.path.string());
        if (job.done) {
            queue_.post([done = std::move(job.done), path = std::move(job.path), ok] { done(path, ok); });
        }
        // Comes after the post, so the completion is already in the queue when this piece of work
        // is reported as ended.
        queue_.endWork();
        std::lock_guard lock(mutex_);
        --running_;
    }
}

}  // namespace tb

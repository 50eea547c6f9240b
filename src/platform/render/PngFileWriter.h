#pragma once
// Writes pictures as PNG files off the main thread. Each file is written under a temporary
// name in the target folder and renamed into place, so a reader polling for it sees either
// no file or the whole file. A failed write is logged and leaves nothing behind.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/core/MainThreadQueue.h"
#include "platform/render/Image.h"
#include "platform/render/Png.h"

namespace tb {

// Encodes and writes synchronously, through the data folder's whole-file write (temporary
// name, sync, rename). The worker's job; also for tools.
bool savePng(const Image& image, const std::filesystem::path& path, int level = 1,
             std::span<const PngText> texts = {});

class PngFileWriter {
  public:
    using Done = std::function<void(const std::filesystem::path& path, bool ok)>;

    // Completions are posted to queue, which must outlive the writer.
    explicit PngFileWriter(MainThreadQueue& queue, int level = 1);
    // Finishes every queued write, then stops the worker.
    ~PngFileWriter();
    PngFileWriter(const PngFileWriter&) = delete;
    PngFileWriter& operator=(const PngFileWriter&) = delete;

    // Queues a write; writes run one at a time in order. done (optional) runs on the main
    // thread, at the queue's next drain after the file is in place or the write failed.
    // texts go into the file as text chunks.
    void write(Image image, std::filesystem::path path, Done done = {}, std::vector<PngText> texts = {});

    // Writes queued or running (completions not yet drained are not counted).
    int pending() const;

  private:
    struct Job {
        Image image;
        std::filesystem::path path;
        Done done;
        std::vector<PngText> texts;
    };

    void run(std::stop_token stop);

    MainThreadQueue& queue_;
    int level_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    int running_ = 0;
    std::jthread worker_;  // last: starts after everything it uses exists
};

}  // namespace tb

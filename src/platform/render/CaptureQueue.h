#pragma once
// Screen captures asked for during a frame, taken at its end from the frame drawn and encoded
// and written off the main thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/PngFileWriter.h"

namespace tb {

class MainThreadQueue;

class CaptureQueue {
  public:
    using Done = PngFileWriter::Done;
    explicit CaptureQueue(MainThreadQueue& completions) : completions_(completions) {}

    // Refuses (logged, done(path, false)) a name that is not a plain file name.
    void add(const std::filesystem::path& folder, std::string_view fileName, Done done,
             std::vector<PngText> texts = {});
    bool empty() const { return waiting_.empty(); }
    // Writes every waiting capture from frame (an empty frame fails them, logged).
    void takeFrom(const Image& frame);
    // Writes a picture made some other way through the same writer, with the same name rules.
    void write(Image picture, const std::filesystem::path& folder, std::string_view fileName, Done done,
               std::vector<PngText> texts = {});
    int waiting() const { return static_cast<int>(waiting_.size()); }
    int writing() const { return writer_ ? writer_->pending() : 0; }
    // Finishes the writes under way.
    void finish() { writer_.reset(); }

  private:
    struct Capture {
        std::filesystem::path path;
        Done done;
        std::vector<PngText> texts;
    };
    MainThreadQueue& completions_;
    std::vector<Capture> waiting_;
    std::unique_ptr<PngFileWriter> writer_;
};

}  // namespace tb

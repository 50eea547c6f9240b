/*
 * Holds capture requests until takeFrom is given the drawn frame, then passes each to a PNG writer
 * with its own done callback. write skips the wait for pictures that already exist. Both paths
 * share one writer, made on first need; after finish drops it, the next write makes another. A
 * refusal calls done before the method returns.
 */
#include "platform/render/CaptureQueue.h"

#include <string>

#include "platform/core/Log.h"

namespace tb {

namespace {

bool safeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // The cast keeps bytes from 128 up, as in UTF-8 names, from turning negative and so counting
    // as below 32.
    for (char ch : name)
        if (ch == '/' || ch == '\\' || ch == '\0' || static_cast<unsigned char>(ch) < 32) return false;
    return true;
}

}  // namespace

void CaptureQueue::add(const std::filesystem::path& folder, std::string_view fileName, Done done,
                       std::vector<PngText> texts) {
    const std::filesystem::path path = folder / std::string(fileName);
    if (!safeFileName(fileName)) {
        Log::errorf("screen capture refused: bad file name \"{}\"", fileName);
        if (done) done(path, false);
        return;
    }
    waiting_.push_back({path, std::move(done), std::move(texts)});
}

void CaptureQueue::write(Image picture, const std::filesystem::path& folder, std::string_view fileName,
                         Done done, std::vector<PngText> texts) {
    const std::filesystem::path path = folder / std::string(fileName);
    if (!safeFileName(fileName) || picture.empty()) {
        Log::errorf("picture {} refused: {}", path.string(), picture.empty() ? "it is empty" : "bad file name");
        if (done) done(path, false);
        return;
    }
    if (!writer_) writer_ = std::make_unique<PngFileWriter>(completions_);
    writer_->write(std::move(picture), path, std::move(done), std::move(texts));
}

void CaptureQueue::takeFrom(const Image& frame) {
    // The list is taken out first because done may ask for another capture during the loop; that
    // one then waits for the next call.
    auto caps = std::move(waiting_);
    waiting_.clear();
    for (auto& c : caps) {
        if (frame.empty()) {
            Log::errorf("screen capture {} failed: nothing was drawn", c.path.string());
            if (c.done) c.done(c.path, false);
            continue;
        }
        if (!writer_) writer_ = std::make_unique<PngFileWriter>(completions_);
        writer_->write(frame, c.path, std::move(c.done), std::move(c.texts));
    }
}

}  // namespace tb

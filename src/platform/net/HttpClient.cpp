/*
 * Holds the state of one request, which finishes exactly once, through complete() or cancel(),
 * whichever comes first. done_ guards both, so a late result changes nothing. Callbacks added
 * earlier run inside complete(), and those added afterwards run at once in onDone().
 */
#include "platform/net/HttpClient.h"

#include "platform/core/Log.h"

namespace tb {

HttpRequest::HttpRequest(std::string url) : url_(std::move(url)) {}

void HttpRequest::onDone(DoneCallback callback) {
    if (!callback) return;
    if (done_) {
        if (!cancelled_.load()) callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void HttpRequest::cancel() {
    if (done_) return;
    // Must be set before the hook runs: the hook alerts the worker, which then looks at this flag
    // to find what to stop.
    cancelled_.store(true);
    done_ = true;
    error_ = "cancelled";
    callbacks_.clear();
    if (cancelHook_) {
        auto hook = std::move(cancelHook_);
        cancelHook_ = nullptr;
        hook();
    }
}

void HttpRequest::complete(int status, std::string text, std::string error) {
    if (done_) return;
    done_ = true;
    status_ = status;
    text_ = std::move(text);
    error_ = std::move(error);
    cancelHook_ = nullptr;
    // A callback may add another callback or drop the last owner of this request.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) {
        try {
            cb(*this);
        } catch (const std::exception& e) {
            Log::errorf("HTTP GET {}: completion callback failed: {}", url_, e.what());
        } catch (...) {
            Log::errorf("HTTP GET {}: completion callback failed", url_);
        }
    }
}

std::string httpStatusError(int status) {
    if (status >= 200 && status < 300) return {};
    return "HTTP " + std::to_string(status);
}

}  // namespace tb

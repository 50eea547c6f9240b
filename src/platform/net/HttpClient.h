#pragma once
// Plain HTTP GET. A request's result is published on the main thread (through the
// MainThreadQueue the frame loop drains), so game code reads it without locks.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tb {

struct HttpOptions {
    double timeoutSeconds = 10.0;
    std::size_t maxBytes = 1024 * 1024;
    // Redirects are followed only to the same scheme, host and port, at most this many times;
    // with 0 a redirect ends the request with an error.
    int maxRedirects = 5;
};

// True when both addresses have the same scheme, host and port (the default port counted).
bool sameOrigin(const std::string& a, const std::string& b);

class HttpRequest {
  public:
    using DoneCallback = std::function<void(const HttpRequest&)>;

    explicit HttpRequest(std::string url);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Finished with no transport error and a 2xx status.
    bool ok() const { return done_ && error_.empty(); }
    // 0 when no response arrived.
    int status() const { return status_; }
    // The response body (also kept for error statuses).
    const std::string& text() const { return text_; }
    // Empty on success; otherwise "HTTP 404", the transport's own text, "response too large",
    // "cancelled", ...
    const std::string& error() const { return error_; }

    // Main thread. Runs once when the request finishes; at once if it already has.
    // A cancelled request does not run its callbacks: whoever cancelled is going away.
    void onDone(DoneCallback callback);

    // Main thread. Marks the request done with the error "cancelled" and stops the transfer.
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

    // For backends, main thread only: publishes the result and runs the callbacks.
    // Ignored once the request is done (a late result after cancel()).
    void complete(int status, std::string text, std::string error);
    // For backends: called by cancel() to stop the transfer (any thread may be
    // running the transfer; the hook only signals it).
    void setCancelHook(std::function<void()> hook) { cancelHook_ = std::move(hook); }

  private:
    std::string url_;
    bool done_ = false;
    int status_ = 0;
    std::string text_;
    std::string error_;
    std::vector<DoneCallback> callbacks_;
    std::function<void()> cancelHook_;
    // Read by the worker while a transfer runs.
    std::atomic<bool> cancelled_{false};
};

// The error text for a finished response: empty for 2xx, "HTTP <status>" otherwise.
std::string httpStatusError(int status);

class IHttpClient {
  public:
    virtual ~IHttpClient() = default;
    // Never blocks. An empty address gives a request that has already failed.
    virtual std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {}) = 0;
};

}  // namespace tb

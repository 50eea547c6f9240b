#pragma once
// The desktop HTTP client: libcurl's multi interface on one worker thread, so slow
// requests overlap instead of queueing behind each other.
#include <memory>

#include "platform/core/MainThreadQueue.h"
#include "platform/net/HttpClient.h"

namespace tb {

class CurlHttpClient : public IHttpClient {
  public:
    // Results are posted to queue; it must outlive the client.
    explicit CurlHttpClient(MainThreadQueue& queue);
    // Stops the worker; requests still running finish with "HTTP client stopped"
    // when the queue is next drained.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {}) override;

    struct Worker;

  private:
    std::shared_ptr<Worker> worker_;
};

}  // namespace tb

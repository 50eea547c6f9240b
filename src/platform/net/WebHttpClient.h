#pragma once
// The browser's HTTP client: the page's fetch, through emscripten_fetch. Its callbacks run on the
// page's thread, which is the game's main thread, so results are published there directly. A
// request the browser blocks (no network, a refused cross-origin read) fails like an offline one.
#include <memory>

#include "platform/core/MainThreadQueue.h"
#include "platform/net/HttpClient.h"

namespace tb {

class WebHttpClient : public IHttpClient {
  public:
    // The queue is the desktop client's hand-over; fetch needs none, the signature stays the same.
    explicit WebHttpClient(MainThreadQueue& queue);
    ~WebHttpClient() override;
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;

    std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {}) override;

  private:
    // Shared with the requests in flight: a client that went away finishes nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tb

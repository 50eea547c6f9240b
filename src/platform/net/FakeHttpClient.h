#pragma once
// A scripted HTTP client for tests: responses are set per address and arrive on the
// next drain of the queue, like a real request that answers within a frame.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/net/HttpClient.h"

namespace tb {

class FakeHttpClient : public IHttpClient {
  public:
    explicit FakeHttpClient(MainThreadQueue& queue) : queue_(queue) {}

    // A response with this status and body (non-2xx statuses fail with "HTTP <status>").
    void setResponse(const std::string& url, int status, std::string body);
    // A transport failure with this error text, e.g. "Connection refused".
    void setError(const std::string& url, std::string error);
    // Requests for url stay unfinished until release(url): a slow server.
    void hold(const std::string& url);
    // Lets held requests for url finish on the next drain.
    void release(const std::string& url);

    std::shared_ptr<HttpRequest> get(std::string url, HttpOptions options = {}) override;

    // Every address asked for, in order (including refused empty ones).
    const std::vector<std::string>& requested() const { return requested_; }
    int requestCount(const std::string& url) const;

  private:
    struct Script {
        int status = 0;
        std::string body;
        std::string error;
    };
    struct Pending {
        std::shared_ptr<HttpRequest> request;
        HttpOptions options;
    };

    void post(const Pending& p);

    MainThreadQueue& queue_;
    std::map<std::string, Script> scripts_;
    std::set<std::string> held_;
    std::vector<Pending> waiting_;
    std::vector<std::string> requested_;
};

}  // namespace tb

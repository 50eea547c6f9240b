#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests of the HTTP
// client. Each connection gets one response and is closed.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tb::test {

struct LoopbackRoute {
    int status = 200;
    std::string body;
    // Wait this long before answering (a slow server, for time-outs). Cut short when the
    // server stops.
    double delaySeconds = 0.0;
    std::string contentType = "text/plain";
    // Leave out Content-Length (the body ends when the connection closes).
    bool omitLength = false;
    // Sent as the Location header when not empty (a redirect).
    std::string location = {};
};

class LoopbackHttpServer {
  public:
    // Starts listening at once; port() is valid unless started() is false.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool started() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>"
    std::string url(const std::string& path) const;

    // Unknown paths answer 404 "not found".
    void setRoute(const std::string& path, LoopbackRoute route);

    int requestCount() const { return requests_.load(); }
    std::vector<std::string> requestedPaths() const;

    void stop();

    // A port on 127.0.0.1 that nothing listens on (it was free a moment ago).
    static int closedPort();

  private:
    void acceptLoop();
    void serve(int fd);
    bool waitUnlessStopped(double seconds);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::condition_variable stopCv_;
    std::map<std::string, LoopbackRoute> routes_;
    std::vector<std::string> paths_;
    std::vector<std::thread> connections_;
    std::thread acceptThread_;
};

}  // namespace tb::test

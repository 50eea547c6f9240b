/*
 * Serves canned HTTP responses on the loopback interface, using one accepting thread and one
 * thread per connection. The accept loop hands each socket to serve(), which reads the request
 * head, looks up the path among the routes, waits if the route asks for it, answers and closes.
 * Routes, requested paths and the list of connection threads share one mutex. stop() raises a flag
 * that the polling loops and delayed answers watch, then joins the threads.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "platform/core/Log.h"

namespace tb::test {
namespace {

sockaddr_in loopbackAddress(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return addr;
}

// Asks the kernel which port a bind to port 0 was given; 0 means the query failed.
int boundPort(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
    return ntohs(addr.sin_port);
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// send() may take just part of the data, so this loops until the rest is gone. MSG_NOSIGNAL turns
// a client that has hung up into an error return instead of a SIGPIPE that would end the test
// process.
bool sendAll(int fd, const char* data, std::size_t len) {
    while (len > 0) {
        ssize_t n = ::send(fd, data, len, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        len -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Log::errorf("loopback server: socket failed: {}", std::strerror(errno));
        return;
    }
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = loopbackAddress(0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        Log::errorf("loopback server: bind/listen failed: {}", std::strerror(errno));
        ::close(fd);
        return;
    }
    // Set before the thread starts, because acceptLoop() reads it. On the failure paths above it
    // stays -1, which is what started() tests.
    listenFd_ = fd;
    port_ = boundPort(fd);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::setRoute(const std::string& path, LoopbackRoute route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

std::vector<std::string> LoopbackHttpServer::requestedPaths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

// May be called repeatedly: the first call does the work and later ones return at once, including
// the one from the destructor.
void LoopbackHttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex so that a delayed answer cannot check the flag, miss the
        // notification and then sleep for its full delay.
        if (stopping_.exchange(true)) return;
    }
    stopCv_.notify_all();
    // The accept thread goes first, since after that no new connection thread can be added.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        // The threads are joined without the lock, because serve() needs the same mutex to finish.
        connections.swap(connections_);
    }
    for (auto& t : connections) t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

int LoopbackHttpServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 1;
    sockaddr_in addr = loopbackAddress(0);
    int port = 1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) port = boundPort(fd);
    ::close(fd);  // bound but never listening: connections are refused
    return port;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_.load()) {
        pollfd p{listenFd_, POLLIN, 0};
        // Short poll so stop() is noticed quickly.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // Finished threads stay in the list until stop() joins them.
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

// Returns true when the full time has passed and false when stop() cut it short.
bool LoopbackHttpServer::waitUnlessStopped(double seconds) {
    std::unique_lock lock(mutex_);
    return !stopCv_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [this] { return stopping_.load(); });
}

void LoopbackHttpServer::serve(int fd) {
    std::string request;
    char buf[4096];
    // Reads up to the blank line that ends the head, or to 64 KiB; a request body is not waited
    // for.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) {
            if (stopping_.load()) break;
            continue;
        }
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
    }
    // "GET /path HTTP/1.1"
    std::string path;
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4,
    // "/a". A query string stays part of the path. Without two spaces the path is empty and is
    // still recorded and counted.
    if (auto sp = request.find(' '); sp != std::string::npos) {
        auto sp2 = request.find(' ', sp + 1);
        if (sp2 != std::string::npos) path = request.substr(sp + 1, sp2 - sp - 1);
    }
    LoopbackRoute route{404, "not found"};
    {
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
        // Copied so the lock can be released before the delay; waitUnlessStopped() locks the same
        // mutex.
        if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    // Counted before the delay, so a request whose client gives up waiting is included.
    ++requests_;
    // When the server stops during the delay, the connection closes without a response.
    if (route.delaySeconds <= 0 || waitUnlessStopped(route.delaySeconds)) {
        std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + reason(route.status) +
                           "\r\nContent-Type: " + route.contentType + "\r\n";
        if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
        if (!route.omitLength) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (sendAll(fd, head.data(), head.size())) sendAll(fd, route.body.data(), route.body.size());
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

}  // namespace tb::test

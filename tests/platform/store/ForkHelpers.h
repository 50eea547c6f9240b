#pragma once
// Small helpers for tests that need a second process. A child ends with _exit so that it never runs
// the parent's test machinery or destructors.
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tb::test {

// Runs fn in a child process and returns its exit status (or -1 when it did not exit normally).
inline int runInChild(const std::function<int()>& fn) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(fn());
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits (generously) for one byte on fd; false on timeout or end of file.
inline bool waitForByte(int fd, int timeoutMs = 10000) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1) return false;
    char c;
    return ::read(fd, &c, 1) == 1;
}

inline void killAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Starts `child(readyFd)` in a child process, waits until it writes one byte to readyFd (its
// first unit of work is done), lets it run on for `delay`, then kills it with SIGKILL and reaps
// it. False when the child never reported, and then it is killed at once.
inline bool killMidway(const std::function<void(int readyFd)>& child, std::chrono::microseconds delay,
                       int startTimeoutMs = 10000) {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::close(ready[0]);
        child(ready[1]);
        ::_exit(0);
    }
    ::close(ready[1]);
    const bool started = waitForByte(ready[0], startTimeoutMs);
    ::close(ready[0]);
    // The kill lands at a random moment of the child's loop; this is not game timing.
    if (started) std::this_thread::sleep_for(delay);
    killAndReap(pid);
    return started;
}

}  // namespace tb::test

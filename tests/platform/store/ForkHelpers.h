#pragma once
// Small helpers for tests that need a second process. A child ends with _exit so that it never runs
// the parent's test machinery or destructors.
#include <csignal>
#include <functional>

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

}  // namespace tb::test

#include "platform/store/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace tb {

std::optional<InstanceLock> InstanceLock::acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / fileName;
    // flock belongs to the open file description: a second open in this process is refused too,
    // and O_CLOEXEC keeps programs we start from inheriting it.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::errorf("Could not open lock file {}: {}", file.string(), std::strerror(errno));
        return std::nullopt;
    }
    int r;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        int err = errno;
        if (err == EWOULDBLOCK)
            Log::errorf("Data folder {} is in use by another running game", folder.string());
        else
            Log::errorf("Could not lock {}: {}", file.string(), std::strerror(err));
        ::close(fd);
        return std::nullopt;
    }
    // The holder's process id, for whoever wonders which game has the folder.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
        Log::infof("Could not record the process id in {}: {}", file.string(), std::strerror(errno));
    return InstanceLock(fd);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the only descriptor drops the lock
        fd_ = -1;
    }
}

}  // namespace tb

#include "platform/store/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/HostStorage.h"

namespace tb {

namespace {

bool isReadOnlyError(int err) {
    return err == EROFS || err == EACCES || err == EPERM;
}

// flock without waiting; 0, or the errno.
int lockNow(int fd, int how) {
    int r;
    do {
        r = ::flock(fd, how | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

}  // namespace

std::optional<InstanceLock> InstanceLock::acquire(const std::filesystem::path& folder, bool* inUse) {
    if (inUse) *inUse = false;
#ifdef __EMSCRIPTEN__
    // Tabs of one site share the folder in IndexedDB, where no file lock reaches: the page asks
    // the browser for the folder's lock before the game starts.
    if (!host::ownsDataFolder()) {
        if (inUse) *inUse = true;
        Log::errorf("Data folder {} is in use by another running game", folder.string());
        return std::nullopt;
    }
#endif
    const std::filesystem::path file = folder / fileName;
    // flock belongs to the open file description: a second open in this process is refused too,
    // and O_CLOEXEC keeps programs we start from inheriting it.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    bool shared = false;
    if (fd < 0 && isReadOnlyError(errno)) {
        const int writeErr = errno;
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            Log::infof(
                "Data folder {} cannot be written ({}) and has no lock file: nobody can be changing it",
                folder.string(), std::strerror(writeErr));
            return InstanceLock(-1, true);
        }
        shared = true;
    }
    if (fd < 0) {
        Log::errorf("Could not open lock file {}: {}", file.string(), std::strerror(errno));
        return std::nullopt;
    }
    if (int err = lockNow(fd, shared ? LOCK_SH : LOCK_EX); err != 0) {
        if (err == EWOULDBLOCK) {
            if (inUse) *inUse = true;
            Log::errorf("Data folder {} is in use by another running game", folder.string());
        } else {
            Log::errorf("Could not lock {}: {}", file.string(), std::strerror(err));
        }
        ::close(fd);
        return std::nullopt;
    }
    if (shared) return InstanceLock(fd, true);
    // The holder's process id, for whoever wonders which game has the folder.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
        Log::infof("Could not record the process id in {}: {}", file.string(), std::strerror(errno));
    return InstanceLock(fd, false);
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), shared_(other.shared_) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        shared_ = other.shared_;
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    release();
}

void InstanceLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the only descriptor drops the lock
        fd_ = -1;
    }
}

}  // namespace tb

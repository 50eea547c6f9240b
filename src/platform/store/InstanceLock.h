#pragma once
// One running game owns a data folder. The lock lives as long as the process holds the object; the
// kernel drops it when the process dies, however it dies.
#include <filesystem>
#include <optional>

namespace tb {

class InstanceLock {
  public:
    // Takes the folder's lock file without waiting. nullopt (with a log line) when another
    // instance holds it (then *inUse is set) or the lock file cannot be opened. In a folder that
    // cannot be written the lock is only shared (or, with no lock file there, not taken at all):
    // nothing can be changed there, so only a game that holds it for writing keeps us out.
    static std::optional<InstanceLock> acquire(const std::filesystem::path& folder, bool* inUse = nullptr);

    // Taken without the right to write the folder.
    bool shared() const { return shared_; }

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Name of the lock file inside the folder.
    static constexpr const char* fileName = ".lock";

  private:
    InstanceLock(int fd, bool shared) : fd_(fd), shared_(shared) {}
    void release();
    int fd_ = -1;
    bool shared_ = false;
};

}  // namespace tb

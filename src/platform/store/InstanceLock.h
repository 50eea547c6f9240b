#pragma once
// One running game owns a data folder. The lock lives as long as the process holds the object; the
// kernel drops it when the process dies, however it dies.
#include <filesystem>
#include <optional>

namespace tb {

class InstanceLock {
public:
    // Takes the folder's lock file without waiting. nullopt (with a log line) when another
    // instance holds it or the lock file cannot be opened.
    static std::optional<InstanceLock> acquire(const std::filesystem::path& folder);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Name of the lock file inside the folder.
    static constexpr const char* fileName = ".lock";

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    void release();
    int fd_ = -1;
};

}  // namespace tb

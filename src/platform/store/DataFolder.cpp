/*
 * Finds, opens and lists the game's data folder, and reads, replaces and deletes whole files by
 * path. DataFolder::open yields a folder object even when the folder is read-only and records the
 * reason; path, list and removeLeftoverTemporaries then work from its root. The functions in files
 * know nothing of that object and take full paths, such as those list returns. A write goes to a
 * temporary sibling that is renamed over the target; isTemporaryName recognises that name pattern,
 * so listing skips such files and cleanup finds them. Finished writes and deletions are reported
 * through host::dataChanged.
 */
#include "platform/store/DataFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/HostStorage.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

std::string errnoText(int err) {
    return std::strerror(err);
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a bare service environment): ask the password database.
    std::vector<char> buffer(16384);
    // The strings in entry point into buffer, so pw_dir must be copied into the returned string
    // while buffer is still alive.
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return ".";
}

// An empty string is refused, so a name such as ".a.tmp--3", with no process id, does not pass as
// temporary.
bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Closes the descriptor on every path out of a function.
class FdGuard {
  public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Two guards on one descriptor would close it twice, and the second close could hit a file
    // opened since under the same number.
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return fd_; }
    // Closes now so that the caller can see the result (close may report a late write error).
    int closeNow() {
        int r = ::close(fd_);
        // Cleared even when close failed, so that the destructor does not close the number again.
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

// write may take fewer bytes than asked: of 10 bytes it may take 4, then data moves on by 4 and
// the loop goes on with the other 6.
bool writeFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Stays in the target's folder so that the rename does not cross file systems. The first call in
// process 42 for /d/a.png gives /d/.a.png.tmp-42-1; the atomic counter keeps threads apart. Change
// the pattern together with isTemporaryName and kTemporaryNameExtra.
std::string temporaryPathFor(const fs::path& target) {
    static std::atomic<unsigned long> counter{0};
    std::string name = fmt::format(".{}.tmp-{}-{}", target.filename().string(), ::getpid(), ++counter);
    return (target.parent_path() / name).string();
}

bool syncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which open would refuse.
    fs::path dir = folder.empty() ? fs::path(".") : folder;
    FdGuard fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
        Log::errorf("Could not sync folder {}: {}", dir.string(), errnoText(errno));
        return false;
    }
    return true;
}

}  // namespace

fs::path DataFolder::defaultRoot() {
    // Relative XDG paths are invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "tailorbird";
    return fs::path(homeFolder()) / ".local" / "share" / "tailorbird";
}

std::optional<DataFolder> DataFolder::open(const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) {
        Log::errorf("Could not create data folder {}: {}", root.string(), ec.message());
        return std::nullopt;
    }
    if (!fs::is_directory(root, ec)) {
        Log::errorf("Data folder {} is not a folder", root.string());
        return std::nullopt;
    }
    DataFolder folder(root);
    // Asks the kernel, which also knows about read-only mounts and immutable folders (root
    // included); permission bits alone would not tell root anything.
    if (::faccessat(AT_FDCWD, root.c_str(), W_OK, AT_EACCESS) != 0) {
        // Saved at once, as the calls below may change errno.
        const int err = errno;
        std::error_code absEc;
        const fs::path shown = fs::absolute(root, absEc);
        folder.problem_ = fmt::format("the data folder {} is read-only ({})", (absEc ? root : shown).string(),
                                      errnoText(err));
        Log::errorf("{}: saved characters can be looked at, but nothing new can be kept", folder.problem_);
    }
    return folder;
}

// join("/d/", "//a.png") gives "/d/a.png". With an empty dir the name comes back untouched,
// leading slashes included.
std::string DataFolder::join(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string out(dir);
    if (out.back() != '/') out += '/';
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    out += name;
    return out;
}

std::string DataFolder::path(std::string_view name) const {
    return join(root_.string(), name);
}

bool DataFolder::isTemporaryName(std::string_view name) {
    // ".<name>.tmp-<pid>-<n>"
    if (name.size() < 2 || name.front() != '.') return false;
    // Searches from the end, because the target's own name may contain ".tmp-". In
    // ".a.png.tmp-42-1" the mark is at 6, the tail is "42-1", and both sides of its dash must be
    // digits.
    auto at = name.rfind(".tmp-");
    if (at == std::string_view::npos || at == 0) return false;
    std::string_view tail = name.substr(at + 5);
    auto dash = tail.find('-');
    if (dash == std::string_view::npos) return false;
    return allDigits(tail.substr(0, dash)) && allDigits(tail.substr(dash + 1));
}

std::vector<std::string> DataFolder::list(std::string_view pattern) const {
    std::vector<std::string> names;
    std::string pat(pattern);
    std::error_code ec;
    fs::directory_iterator it(root_, ec);
    if (ec) {
        Log::errorf("Could not list data folder {}: {}", root_.string(), ec.message());
        return {};
    }
    // On an error increment turns the iterator into the end iterator, so the loop stops and ec
    // still holds the reason afterwards.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so that one entry whose type cannot be read is skipped without
        // looking like a failed listing.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string name = it->path().filename().string();
        if (isTemporaryName(name)) continue;
        if (::fnmatch(pat.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(std::move(name));
    }
    if (ec) Log::errorf("Listing data folder {} stopped early: {}", root_.string(), ec.message());
    // Directory order is unspecified. This is plain character order, so "10.png" comes before
    // "2.png".
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const auto& n : names) paths.push_back(path(n));
    return paths;
}

// The process id in a name is not compared with running processes, so a file still being written
// matches too; hence the need for the lock. A file that cannot be deleted is logged and not
// counted, and the walk goes on.
int DataFolder::removeLeftoverTemporaries() const {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(root_, ec);
    if (ec) {
        Log::errorf("Could not list data folder {}: {}", root_.string(), ec.message());
        return 0;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || !isTemporaryName(it->path().filename().string())) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
            Log::infof("Removed leftover temporary file {}", it->path().string());
        } else {
            Log::errorf("Could not remove leftover temporary file {}: {}", it->path().string(),
                        errnoText(errno));
        }
    }
    return removed;
}

namespace files {

// stat follows symbolic links, so a link to a regular file counts, while a folder, a dangling link
// or a failed lookup gives false.
bool exists(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<std::uint8_t>> readAll(const fs::path& path) {
    FdGuard fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        Log::errorf("Could not open {} for reading: {}", path.string(), errnoText(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        Log::errorf("Could not read {}: {}", path.string(), errnoText(errno));
        return std::nullopt;
    }
    // A folder can be opened for reading without an error, so it has to be turned away here.
    if (!S_ISREG(st.st_mode)) {
        Log::errorf("Could not read {}: not a regular file", path.string());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    // The size is just a first guess; the loop reads until read returns 0. A 100-byte file fills
    // the buffer, which grows to 65636, the next read finds the end, and the result is cut back to
    // 100. An empty file gives an empty vector, not nullopt.
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file may have grown
        ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::errorf("Could not read {}: {}", path.string(), errnoText(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

bool writeAll(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const std::string tmp = temporaryPathFor(path);
    // O_EXCL makes open fail rather than write into a file that already has this name.
    FdGuard fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        Log::errorf("Could not write {}: {}", path.string(), errnoText(errno));
        return false;
    }
    auto fail = [&](const char* step) {
        // Taken before logging and unlink, which may overwrite errno.
        int err = errno;
        Log::errorf("Could not write {} ({}): {}", path.string(), step, errnoText(err));
        ::unlink(tmp.c_str());
        return false;
    };
    if (!writeFully(fd.get(), bytes.data(), bytes.size())) return fail("write");
    // The content must reach the disk before the rename; otherwise a crash could leave the
    // target's name on an incomplete file.
    if (::fsync(fd.get()) != 0) return fail("sync");
    // Closed before the rename, so that a late write error still leaves the old target in place.
    if (fd.closeNow() != 0) return fail("close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename");
    // The rename is durable only once the folder itself is on disk; the new content is in place either way.
    syncFolder(path.parent_path());
    // Comes after the rename, so that a copy of the folder started by this call finds the new
    // content under its final name.
    host::dataChanged();
    return true;
}

bool writeAll(const fs::path& path, std::string_view text) {
    return writeAll(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool remove(const fs::path& path) {
    if (::unlink(path.c_str()) == 0) {
        host::dataChanged();
        return true;
    }
    int err = errno;
    if (err == ENOENT)
        Log::infof("Nothing to delete at {}", path.string());
    else
        Log::errorf("Could not delete {}: {}", path.string(), errnoText(err));
    return false;
}

}  // namespace files
}  // namespace tb

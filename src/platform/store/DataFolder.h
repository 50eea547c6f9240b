#pragma once
// The game's writable folder for files, and whole-file reads and writes that never show half a file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class DataFolder {
  public:
    // $XDG_DATA_HOME/tailorbird, or ~/.local/share/tailorbird when that is unset or not absolute.
    static std::filesystem::path defaultRoot();

    // Creates the folder (and its parents) if needed; nullopt with a log line when it cannot.
    static std::optional<DataFolder> open(const std::filesystem::path& root);

    // Plain join with one "/" between; names may hold any character but "/" (e.g. "?").
    static std::string join(std::string_view dir, std::string_view name);

    const std::filesystem::path& root() const { return root_; }

    // False when the folder could be opened but not written (a read-only mount, an immutable or
    // unwritable folder): saved things can be looked at, nothing new can be kept. Checked at open.
    bool writable() const { return problem_.empty(); }
    // "the data folder <path> is read-only (<reason>)", or empty when it is writable.
    const std::string& problem() const { return problem_; }
    // Full path of a file in the folder.
    std::string path(std::string_view name) const;

    // Full paths of the regular files in the folder (not sub-folders) whose names match a shell
    // pattern such as "*.png", sorted by name. As in a shell, a leading "." must be matched
    // explicitly, which keeps the lock file out of "*"; our temporary files are never listed.
    std::vector<std::string> list(std::string_view pattern) const;

    // Deletes temporary files that a crash in the middle of a write left behind. Call it only while
    // holding the folder's InstanceLock, or it could delete another running game's half-written file.
    // Returns how many were removed.
    int removeLeftoverTemporaries() const;

    // The most bytes writeAll's temporary name adds to the target's own name: ".", ".tmp-", a
    // process id (at most 7 digits on Linux), "-" and a 64-bit counter.
    static constexpr std::size_t kTemporaryNameExtra = 1 + 5 + 7 + 1 + 20;

    // True for names writeAll uses for its temporary files.
    static bool isTemporaryName(std::string_view name);

  private:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
    std::filesystem::path root_;
    std::string problem_;
};

// Whole-file operations on full paths. Failures log the path and the system's reason.
namespace files {

// True when a regular file is at path.
bool exists(const std::filesystem::path& path);

std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path);

// Writes a temporary file beside the target, syncs it, renames it over the target and syncs the
// folder: readers see the old or the new content, and so does the disk after a crash.
bool writeAll(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool writeAll(const std::filesystem::path& path, std::string_view text);

// Deletes a file. A file that is not there returns false with a normal-level line, not an error.
bool remove(const std::filesystem::path& path);

}  // namespace files

}  // namespace tb

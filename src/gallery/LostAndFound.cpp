/*
 * Moves pictures that no saved record refers to out of the data folder's top level. It first
 * collects the file names held by the path keys, then moves each file that has a saved picture's
 * name but is not among them. Files are renamed, not copied; a failed move skips that file, while
 * a failure to make the target folder ends the pass.
 */
#include "gallery/LostAndFound.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>

#include "gallery/SavedRecord.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"

namespace gallery {
namespace {

namespace fs = std::filesystem;

bool digitsOnly(std::string_view s) {
    // Without this, a bare "GirlPath" with no number would count as a path key.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "GirlPath12" / "BoyPath3".
bool isPathKey(std::string_view key) {
    for (std::string_view tag : {kGirlTag, kBoyTag}) {
        const std::string prefix = std::string(tag) + "Path";
        if (key.starts_with(prefix) && digitsOnly(key.substr(prefix.size()))) return true;
    }
    return false;
}

}  // namespace

bool isPictureName(std::string_view fileName, std::string_view product) {
    if (fileName.find('/') != std::string_view::npos || !fileName.starts_with(product)) return false;
    const auto q = fileName.find('?');
    // The second test keeps the length below from wrapping round when the product name itself
    // holds a "?". For product "Foo", "FooGirl12?Ann" has q = 9 and yields "Girl12"; what follows
    // the first "?" is not examined.
    if (q == std::string_view::npos || q < product.size()) return false;
    const std::string_view tag = fileName.substr(product.size(), q - product.size());
    for (std::string_view t : {kGirlTag, kBoyTag})
        if (tag.starts_with(t) && digitsOnly(tag.substr(t.size()))) return true;
    return false;
}

int moveUnlistedPictures(const tb::DataFolder& folder, const tb::PreferenceStore& prefs,
                         std::string_view product) {
    std::set<std::string, std::less<>> named;
    for (const auto& e : prefs.entries())
        if (e.type == tb::PreferenceStore::Type::String && isPathKey(e.key)) named.insert(e.stringValue);

    const fs::path lost = folder.root() / std::string(kLostAndFound);
    int moved = 0;
    std::error_code ec;
    for (const std::string& full : folder.list("*")) {
        const std::string name = fs::path(full).filename().string();
        if (!isPictureName(name, product) || named.count(name)) continue;
        // Made only once there is something to move; one left from an earlier start gives EEXIST
        // and is used.
        if (::mkdir(lost.c_str(), 0755) != 0 && errno != EEXIST) {
            tb::Log::errorf("Could not make {}: {}; unlisted pictures stay where they are", lost.string(),
                            std::strerror(errno));
            return moved;
        }
        // Never over another file: number the newcomer instead.
        fs::path target = lost / name;
        // symlink_status does not follow links, so a dangling link also counts as taken. This
        // matters because rename replaces an existing target.
        for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
            target = lost / (name + " (" + std::to_string(n) + ")");
        if (std::rename(full.c_str(), target.c_str()) != 0) {
            tb::Log::errorf("Could not move unlisted picture {} to {}: {}", full, target.string(),
                            std::strerror(errno));
            continue;
        }
        ++moved;
        tb::Log::infof("Moved unlisted picture {} to {}", name, target.string());
    }
    return moved;
}

}  // namespace gallery

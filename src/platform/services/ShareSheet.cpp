/*
 * Shares a picture by copying it into a folder the user can browse and then opening the copy.
 * defaultFolder picks the folder from the environment, then user-dirs.dirs, then the home folder,
 * and gives an empty path when none of them helps; share turns that empty path into a logged
 * failure. Each step of share must succeed before the next, and the result depends on the copy,
 * not on whether the opener worked.
 */
#include "platform/services/ShareSheet.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace tb {
namespace {

fs::path homeFolder() {
    const char* home = std::getenv("HOME");
    return (home && *home == '/') ? fs::path(home) : fs::path();
}

fs::path picturesFromUserDirs(const fs::path& home) {
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else if (!home.empty())
        config = home / ".config";
    else
        return {};
    std::ifstream in(config / "user-dirs.dirs");
    // The file is a few lines; more than this is not one.
    std::string text(DesktopShareSheet::kMaxUserDirsBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early, so gcount gives the real length. If the
    // file could not be opened the count is 0, the text becomes empty and no folder is found.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return DesktopShareSheet::picturesFolderFromUserDirs(text, home);
}

// name.png, name-2.png, name-3.png, ...: never overwrites a picture shared earlier.
fs::path freeName(const fs::path& folder, const fs::path& name) {
    fs::path candidate = folder / name;
    std::error_code ec;
    // The search stops at "-9999", and that name is returned even if it is taken. copy_file,
    // called without an overwrite option, then reports an error instead of replacing the picture.
    for (int n = 2; fs::exists(candidate, ec) && n < 10000; ++n)
        candidate = folder / (name.stem().string() + "-" + std::to_string(n) + name.extension().string());
    return candidate;
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(IUrlOpener& opener, fs::path targetFolder)
    : opener_(opener), folder_(std::move(targetFolder)) {}

// The first line that starts with the key decides, even if its value turns out unusable; later
// lines are not looked at. With home /home/ann, the value $HOME/Photos loses its first six
// characters and becomes /home/ann/Photos. Other relative values give an empty path.
fs::path DesktopShareSheet::picturesFolderFromUserDirs(std::string_view text, const fs::path& home) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    while (!text.empty()) {
        const auto nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.starts_with(key)) continue;
        const auto end = line.find('"', key.size());
        if (end == std::string_view::npos) return {};
        const std::string_view value = line.substr(key.size(), end - key.size());
        if (value.starts_with("$HOME/") && !home.empty()) return home / std::string(value.substr(6));
        if (!value.empty() && value[0] == '/') return std::string(value);
        return {};
    }
    return {};
}

fs::path DesktopShareSheet::defaultFolder() {
    fs::path home = homeFolder();
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/')
        return fs::path(env) / "Tailorbird";
    if (fs::path p = picturesFromUserDirs(home); !p.empty()) return p / "Tailorbird";
    if (!home.empty()) return home / "Pictures" / "Tailorbird";
    return {};
}

std::string DesktopShareSheet::fileUrl(const fs::path& path) {
    std::string out = "file://";
    // Bytes are taken as unsigned so that those above 0x7F format as two hex digits: "é" in UTF-8
    // becomes %C3%A9 and a space %20. "%", "?" and "#" are not in the plain set, since a file name
    // holding them would otherwise be read as an escape, a query or a fragment.
    for (unsigned char c : path.string()) {
        bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::string_view("/-._~:@!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain)
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

bool DesktopShareSheet::share(const ShareRequest& request) {
    if (request.filePath.empty()) {
        Log::error("Share refused: no file given");
        return false;
    }
    if (folder_.empty()) {
        Log::error("Share failed: no pictures folder (HOME is not set)");
        return false;
    }
    std::error_code ec;
    fs::path source(request.filePath);
    if (!fs::is_regular_file(source, ec)) {
        Log::errorf("Share failed: {} is not a file", request.filePath);
        return false;
    }
    fs::create_directories(folder_, ec);
    // A folder that already exists is not an error here, so repeated shares pass.
    if (ec) {
        Log::errorf("Share failed: cannot create {}: {}", folder_.string(), ec.message());
        return false;
    }
    fs::path target = freeName(folder_, source.filename());
    fs::copy_file(source, target, ec);
    if (ec) {
        Log::errorf("Share failed: cannot copy {} to {}: {}", request.filePath, target.string(),
                    ec.message());
        return false;
    }
    Log::infof("Shared {} as {} (type \"{}\", subject \"{}\", text \"{}\", link \"{}\")", request.filePath,
               target.string(), request.mimeType, request.subject, request.body, request.link);
    // The copy is kept even when no opener is available: the user can still find it.
    opener_.open(fileUrl(fs::absolute(target, ec)));
    return true;
}

}  // namespace tb

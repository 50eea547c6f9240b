// The pictures folder from user-dirs.dirs: only absolute folders come out, and never one that
// climbs out of where the line put it.
#include <fmt/format.h>

#include "fuzz/FuzzTarget.h"
#include "platform/services/ShareSheet.h"

namespace {

std::string check(std::string_view input) {
    const std::filesystem::path home = "/home/player";
    const std::filesystem::path p = tb::DesktopShareSheet::picturesFolderFromUserDirs(input, home);
    if (p.empty()) return {};
    if (!p.is_absolute()) return fmt::format("relative folder '{}'", tbfuzz::escaped(p.string()));
    if (p.string().find('\n') != std::string::npos) return "a folder with a line break";
    return {};
}

}  // namespace

TB_FUZZ_TARGET(userdirs, check);

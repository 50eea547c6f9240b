/*
 * Finds the art and sounds relative to the binary's own folder and checks them against their
 * MANIFEST. The path from executableFolder goes into findAssetFolder, whose answer may be a folder
 * that does not exist, so checkAssetFolder has to pass before the files are relied on. Nothing is
 * cached: each call looks at the disk again.
 */
#include "app/AssetFolder.h"

#include <fstream>

#include <SDL.h>

#include <fmt/format.h>

// Set by the build: the asset folders relative to the folder the binary runs from.
#ifndef TB_INSTALLED_ASSETS
#define TB_INSTALLED_ASSETS "../share/tailorbird"
#endif
#ifndef TB_BUILD_ASSETS
#define TB_BUILD_ASSETS "../../assets"
#endif

namespace tb {

namespace fs = std::filesystem;

fs::path executableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path folder(base);
    // SDL allocates the string and leaves it to the caller, so it is freed once the path holds its
    // own copy.
    SDL_free(base);
    return folder;
}

std::vector<fs::path> assetFolderCandidates(const fs::path& exeFolder) {
    std::vector<fs::path> out;
    // From /opt/tb/bin/ the installed entry becomes /opt/tb/share/tailorbird. The ".." is folded
    // in the text alone, without reading the disk; an empty exeFolder leaves paths relative to the
    // working directory.
    for (const char* relative : {TB_INSTALLED_ASSETS, TB_BUILD_ASSETS})
        out.push_back((exeFolder / relative).lexically_normal());
    return out;
}

fs::path findAssetFolder(const fs::path& exeFolder) {
    const auto candidates = assetFolderCandidates(exeFolder);
    std::error_code ec;
    for (const auto& c : candidates)
        if (fs::is_directory(c, ec)) return c;
    return candidates.front();
}

std::string checkAssetFolder(const fs::path& folder) {
    const std::string hint = "build the game again, reinstall it, or give the folder with --assets";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return fmt::format("the game's art and sounds are missing: there is no folder {} ({})",
                           folder.string(), hint);
    std::ifstream manifest(folder / "MANIFEST");
    if (!manifest)
        return fmt::format("{} is not a folder of the game's art and sounds: it has no MANIFEST ({})",
                           folder.string(), hint);
    int listed = 0, missing = 0;
    std::string first;
    for (std::string line; std::getline(manifest, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++listed;
        if (fs::is_regular_file(folder / line, ec)) continue;
        if (missing++ == 0) first = line;
    }
    // Without this test a MANIFEST of blank and # lines would pass, having nothing missing.
    if (listed == 0) return fmt::format("the MANIFEST in {} lists no files ({})", folder.string(), hint);
    if (missing > 0)
        return fmt::format(
            "the game's art and sounds in {} are incomplete: {} of {} files are missing, "
            "the first {} ({})",
            folder.string(), missing, listed, first, hint);
    return {};
}

}  // namespace tb

#pragma once
// Where the generated art and sounds are, and whether that folder holds all of them.
#include <filesystem>
#include <string>
#include <vector>

namespace tb {

// The folder of the running binary; empty when the system cannot tell.
std::filesystem::path executableFolder();

// The folders to look in, beside the binary's folder: first where an install puts them
// (share/tailorbird next to bin/, so a moved prefix still works), then where the build writes them.
std::vector<std::filesystem::path> assetFolderCandidates(const std::filesystem::path& exeFolder);

// The first candidate that is a folder; without one, the installed location, so the message
// names where an installed game looks.
std::filesystem::path findAssetFolder(const std::filesystem::path& exeFolder);

// Empty when `folder` holds every file its MANIFEST lists; otherwise one sentence that names the
// folder and what is wrong with it.
std::string checkAssetFolder(const std::filesystem::path& folder);

}  // namespace tb

#pragma once
// The art pack: every picture under art/ and ui/ cut to its visible texels and written under packed/,
// with the index the game reads to place pictures before it loads them.
#include <filesystem>
#include <string>
#include <vector>

namespace art {

// Packs what is under assetsDir/art and assetsDir/ui on `threads` workers; returns the number of pictures
// indexed and adds a line to `errors` for each one that failed.
int packArt(const std::filesystem::path& assetsDir, int threads, std::vector<std::string>& errors);

}  // namespace art

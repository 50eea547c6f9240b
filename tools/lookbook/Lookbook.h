#pragma once
// The look book: contact sheets of the generated art, so anyone can review the whole
// wardrobe and the interface at a glance without starting the game.

#include <filesystem>
#include <string>
#include <vector>

#include "kit/Catalogue.h"

namespace lookbook {

// What the sheets show: per character and category the items to put on the character.
struct LookbookShelf {
    int character = kit::kFemale;
    int category = kit::Tops;
    std::vector<kit::Item> items;
};
struct LookbookSource {
    std::vector<LookbookShelf> shelves;
    // Per character the steps of its default outfit (empty: no sheet).
    std::vector<kit::DefaultStep> femaleDefault, maleDefault;
    // Interface sprites (relative paths) for the interface sheet; empty: no sheet.
    std::vector<std::string> interfaceFiles;
};

// The whole real catalogue, both default outfits and every interface sprite.
LookbookSource catalogueLookbook();

struct LookbookResult {
    std::vector<std::filesystem::path> sheets;  // every PNG written
    int missing = 0;                            // art files that could not be read
};

// Writes into `dir` one sheet per character and category ("female_tops.png": every item worn
// on the character with its option number), "defaults.png" with the two default outfits and
// "interface.png". Art is read from `assetsDir`; a missing picture is drawn as a marked empty
// cell and logged, so one bad file does not hide the rest.
LookbookResult writeLookbook(const std::filesystem::path& dir, const std::filesystem::path& assetsDir,
                             const LookbookSource& source);
LookbookResult writeLookbook(const std::filesystem::path& dir, const std::filesystem::path& assetsDir);

// Sheets of the same name in `beforeDir` and `afterDir` whose pictures differ, each written into
// `dir` under its own name as one picture: the earlier sheet above, the later one below, both
// labelled. Returns the names compared, in order; a sheet only one side has is left out.
std::vector<std::string> writeBeforeAfter(const std::filesystem::path& dir,
                                          const std::filesystem::path& beforeDir,
                                          const std::filesystem::path& afterDir);

// Frees the font caches cairo and fontconfig keep for the whole process, so a leak check at
// exit sees only our own memory. Call once at the end, when nothing draws any more.
void releaseFontCaches();

}  // namespace lookbook

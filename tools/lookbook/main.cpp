// lookbook OUTDIR [ASSETDIR]: writes the contact sheets of the generated art (one per character
// and category, the two default outfits, the interface sprites), for review without the game.
#include <cstdio>

#include "lookbook/Lookbook.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: lookbook OUTDIR [ASSETDIR]\n");
        return 2;
    }
    const char* assets = argc == 3 ? argv[2] : TB_DEFAULT_ASSET_DIR;
    const auto result = lookbook::writeLookbook(argv[1], assets);
    lookbook::releaseFontCaches();
    std::printf("wrote %zu sheets into %s", result.sheets.size(), argv[1]);
    if (result.missing > 0) std::printf(" (%d pictures missing)", result.missing);
    std::puts("");
    return result.sheets.empty() || result.missing > 0 ? 1 : 0;
}

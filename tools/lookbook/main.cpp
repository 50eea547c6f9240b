// lookbook OUTDIR [ASSETDIR] [--before OLDASSETDIR]: writes the contact sheets of the generated art
// (one per character and category, the two default outfits, the interface sprites), for review
// without the game. With --before, the sheets of the older art go to OUTDIR/before and every sheet
// that changed to OUTDIR/before-after, the old one above the new.
#include <cstdio>
#include <string>

#include "lookbook/Lookbook.h"

int main(int argc, char** argv) {
    std::string out, assets = TB_DEFAULT_ASSET_DIR, before;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--before" && i + 1 < argc)
            before = argv[++i];
        else if (positional == 0 && a.rfind("--", 0) != 0)
            out = a, ++positional;
        else if (positional == 1 && a.rfind("--", 0) != 0)
            assets = a, ++positional;
        else
            out.clear(), i = argc;
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: lookbook OUTDIR [ASSETDIR] [--before OLDASSETDIR]\n");
        return 2;
    }
    const auto result = lookbook::writeLookbook(out, assets);
    int missing = result.missing;
    if (!before.empty()) {
        const auto old = lookbook::writeLookbook(out + "/before", before);
        missing += old.missing;
        const auto changed = lookbook::writeBeforeAfter(out + "/before-after", out + "/before", out);
        std::printf("%zu sheets changed:", changed.size());
        for (const auto& name : changed) std::printf(" %s", name.c_str());
        std::puts("");
    }
    lookbook::releaseFontCaches();
    std::printf("wrote %zu sheets into %s", result.sheets.size(), out.c_str());
    if (missing > 0) std::printf(" (%d pictures missing)", missing);
    std::puts("");
    return result.sheets.empty() || missing > 0 ? 1 : 0;
}

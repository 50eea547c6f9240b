// lookbook OUTDIR ASSETDIR: writes the contact sheets of the generated art, for review
// without starting the game.
#include <cstdio>

#include "content/Lookbook.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lookbook OUTDIR ASSETDIR\n");
    return 2;
  }
  const auto result = content::writeLookbook(argv[1], argv[2]);
  content::releaseFontCaches();
  return result.sheets.empty() || result.missing > 0 ? 1 : 0;
}

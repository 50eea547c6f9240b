#pragma once
#include <optional>
#include <string>

namespace tb {

// Everything the command line can ask of the game.
struct AppOptions {
    std::string dataDir;        // empty: the default data folder
    bool headless = false;
    long long frames = -1;      // headless: run this many frames and exit; -1 runs until quit
    bool printPrefs = false;
};

}  // namespace tb

#pragma once
#include <optional>
#include <string>
#include <vector>

namespace tb {

// Everything the command line can ask of the game.
struct AppOptions {
    std::string dataDir;  // empty: the default data folder
    bool headless = false;
    long long frames = -1;  // run this many frames and exit; -1 runs until quit
    bool printPrefs = false;
    std::string settingsFile;  // empty: the default settings file
    std::string assetDir;      // empty: beside the binary, as installed or as built
    std::string scriptFile;    // run this script, then exit with its code
    int width = 1280;          // the window, or the offscreen frame when headless
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string scene;                        // start in this scene instead of the one at build index 0
    std::optional<std::string> notification;  // delivered to the receiver once "Main" runs
    std::string frameStats;                   // write frame statistics to this file
    // Work on the saved characters, done once the data folder is open; the game runs after it
    // only with a script.
    std::vector<std::string> importFiles;
    std::string backupFile;
    std::string restoreFile;
    bool hasDataCommands() const { return !importFiles.empty() || !backupFile.empty() || !restoreFile.empty(); }
};

// The largest --size side: a save's picture is one frame, and the galleries and import refuse
// pictures larger than this a side.
inline constexpr int kMaxSizeSide = 8192;

// "1280x720" -> width and height (each 1..kMaxSizeSide); false on anything else.
bool parseSize(const std::string& text, int& width, int& height);
// Why `text` is not a --size value, in words for the command line; empty when it is one.
std::string sizeProblem(const std::string& text);

}  // namespace tb

#pragma once
// What the game knows about itself: its name, its version and where it keeps its files.
#include <filesystem>
#include <string>

namespace tb {

struct AppInfo {
    std::string productName = "Tailorbird";
    // The build's version, a plain decimal such as "1.0" (the update check parses it as a number).
    std::string version = buildVersion();
    std::filesystem::path dataFolder;

    static std::string buildVersion();
};

}  // namespace tb

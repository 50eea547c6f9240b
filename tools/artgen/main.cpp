// artgen ASSETDIR [THREADS]: draws the whole wardrobe and the interface into ASSETDIR.
// artgen --icons DIR: draws the application icon (PNGs and an SVG) into DIR/hicolor.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "Generate.h"
#include "Pack.h"

namespace {

int drawIcons(const char* dir) {
    std::vector<std::string> errors;
    const int written = art::runJobs(art::iconJobs(), dir, 1, errors);
    std::string error;
    if (!art::writeSvgIcon(dir, error)) errors.push_back(error);
    cairo_debug_reset_static_data();
    for (const auto& e : errors) std::fprintf(stderr, "artgen: %s\n", e.c_str());
    std::printf("artgen: %d icons and the scalable one in %s\n", written, dir);
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--icons") return drawIcons(argv[2]);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: artgen ASSETDIR [THREADS] | artgen --icons DIR\n");
        return 2;
    }
    int threads = static_cast<int>(std::thread::hardware_concurrency());
    if (argc == 3) threads = std::atoi(argv[2]);
    if (threads < 1) threads = 1;
    // Other builds share the machine; a handful of workers is plenty.
    if (threads > 6) threads = 6;
    // Start from empty picture folders so an item that left the catalogue leaves no stale
    // file behind (the sound folder beside them belongs to another generator).
    std::error_code ec;
    for (const char* sub : {"art", "art2x", "ui", "ui2x"})
        std::filesystem::remove_all(std::filesystem::path(argv[1]) / sub, ec);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> errors;
    const int written = art::runJobs(art::allJobs(), argv[1], threads, errors);
    const int packed = errors.empty() ? art::packArt(argv[1], threads, errors) : 0;
    // Hand back the font caches cairo and fontconfig keep for the process, so a leak check
    // sees only our own allocations.
    cairo_debug_reset_static_data();
    FcFini();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& e : errors) std::fprintf(stderr, "artgen: %s\n", e.c_str());
    std::printf("artgen: %d pictures (%d packed) in %.1f s on %d threads\n", written, packed, secs, threads);
    return errors.empty() ? 0 : 1;
}

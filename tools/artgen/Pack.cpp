/*
 * Cuts generated PNGs down to their visible texels, writes the crops to the pack folder and builds
 * a text index of them. File paths are gathered and sorted first, then workers share them through
 * an atomic counter. A worker stores its index line in the slot of the file it took, so the index
 * keeps the sorted order however the threads are timed. The index is written after the workers
 * have been joined.
 */
#include "Pack.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/render/ArtPack.h"
#include "platform/render/Png.h"

namespace art {

int packArt(const std::filesystem::path& assetsDir, int threads, std::vector<std::string>& errors) {
    std::error_code ec;
    // Clears the previous pack first, so crops of pictures that have since been removed do not
    // linger.
    std::filesystem::remove_all(assetsDir / tb::ArtPack::kFolder, ec);
    std::vector<std::string> files;
    for (const char* sub : {"art", "art2x", "ui", "ui2x"})
        for (auto it = std::filesystem::recursive_directory_iterator(assetsDir / sub, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".png")
                files.push_back(std::filesystem::relative(it->path(), assetsDir).generic_string());
    std::sort(files.begin(), files.end());

    // A slot belongs to the one worker that drew its number, so writing it needs no lock; a slot
    // left empty marks a failed picture.
    std::vector<std::string> lines(files.size());
    std::atomic<size_t> next{0};
    std::mutex errorLock;
    const auto fail = [&](std::string e) {
        std::lock_guard<std::mutex> lock(errorLock);
        errors.push_back(std::move(e));
    };
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            const std::string& rel = files[i];
            auto image = tb::loadPng(assetsDir / rel);
            if (!image) {
                fail(rel + ": cannot be read back for packing");
                continue;
            }
            // The same cut the game made when it loaded the whole picture.
            const auto bounds = tb::Sprite::visibleBounds(*image, {0, 0, image->width(), image->height()});
            // A fully transparent picture has no bounds: it gets an empty rectangle and an index
            // line, but no packed file.
            tb::PackedPicture p{image->width(), image->height(), bounds ? *bounds : tb::IntRect{}};
            if (bounds) {
                tb::Image crop(bounds->w, bounds->h);
                for (int y = 0; y < bounds->h; ++y)
                    std::memcpy(
                        crop.data() + static_cast<size_t>(y) * crop.stride(),
                        image->data() + static_cast<size_t>(bounds->y + y) * image->stride() + bounds->x * 4,
                        crop.stride());
                // Unfiltered at level 6: inflating a trimmed picture is what the game waits for, and
                // filters or a lower level do not make it faster (measured), only larger.
                const auto bytes = tb::encodePng(crop, 6);
                const auto out = tb::ArtPack::packedFile(assetsDir, rel);
                std::error_code dirError;
                std::filesystem::create_directories(out.parent_path(), dirError);
                std::ofstream f(out, std::ios::binary | std::ios::trunc);
                f.write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
                if (bytes.empty() || !f) {
                    fail(out.string() + ": cannot write");
                    // Skipping the rest leaves the slot empty, so the index does not name a crop
                    // that failed to write.
                    continue;
                }
            }
            lines[i] = tb::ArtPack::line(rel, p);
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 4 threads means 3 in the pool,
    // and 1 or less means none.
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    int indexed = 0;
    std::ofstream index(assetsDir / tb::ArtPack::kIndex, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines)
        if (!l.empty()) {
            index << l;
            ++indexed;
        }
    if (!index) errors.push_back((assetsDir / tb::ArtPack::kIndex).string() + ": cannot write");
    return indexed;
}

}  // namespace art

#include "gallery/GalleryPictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "gallery/SavedRecord.h"
#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/Texture.h"
#include "platform/store/DataFolder.h"

namespace gallery {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSmallSuffix = ".small";

// width x height fitted inside the box with the aspect kept, never larger than it was.
std::pair<int, int> fitted(int w, int h, int boxW, int boxH) {
    const double k = std::min({1.0, static_cast<double>(boxW) / w, static_cast<double>(boxH) / h});
    return {std::max(1, static_cast<int>(std::lround(w * k))),
            std::max(1, static_cast<int>(std::lround(h * k)))};
}

// What tells one version of a picture from the next.
std::string versionOf(const fs::path& picture) {
    std::error_code ec;
    const auto bytes = fs::file_size(picture, ec);
    if (ec) return {};
    const auto time = fs::last_write_time(picture, ec);
    if (ec) return {};
    return fmt::format("{}-{:x}", bytes, static_cast<std::uint64_t>(time.time_since_epoch().count()));
}

fs::path smallCopyPath(const fs::path& picture, int w, int h, const std::string& version) {
    return picture.parent_path() /
           fmt::format(".{}.{}x{}.{}{}", picture.filename().string(), w, h, version, kSmallSuffix);
}

// The largest rectangle of the box's shape inside width x height.
std::pair<int, int> boxShaped(int width, int height, int boxW, int boxH) {
    const double aspect = static_cast<double>(boxW) / boxH;
    int w = width, h = static_cast<int>(std::lround(width / aspect));
    if (h > height) h = height, w = static_cast<int>(std::lround(height * aspect));
    return {std::clamp(w, 1, width), std::clamp(h, 1, height)};
}

// The shown size of a picture in a box: the box's shape, never larger than the picture has.
std::pair<int, int> shownIn(int w, int h, int boxW, int boxH) {
    const auto [cw, ch] = boxShaped(w, h, boxW, boxH);
    return fitted(cw, ch, boxW, boxH);
}

std::string cropVersion(const std::string& version) {
    return version.empty() ? version : version + "c";
}

}  // namespace

std::optional<tb::IntRect> GalleryPictures::characterBounds(const tb::Image& im) {
    const int w = im.width(), h = im.height();
    if (w < 8 || h < 8) return std::nullopt;
    auto px = [&](int x, int y) { return im.data() + static_cast<std::size_t>(y) * im.stride() + x * 4; };
    auto differs = [](const std::uint8_t* a, const std::uint8_t* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
    };
    // Per row, the backdrop as the edges show it; a pixel stands out when it is like neither.
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(w) * h);
    std::vector<int> columns(static_cast<std::size_t>(w));
    int total = 0;
    const int inset = std::max(1, w / 100);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* left = px(inset, y);
        const std::uint8_t* right = px(w - 1 - inset, y);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = px(x, y);
            if (differs(p, left) && differs(p, right)) {
                marks[static_cast<std::size_t>(y) * w + x] = 1;
                ++columns[static_cast<std::size_t>(x)];
                ++total;
            }
        }
    }
    if (total < w * h / 500) return std::nullopt;
    // From the busiest line between `from` and `to` outwards, across gaps no wider than `gap`:
    // the character, not the sparkle or the corner text beside it.
    auto run = [](const std::vector<int>& counts, int gap, int from, int to) {
        const int n = static_cast<int>(counts.size());
        const int peak =
            static_cast<int>(std::max_element(counts.begin() + from, counts.begin() + to) - counts.begin());
        int lo = peak, hi = peak;
        for (int i = peak, miss = 0; i >= 0 && miss <= gap; --i) counts[static_cast<std::size_t>(i)] ? (lo = i, miss = 0) : ++miss;
        for (int i = peak, miss = 0; i < n && miss <= gap; ++i) counts[static_cast<std::size_t>(i)] ? (hi = i, miss = 0) : ++miss;
        return std::pair<int, int>{lo, hi};
    };
    // The game stands the character in the middle of its pictures, so the busiest column is
    // looked for in the middle third first: a window frame or a bed at the side of a backdrop
    // can stand out in more rows than a slim figure. Only when the middle holds little is the
    // whole width searched.
    const int widest = *std::max_element(columns.begin(), columns.end());
    const int middle = *std::max_element(columns.begin() + w / 3, columns.end() - w / 3);
    const bool inMiddle = middle * 4 >= widest;
    auto [x0, x1] = inMiddle ? run(columns, w / 50, w / 3, w - w / 3) : run(columns, w / 50, 0, w);
    // A backdrop that stands out beside the figure (a wall between a window and a bed) joins
    // the run on one side; the figure itself is as wide on both sides of the middle.
    if (const int mid = w / 2; inMiddle && x0 <= mid && mid <= x1 + 1) {
        const int half = std::min(mid - x0, x1 + 1 - mid);
        x0 = mid - half;
        x1 = mid + half - 1;
    }
    std::vector<int> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = x0; x <= x1; ++x) rows[static_cast<std::size_t>(y)] += marks[static_cast<std::size_t>(y) * w + x];
    const auto [y0, y1] = run(rows, h / 25, 0, h);
    const tb::IntRect box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    // Most of the picture standing out is a background with things in it, not a character.
    if (std::int64_t{box.w} * box.h * 10 > std::int64_t{w} * h * 6) return std::nullopt;
    return box;
}

tb::IntRect GalleryPictures::cropFor(int width, int height, const std::optional<tb::IntRect>& character,
                                     int boxW, int boxH) {
    const auto [maxW, maxH] = boxShaped(width, height, boxW, boxH);
    const double aspect = static_cast<double>(boxW) / boxH;
    double cx = width / 2.0, cy = height / 2.0, ch = maxH;
    if (character) {
        const tb::IntRect& c = *character;
        cx = c.x + c.w / 2.0;
        if (aspect <= 1.25) {
            // Head and shoulders: the top of the figure, a little room above the hair.
            ch = c.h * 0.46;
            cy = c.y - c.h * 0.04 + ch / 2;
        } else {
            ch = c.h * 1.08;
            cy = c.y + c.h / 2.0;
        }
        ch = std::max(ch, c.w / aspect * (aspect <= 1.25 ? 0.0 : 1.04));
    }
    int h = std::clamp(static_cast<int>(std::lround(ch)), 1, maxH);
    int w = std::clamp(static_cast<int>(std::lround(h * aspect)), 1, maxW);
    h = std::clamp(static_cast<int>(std::lround(w / aspect)), 1, maxH);
    // A figure taller than the box can show (a picture saved on a tall screen, shown on a wide
    // page) keeps its head in view rather than its middle.
    if (character && h < ch) cy = character->y - character->h * 0.04 + h / 2.0;
    const int x = std::clamp(static_cast<int>(std::lround(cx - w / 2.0)), 0, width - w);
    const int y = std::clamp(static_cast<int>(std::lround(cy - h / 2.0)), 0, height - h);
    return {x, y, w, h};
}

tb::Image GalleryPictures::cut(const tb::Image& im, const tb::IntRect& r) {
    tb::Image out(r.w, r.h);
    if (out.empty()) return out;
    for (int y = 0; y < r.h; ++y)
        std::copy_n(im.data() + static_cast<std::size_t>(r.y + y) * im.stride() + static_cast<std::size_t>(r.x) * 4,
                    out.stride(), out.data() + static_cast<std::size_t>(y) * out.stride());
    return out;
}

void GalleryPictures::addSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const std::pair<int, int> s{width, height};
    if (std::find(sizes_.begin(), sizes_.end(), s) == sizes_.end()) sizes_.push_back(s);
}

std::optional<std::pair<int, int>> GalleryPictures::pngSize(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(kSig, kSig + 8, h) || !std::equal(h + 12, h + 16, "IHDR")) return std::nullopt;
    const auto be = [&](int at) {
        return (std::uint32_t{h[at]} << 24) | (std::uint32_t{h[at + 1]} << 16) |
               (std::uint32_t{h[at + 2]} << 8) | h[at + 3];
    };
    const std::uint32_t w = be(16), ht = be(20);
    // Larger than any screen the game saves: not decoded here (the caller's fallback says why).
    if (w == 0 || ht == 0 || w > static_cast<std::uint32_t>(kPictureMaxSide) ||
        ht > static_cast<std::uint32_t>(kPictureMaxSide) || std::uint64_t{w} * ht > kPictureMaxPixels)
        return std::nullopt;
    return std::pair<int, int>{static_cast<int>(w), static_cast<int>(ht)};
}

tb::Image GalleryPictures::downscale(const tb::Image& src, int width, int height) {
    tb::Image out(width, height);
    if (out.empty() || src.empty()) return out;
    const int sw = src.width(), sh = src.height();
    for (int y = 0; y < height; ++y) {
        const int y0 = y * sh / height, y1 = std::max(y0 + 1, (y + 1) * sh / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * sw / width, x1 = std::max(x0 + 1, (x + 1) * sw / width);
            std::uint32_t sum[4] = {};
            for (int yy = y0; yy < y1; ++yy) {
                const std::uint8_t* p = src.data() + static_cast<std::size_t>(yy) * src.stride() + x0 * 4;
                for (int xx = x0; xx < x1; ++xx, p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            const std::uint32_t n = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
            std::uint8_t* d = out.data() + static_cast<std::size_t>(y) * out.stride() + x * 4;
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

std::vector<fs::path> GalleryPictures::smallCopiesOf(const fs::path& picture) {
    std::vector<fs::path> out;
    const std::string prefix = "." + picture.filename().string() + ".";
    std::error_code ec;
    for (auto it = fs::directory_iterator(picture.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() + kSmallSuffix.size() && name.starts_with(prefix) &&
            name.ends_with(kSmallSuffix))
            out.push_back(it->path());
    }
    return out;
}

void GalleryPictures::removeSmallCopies(const fs::path& picture) {
    for (const auto& p : smallCopiesOf(picture)) {
        std::error_code ec;
        fs::remove(p, ec);
    }
}

void GalleryPictures::forget(const std::string& fullPath) {
    std::erase_if(sprites_, [&](const auto& kv) { return std::get<0>(kv.first) == fullPath; });
    std::erase_if(ready_, [&](const auto& kv) { return std::get<0>(kv.first) == fullPath; });
    cut_.erase(fullPath);
    removeSmallCopies(fullPath);
}

tb::SpritePtr GalleryPictures::picture(const std::string& fullPath, int width, int height) {
    addSize(width, height);
    const Key key{fullPath, width, height};
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    const auto size = pngSize(fullPath);
    if (!size) return nullptr;
    const auto [w, h] = shownIn(size->first, size->second, width, height);
    const std::string name = displayNameOf(fullPath);
    auto tex = std::make_shared<tb::Texture>(tb::Image{}, name);
    auto sprite = tb::Sprite::deferred(tex, {0, 0, w, h}, {0, 0}, 100.0f, name, nullptr);
    sprite->setPlacement(w, h, 0, 0);
    sprites_[key] = sprite;
    if (auto it = ready_.find(key); it != ready_.end()) {
        tex->setImage(std::move(it->second));
        ready_.erase(it);
    } else {
        // Every size known so far that this picture has not been cut to, in one decode.
        auto& done = cut_[fullPath];
        if (std::find(done.begin(), done.end(), std::pair<int, int>{width, height}) == done.end()) {
            std::vector<std::pair<int, int>> todo;
            for (const auto& s : sizes_)
                if (std::find(done.begin(), done.end(), s) == done.end()) todo.push_back(s);
            done.insert(done.end(), todo.begin(), todo.end());
            decode(fullPath, size->first, size->second, std::move(todo));
        }
    }
    return sprite;
}

void GalleryPictures::place(const Key& key, tb::Image image) {
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        ready_[key] = std::move(image);
        return;
    }
    const auto& s = it->second;
    if (image.width() != s->rect().w || image.height() != s->rect().h) return;
    s->texture()->setImage(std::move(image));
}

void GalleryPictures::decode(const std::string& fullPath, int srcW, int srcH,
                             std::vector<std::pair<int, int>> sizes) {
    auto* library = rt_.services().get<tb::SpriteLibrary>();
    struct Cut {
        int boxW, boxH;
        tb::Image image;
    };
    std::weak_ptr<char> alive = alive_;
    auto work = [this, alive, fullPath, srcW, srcH, sizes = std::move(sizes)]() -> std::function<void()> {
        // Small copies first: a picture read in an earlier run need not be decoded again.
        const std::string version = cropVersion(versionOf(fullPath));
        std::vector<Cut> cuts;
        std::optional<tb::Image> full;
        std::optional<tb::IntRect> character;  // found once, for every size
        bool unreadable = false;
        for (const auto& [bw, bh] : sizes) {
            const auto [w, h] = shownIn(srcW, srcH, bw, bh);
            const fs::path copy = smallCopyPath(fullPath, w, h, version);
            std::error_code ec;
            if (!version.empty() && fs::exists(copy, ec))
                if (auto small = tb::loadPng(copy); small && small->width() == w && small->height() == h) {
                    cuts.push_back({bw, bh, std::move(*small)});
                    continue;
                }
            if (!full && !unreadable) {
                if (auto bytes = tb::files::readAll(fullPath))
                    full = tb::decodePng(*bytes, {kPictureMaxSide, kPictureMaxPixels});
                unreadable = !full || full->width() != srcW || full->height() != srcH;
                if (!unreadable) character = characterBounds(*full);
            }
            if (unreadable) break;
            const tb::IntRect crop = cropFor(srcW, srcH, character, bw, bh);
            const bool whole = crop == tb::IntRect{0, 0, srcW, srcH};
            tb::Image part = whole ? tb::Image{} : GalleryPictures::cut(*full, crop);
            const tb::Image& from = whole ? *full : part;
            tb::Image cut = w == from.width() && h == from.height() ? from : downscale(from, w, h);
            if (!version.empty()) {
                // Copies of older versions of the picture go as the new one is written.
                for (const auto& old : smallCopiesOf(fullPath))
                    if (old.filename().string().find(fmt::format(".{}x{}.", w, h)) != std::string::npos)
                        fs::remove(old, ec);
                // No sync: a copy cut short by a crash fails its checks and is cut again.
                const auto bytes = tb::encodePng(cut, 1);
                std::ofstream out(copy, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
            }
            cuts.push_back({bw, bh, std::move(cut)});
        }
        return
            [this, alive, fullPath, unreadable, cuts = std::make_shared<std::vector<Cut>>(std::move(cuts))] {
                if (alive.expired()) return;
                if (unreadable) tb::Log::errorf("the picture {} cannot be read; shown blank", fullPath);
                for (auto& c : *cuts) place({fullPath, c.boxW, c.boxH}, std::move(c.image));
            };
    };
    // Without the library's workers (a scene built for a test) the cut is made on the spot.
    if (library) {
        library->runInBackground(std::move(work));
    } else if (auto done = work()) {
        done();
    }
}

}  // namespace gallery

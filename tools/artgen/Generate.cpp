/*
 * Turns the catalogue into lists of picture jobs and runs them on several threads, drawing with
 * cairo and writing PNG files. The list builders draw nothing themselves: a picture comes into
 * being when runJobs calls a job's draw or post, checks the surface for content and passes it to
 * writeSurface. Render functions return a new surface that the caller must destroy, which runJobs
 * does for its jobs. The workers share the job list, two counters and the error list. The scalable
 * icon goes round the jobs and is drawn straight onto an SVG surface.
 */
#include "Generate.h"

#include <cairo-svg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>
#include <thread>

#include "Figure.h"
#include "Interface.h"
#include "Items.h"
#include "platform/render/Png.h"

namespace art {
namespace {

// ARGB32 pixels are native 32-bit words with alpha in the top byte and the colours premultiplied
// by it, the layout that the shifts below rely on. A new surface starts fully transparent and
// belongs to the caller.
cairo_surface_t* canvas(int w, int h) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

// Multiplies every pixel by a grey level: deepens pale art without changing its hue.
void deepen(cairo_surface_t* s, double k) {
    // Pending drawing must reach the memory before it is touched directly; mark_dirty at the end
    // tells cairo that the pixels were changed behind its back.
    cairo_surface_flush(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const auto ch = [&](int shift) {
                // Rounds to nearest: 255 at k = 0.78 becomes 199. k must lie between 0 and 1,
                // since a larger one could push a channel past its 8 bits into the next.
                return static_cast<uint32_t>(((p >> shift) & 255) * k + 0.5) << shift;
            };
            // Alpha is left alone. With k at most 1 a scaled colour cannot exceed it, so the pixel
            // remains valid premultiplied data.
            row[x] = (p & 0xFF000000u) | ch(16) | ch(8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(s);
}

// Soft tile colour per category, so each item bar has its own feel.
Rgb tileColour(int category) {
    static const unsigned kTiles[kit::kCategoryCount] = {
        0xFDEFF1, 0xEAF1FC, 0xFCEAF1, 0xFCEDEA, 0xFBF1E6, 0xE9F6FB, 0xEAF7F1, 0xF4EEF9, 0xFCEEEE,
        0xFBF3EA, 0xF0EDFB, 0xFDF5E6, 0xE8F6FB, 0xFDF8E4, 0xFBEAF5, 0xF0FAEA, 0xF6ECFB};
    // An index outside the table takes the nearest end, so an unexpected category still gets a
    // colour.
    return hex(kTiles[std::clamp(category, 0, kit::kCategoryCount - 1)]);
}

// Paints a flat rounded square first, shifted down by 2% of the side, and the gradient tile over
// it, so a thin lip shows below. Size 100 gives a margin of 4, a square of 92 and a corner radius
// of 18.
void tile(cairo_t* cr, int size, const Rgb& fill) {
    const double m = size * 0.04, r = size * 0.18;
    roundRectPath(cr, m, m + size * 0.02, size - 2 * m, size - 2 * m, r);
    setColour(cr, hex(0xC9B8D6));
    cairo_fill(cr);
    roundRectPath(cr, m, m, size - 2 * m, size - 2 * m, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, size - m);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, fill.r, fill.g, fill.b);
    cairo_set_source(cr, g);
    // The path is preserved so that the same outline can be stroked as the border.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, size * 0.02);
    setColour(cr, hex(0xE3D5EC));
    cairo_stroke(cr);
}

}  // namespace

// Starts from an inverted box that the first counted pixel turns the right way round. Both corners
// are inclusive. When the result is false the outputs still hold the inverted box and must not be
// used as an area.
bool opaqueBox(cairo_surface_t* s, int& x0, int& y0, int& x1, int& y1) {
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x) {
            // Alpha below 8 of 255 counts as empty, so the faintest edge pixels do not widen the
            // box.
            if ((row[x] >> 24) < 8) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    return x1 >= x0;
}

cairo_surface_t* renderBase(int character, int scale) {
    cairo_surface_t* s = canvas(kCanvasW * scale, kCanvasH * scale);
    cairo_t* cr = cairo_create(s);
    // Scaling the context keeps the drawing code in 400 x 640 units; scale 2 fills 800 x 1280
    // pixels with redrawn vectors.
    cairo_scale(cr, scale, scale);
    drawBase(cr, figureFor(character));
    cairo_destroy(cr);
    return s;
}

// Backgrounds have a size of their own and make no use of `character` or `child`; other categories
// share the character canvas, so their layers line up without offsets.
cairo_surface_t* renderItem(int character, int category, const kit::Item& item, bool child, int scale) {
    int w = kCanvasW, h = kCanvasH;
    if (category == kit::Background) backgroundSize(item, w, h);
    cairo_surface_t* s = canvas(w * scale, h * scale);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    if (category == kit::Background)
        drawBackground(cr, item, w, h);
    else
        drawItem(cr, character, category, item, child);
    cairo_destroy(cr);
    return s;
}

cairo_surface_t* renderThumb(int character, int category, const kit::Item& item, int size) {
    // Find the drawn area at canvas scale, then draw the vectors again zoomed into the tile,
    // so a small feature (a nose, a mole) is crisp rather than an enlarged bitmap.
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    // The box covers the main and the child layer together, so both are zoomed by the same factor
    // and stay in register.
    for (bool child : {false, true}) {
        if (child && !item.hasChild) continue;
        cairo_surface_t* layer = renderItem(character, category, item, child);
        int a, b, c, d;
        if (opaqueBox(layer, a, b, c, d)) {
            // The first box replaces the starting values; otherwise their zeros would pull the
            // corner to the canvas origin.
            if (x1 < x0) x0 = a, y0 = b, x1 = c, y1 = d;
            x0 = std::min(x0, a), y0 = std::min(y0, b), x1 = std::max(x1, c), y1 = std::max(y1, d);
        }
        cairo_surface_destroy(layer);
    }
    const double inner = size * 0.76;
    const double bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    // A 20 x 10 drawing on a tile of 100 has 76 units to fill and gets min(3.8, 7.6, 5) = 3.8. The
    // cap of 5 stops a tiny mark from being blown up to fill the tile, and a background is not
    // enlarged. If nothing was drawn the scale is 1.
    const double k =
        x1 < x0 ? 1.0 : std::min({inner / bw, inner / bh, category == kit::Background ? 1.0 : 5.0});
    const auto zoomed = [&](bool child) {
        cairo_surface_t* s = canvas(size, size);
        cairo_t* cr = cairo_create(s);
        // Takes effect from the last call to the first: the centre of the box moves to the origin,
        // is scaled there, then goes to the middle of the tile.
        cairo_translate(cr, size / 2.0, size / 2.0);
        cairo_scale(cr, k, k);
        cairo_translate(cr, -(x0 + bw / 2), -(y0 + bh / 2));
        if (category == kit::Background) {
            int w, h;
            backgroundSize(item, w, h);
            // In renderItem the canvas edge cuts the background off; here the canvas is the tile,
            // so the clip has to do it.
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_clip(cr);
            drawBackground(cr, item, w, h);
        } else {
            drawItem(cr, character, category, item, child);
        }
        cairo_destroy(cr);
        return s;
    };
    // Thumbnails show the item as it is first worn: untinted, since putting an item on starts it
    // white and the colour picker is where it gets its colour.
    cairo_surface_t* layer = zoomed(false);
    // The pattern backgrounds are white on near-white; at thumbnail size they would all read as
    // blank tiles, so they are shown a shade deeper (still uncoloured).
    if (category == kit::Background && item.colourable) deepen(layer, 0.78);
    if (item.hasChild) {
        cairo_surface_t* second = zoomed(true);
        cairo_t* cr = cairo_create(layer);
        cairo_set_source_surface(cr, second, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(second);
    }
    cairo_surface_t* out = canvas(size, size);
    cairo_t* cr = cairo_create(out);
    tile(cr, size, tileColour(category));
    const double m = size * 0.04, r = size * 0.18;
    // With size 100 the border covers 3 to 5 and this clip starts at 6, so the art does not paint
    // over the border.
    roundRectPath(cr, m + 2, m + 2, size - 2 * m - 4, size - 2 * m - 4, r);
    cairo_clip(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(layer);
    return out;
}

// Leaves the surface with the caller and sets `error` on the paths that return false.
bool writeSurface(cairo_surface_t* surface, const std::filesystem::path& file, std::string& error) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* d = cairo_image_surface_get_data(surface);
    tb::Image image(w, h);
    if (image.empty()) {
        error = file.string() + ": bad size";
        return false;
    }
    std::uint8_t* out = image.data();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x, out += 4) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            const auto un = [&](int shift) -> std::uint8_t {
                // A fully transparent pixel has no colour to recover, and the early return avoids
                // dividing by its zero alpha.
                if (!a) return 0;
                // Divides the alpha out, rounding to nearest: 64 stored at alpha 128 gives (64 *
                // 255 + 64) / 128 = 128. The min holds the result at 255 should a colour exceed
                // its alpha.
                return static_cast<std::uint8_t>(
                    std::min<uint32_t>(255, (((p >> shift) & 255) * 255 + a / 2) / a));
            };
            out[0] = un(16), out[1] = un(8), out[2] = un(0), out[3] = static_cast<std::uint8_t>(a);
        }
    }
    const auto bytes = tb::encodePng(image, 6);
    if (bytes.empty()) {
        error = file.string() + ": PNG encoding failed";
        return false;
    }
    std::error_code ec;
    // The error code is not looked at: if the folder is missing, the stream fails to open and the
    // check after the write reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        error = file.string() + ": cannot write";
        return false;
    }
    return true;
}

// These jobs set post and leave draw empty, so post is handed a null surface, ignores it and
// returns one of its own.
std::vector<Job> itemJobs(int character, int category) {
    std::vector<Job> jobs;
    for (const kit::Item& item : kit::items(character, category)) {
        const int opt = item.option;
        Job main;
        main.path = kit::artFile(character, category, opt, kit::Layer::Main);
        // The captures are copies because the job runs later, possibly on another thread, when the
        // loop variables are gone.
        main.post = [character, category, item](cairo_surface_t*) {
            return renderItem(character, category, item, false);
        };
        jobs.push_back(main);
        if (item.hasChild) {
            Job child;
            child.path = kit::artFile(character, category, opt, kit::Layer::Child);
            child.post = [character, category, item](cairo_surface_t*) {
                return renderItem(character, category, item, true);
            };
            jobs.push_back(child);
        }
        // The worn layers again at twice the size, for large windows.
        for (bool layer : {false, true}) {
            if (layer && !item.hasChild) continue;
            Job sharp;
            sharp.path = kit::doubleFile(
                kit::artFile(character, category, opt, layer ? kit::Layer::Child : kit::Layer::Main));
            // An empty path means there is no double-size picture for this layer.
            if (sharp.path.empty()) continue;
            sharp.post = [character, category, item, layer](cairo_surface_t*) {
                return renderItem(character, category, item, layer, 2);
            };
            jobs.push_back(sharp);
        }
        Job thumb;
        thumb.path = kit::artFile(character, category, opt, kit::Layer::Thumb);
        thumb.post = [character, category, item](cairo_surface_t*) {
            return renderThumb(character, category, item, kThumbSize);
        };
        jobs.push_back(thumb);
    }
    return jobs;
}

std::vector<Job> allJobs() {
    std::vector<Job> jobs;
    for (int character : {kit::kFemale, kit::kMale}) {
        Job base;
        base.path = kit::baseFile(character);
        base.post = [character](cairo_surface_t*) { return renderBase(character); };
        jobs.push_back(base);
        Job sharpBase;
        sharpBase.path = kit::doubleFile(kit::baseFile(character));
        sharpBase.post = [character](cairo_surface_t*) { return renderBase(character, 2); };
        jobs.push_back(sharpBase);
        for (int c = 0; c < kit::kCategoryCount; ++c) {
            // The backgrounds are shared and land in one folder.
            if (c == kit::Background && character != kit::kFemale) continue;
            auto more = itemJobs(character, c);
            jobs.insert(jobs.end(), more.begin(), more.end());
        }
    }
    auto ui = interfaceJobs();
    jobs.insert(jobs.end(), ui.begin(), ui.end());
    return jobs;
}

std::vector<Job> iconJobs() {
    std::vector<Job> jobs;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        Job j;
        // Size 16 gives hicolor/16x16/apps/tailorbird.png. These jobs use draw, so runJobs makes
        // the canvas from width and height.
        j.path = "hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/tailorbird.png";
        j.width = j.height = size;
        j.draw = [size](cairo_t* cr) { drawAppIcon(cr, size); };
        jobs.push_back(j);
    }
    return jobs;
}

bool writeSvgIcon(const std::filesystem::path& iconsDir, std::string& error) {
    const auto file = iconsDir / "hicolor/scalable/apps/tailorbird.svg";
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Drawn at the largest raster size so stroke widths and the tile match the PNGs.
    constexpr double kSize = 512;
    cairo_surface_t* s = cairo_svg_surface_create(file.c_str(), kSize, kSize);
    cairo_svg_surface_set_document_unit(s, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(s);
    drawAppIcon(cr, kSize);
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so the status is read after it. A failed creation
    // shows up there too, since cairo then returns a surface in an error state.
    cairo_surface_finish(s);
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) error = file.string() + ": cannot write";
    return ok;
}

// Returns when all jobs have been tried; one that fails adds its message and does not stop the
// others.
int runJobs(std::vector<Job> jobs, const std::filesystem::path& assetsDir, int threads,
            std::vector<std::string>& errors) {
    std::atomic<size_t> next{0};
    std::atomic<int> written{0};
    std::mutex errorLock;
    const auto work = [&] {
        // fetch_add gives an index to one worker alone, so the list needs no lock. A worker stops
        // at its first index past the end.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            const Job& job = jobs[i];
            cairo_surface_t* s = nullptr;
            if (job.draw) {
                s = canvas(job.width, job.height);
                cairo_t* cr = cairo_create(s);
                job.draw(cr);
                cairo_destroy(cr);
            }
            if (job.post) {
                cairo_surface_t* p = job.post(s);
                // post may return the surface it was given or a new one. The old one is released
                // when it was replaced, so a single surface is left to destroy below.
                if (p != s && s) cairo_surface_destroy(s);
                s = p;
            }
            std::string error;
            int x0, y0, x1, y1;
            // A job with neither draw nor post also ends up here, with a null surface.
            if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                error = job.path + ": drawing failed";
            } else if (!opaqueBox(s, x0, y0, x1, y1)) {
                error = job.path + ": drew nothing";
            } else if (writeSurface(s, assetsDir / job.path, error)) {
                ++written;
            }
            if (s) cairo_surface_destroy(s);
            if (!error.empty()) {
                // Workers finish in varying order, so the messages need not follow the order of
                // the jobs.
                std::lock_guard<std::mutex> lock(errorLock);
                errors.push_back(error);
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works too: 4 threads start 3 here, and zero or a negative number leaves
    // the caller on its own.
    for (int t = 1; t < std::max(1, threads); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return written.load();
}

}  // namespace art

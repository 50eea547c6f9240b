/*
 * Draws PNG contact sheets with cairo from art files and catalogue data. A source description,
 * either built from the catalogue or supplied by the caller, lists shelves, default outfits and
 * interface sprites. The sheet functions turn these into grids, with one shared loader that reads
 * each picture once and counts unreadable ones. Character cells go through a common dressing
 * routine, which stacks tinted layers around the base body. A separate step works on finished
 * sheets, pairing those of equal name from two folders and writing a stacked picture where the
 * pixels differ. The font caches are released last, once drawing is over.
 */
#include "lookbook/Lookbook.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "kit/UiArt.h"
#include "platform/core/Log.h"

namespace lookbook {

// The catalogue and the kit are this folder's vocabulary.
using namespace kit;
namespace {

namespace fs = std::filesystem;

// Ties a cairo reference to a unique_ptr, so early returns and continues release the surface too.
// Cairo reports a failed load as an error surface rather than null, and that must be destroyed in
// the same way.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Channels run from 0 to 1. The default white is the neutral value for multiplying, so Rgb{} means
// "leave the picture as drawn" throughout.
struct Rgb {
    double r = 1, g = 1, b = 1;
};

// "RRRGGGBBB..." to a colour; anything that is not nine digits leaves white.
Rgb parseCode(const std::string& code) {
    // Characters after the ninth are ignored, so a longer code still gives a colour from its first
    // three triples.
    if (code.size() < 9) return {};
    int v[3];
    for (int i = 0; i < 3; ++i) {
        v[i] = 0;
        for (int k = 0; k < 3; ++k) {
            const char ch = code[static_cast<size_t>(i * 3 + k)];
            if (ch < '0' || ch > '9') return {};
            v[i] = v[i] * 10 + (ch - '0');
        }
    }
    // Triples above 255 are clamped before scaling: "300128000" gives 1.0, about 0.50 and 0.
    return {std::min(v[0], 255) / 255.0, std::min(v[1], 255) / 255.0, std::min(v[2], 255) / 255.0};
}

// Sample colours the sheets tint colourable items with, main layer and first child.
std::pair<Rgb, Rgb> sampleTints(int category) {
    // White in either place leaves that layer untouched. Eyes therefore carry their colour in the
    // second value, and hair repeats one tone in both.
    switch (category) {
        case kit::Bottoms:
            return {{0.50, 0.65, 0.91}, {1, 1, 1}};
        case kit::Tops:
            return {{0.96, 0.60, 0.72}, {1, 1, 1}};
        case kit::Shoes:
            return {{0.91, 0.42, 0.42}, {1, 1, 1}};
        case kit::Hair:
            return {{0.79, 0.54, 0.29}, {0.79, 0.54, 0.29}};
        case kit::Eyes:
            return {{1, 1, 1}, {0.31, 0.64, 0.88}};
        case kit::Glasses:
            return {{0.56, 0.42, 0.85}, {0.62, 0.85, 0.94}};
        case kit::Scarf:
            return {{0.95, 0.70, 0.36}, {1, 1, 1}};
        case kit::Wings:
            return {{0.73, 0.89, 0.96}, {1, 1, 1}};
        case kit::Accessories:
            return {{0.96, 0.78, 0.30}, {1, 1, 1}};
        case kit::Gloves:
            return {{0.88, 0.50, 0.75}, {1, 1, 1}};
        case kit::Background:
            return {{0.62, 0.85, 0.78}, {1, 1, 1}};
        default:
            return {{1, 1, 1}, {1, 1, 1}};
    }
}

// Owns the decoded pictures for its whole lifetime. Callers get borrowed pointers that they must
// not destroy or use after the loader is gone.
class Loader {
  public:
    explicit Loader(fs::path root) : root_(std::move(root)) {}
    // Cached; null (logged once) when the file is missing or not a PNG.
    cairo_surface_t* get(const std::string& rel) {
        // An empty path counts as "no picture" and not as a missing file, so it is neither logged
        // nor counted.
        if (rel.empty()) return nullptr;
        auto it = cache_.find(rel);
        // This also answers for files that failed before: their entry holds null, so a second
        // request neither reads the disk nor raises the counter again.
        if (it != cache_.end()) return it->second.get();
        Surface s(cairo_image_surface_create_from_png((root_ / rel).string().c_str()));
        if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
            tb::Log::errorf("Lookbook: cannot read {}", (root_ / rel).string());
            ++missing;
            s.reset();
        }
        // The raw pointer has to be taken before the move, which leaves `s` empty. It stays valid
        // because the map entry now owns the same surface.
        cairo_surface_t* raw = s.get();
        cache_.emplace(rel, std::move(s));
        return raw;
    }
    // Counts distinct unreadable paths, not failed requests.
    int missing = 0;

  private:
    fs::path root_;
    std::map<std::string, Surface> cache_;
};

// Paints `s` multiplied by a colour, as the runtime's tint does.
void paintTinted(cairo_t* cr, cairo_surface_t* s, const Rgb& tint) {
    // A null picture is simply skipped, so callers can pass the loader's result straight in and
    // the remaining layers are still drawn.
    if (!s) return;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_save(cr);
    // The tint is worked out in a group of its own. Multiplying directly on the sheet would also
    // darken the cell and the layers already painted below.
    cairo_push_group(cr);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    // A white tint would change nothing, so the two extra passes are left out. Otherwise a channel
    // of 0.8 under a tint of 0.5 becomes 0.4.
    if (tint.r < 1 || tint.g < 1 || tint.b < 1) {
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(cr, tint.r, tint.g, tint.b);
        // The rectangle also puts the plain tint colour on the transparent parts of the sprite,
        // which is why the mask step has to follow.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
        // Keep the item's own outline: mask the multiplied colour back to its alpha.
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
    }
    // Popping the group brings back the state from before the push, including the default
    // operator, so the next paint lays the result normally over the sheet.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The position is the left end of the baseline, so the letters rise above `y`. Callers place it
// near the lower edge of the space they reserve.
void label(cairo_t* cr, const std::string& text, double x, double y, double size, double r = 0.2,
           double g = 0.15, double b = 0.25) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Draws from the current origin, so the caller first translates to the cell's corner. The cross
// keeps 8 units away from the edges.
void missingCell(cairo_t* cr, double w, double h) {
    cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, 8, 8);
    cairo_line_to(cr, w - 8, h - 8);
    cairo_move_to(cr, w - 8, 8);
    cairo_line_to(cr, 8, h - 8);
    cairo_stroke(cr);
}

// The part of the 400 x 640 character canvas a sheet shows for a category.
struct View {
    // The rectangle is in canvas units, and the scale turns it into sheet pixels: the face view of
    // 280 x 220 at 0.8 gives a cell of 224 x 176.
    double x, y, w, h, scale;
};
View viewFor(int category) {
    switch (category) {
        case kit::Eyes:
        case kit::Eyebrows:
        case kit::Mouth:
        case kit::Nose:
        case kit::Glasses:
            return {60, 60, 280, 220, 0.8};  // the face
        case kit::Hair:
        case kit::Accessories:
            return {0, 0, 400, 440, 0.5};
        // Backgrounds have a 1280 x 720 canvas of their own, which at 0.2 makes a cell of 256 x
        // 144.
        case kit::Background:
            return {0, 0, 1280, 720, 0.2};
        default:
            return {0, 0, 400, 640, 0.42};
    }
}

// One item to draw with the tints for its two layers. The item is borrowed, so the shelf it comes
// from must outlive this.
struct Wearing {
    int category;
    const Item* item;
    Rgb main, child;
};

// The base body and the worn items, back to front.
void dress(cairo_t* cr, Loader& art, int character, const std::vector<Wearing>& worn, const Rgb& body) {
    // The base is painted at the first layer that needs it below, and the flag keeps later layers
    // from painting it again over the clothes.
    bool baseDone = false;
    auto base = [&] {
        if (!baseDone) paintTinted(cr, art.get(kit::baseFile(character)), body);
        baseDone = true;
    };
    // The layer order decides the stacking, not the order of `worn`. Two entries of the same
    // category are painted in list order, the later one on top.
    for (int category : kit::layerOrder()) {
        // The base lies just in front of the wings and behind every other layer.
        if (category != kit::Background && category != kit::Wings) base();
        for (const auto& w : worn) {
            if (w.category != category) continue;
            const int opt = w.item->option;
            paintTinted(cr, art.get(kit::artFile(character, category, opt, Layer::Main)), w.main);
            // The second layer is requested just for items that have one; asking for it otherwise
            // could count a file that was never meant to exist as missing.
            if (w.item->hasChild)
                paintTinted(cr, art.get(kit::artFile(character, category, opt, Layer::Child)), w.child);
        }
    }
    // Covers an order that holds nothing but background and wings: the character still appears. In
    // other cases the flag makes this call do nothing.
    base();
}

// One shelf as a grid of cells, each the item worn on the character with its option number.
fs::path shelfSheet(const fs::path& dir, Loader& art, const LookbookShelf& shelf) {
    const View v = viewFor(shelf.category);
    const double cw = v.w * v.scale, chh = v.h * v.scale;
    const double pad = 10, labelH = 26, header = 54;
    const int n = static_cast<int>(shelf.items.size());
    // As many columns as fit in about 1800 pixels, but no more than there are items. A default
    // cell is 168 wide, so 1800 / 178 gives 10. The lower bound of 1 keeps the row count from
    // dividing by zero on an empty shelf.
    const int cols = std::max(1, std::min(n, static_cast<int>(std::floor(1800 / (cw + pad)))));
    // Rounds up so a partly filled last row gets its space: 23 items in 10 columns give 32 / 10 =
    // 3 rows.
    const int rows = (n + cols - 1) / cols;
    const int W = static_cast<int>(pad + cols * (cw + pad));
    const int H = static_cast<int>(header + rows * (chh + labelH + pad) + pad);
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.97);
    cairo_paint(cr);
    const std::string title = std::string(kit::characterFolder(shelf.character)) + " / " +
                              std::string(kit::categoryName(shelf.category)) + " (" + std::to_string(n) +
                              ")   C colour  2 child  L lock  R reward";
    label(cr, title, pad, 36, 24);
    const auto tints = sampleTints(shelf.category);
    const Rgb body = parseCode(std::string(kit::kDefaultBodyColour));
    for (int i = 0; i < n; ++i) {
        const Item& item = shelf.items[static_cast<size_t>(i)];
        const double x = pad + (i % cols) * (cw + pad), y = header + (i / cols) * (chh + labelH + pad);
        cairo_save(cr);
        cairo_rectangle(cr, x, y, cw, chh);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The path is kept after filling because the clip on the next line uses the same
        // rectangle. The clip stops art outside the view from running into neighbouring cells.
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        // Cairo applies the last transform first: a canvas point is shifted by the view's corner,
        // then scaled, then moved to the cell. In the face view (60, 60) lands on the cell's
        // corner and (340, 280) on its opposite one.
        cairo_translate(cr, x, y);
        cairo_scale(cr, v.scale, v.scale);
        cairo_translate(cr, -v.x, -v.y);
        const int before = art.missing;
        // Backgrounds are shown alone, without the character in front.
        if (shelf.category == kit::Background) {
            paintTinted(cr, art.get(kit::artFile(shelf.character, kit::Background, item.option, Layer::Main)),
                        item.colourable ? tints.first : Rgb{});
        } else {
            // Tint the layers the editor tints: lenses only on glasses that have them, both tones
            // of the female hair, the male second tone not at all.
            const bool lensesOnly = shelf.category == kit::Glasses && item.hasChild;
            const bool tintChild = shelf.category == kit::Eyes || lensesOnly ||
                                   (shelf.category == kit::Hair && shelf.character == kit::kFemale);
            // Colourable glasses with lenses get a white main tint, so the frame keeps its drawn
            // colour while the lenses take the second sample. Without lenses the frame takes the
            // first.
            const Wearing w{shelf.category, &item, item.colourable && !lensesOnly ? tints.first : Rgb{},
                            tintChild ? tints.second : Rgb{}};
            dress(cr, art, shelf.character, {w}, body);
        }
        // Drops the clip and the scaling; the cross and the labels below use plain sheet pixels,
        // and the labels lie outside the clipped cell.
        cairo_restore(cr);
        if (art.missing != before) {
            cairo_save(cr);
            cairo_translate(cr, x, y);
            missingCell(cr, cw, chh);
            cairo_restore(cr);
        }
        // Builds the short marks explained in the sheet's title. A colourable item with a second
        // layer, lock index 3 and reward 1 reads " C 2 L3 R1"; a negative reward means none.
        std::string flags;
        if (item.colourable) flags += " C";
        if (item.hasChild) flags += " 2";
        if (item.locked()) flags += " L" + std::to_string(item.lockIndex);
        if (item.reward >= 0) flags += " R" + std::to_string(item.reward);
        label(cr, std::to_string(item.option), x + 2, y + chh + 20, 18);
        label(cr, flags, x + 34, y + chh + 19, 13, 0.45, 0.35, 0.55);
    }
    cairo_destroy(cr);
    const fs::path file = dir / (std::string(kit::characterFolder(shelf.character)) + "_" +
                                 std::string(kit::categorySlug(shelf.category)) + ".png");
    cairo_surface_write_to_png(sheet.get(), file.string().c_str());
    // The path is returned whether or not the write worked; writeLookbook later drops paths that
    // have no file.
    return file;
}

// Turns outfit steps into drawable items by looking up category and option on this character's
// shelves. The result points into `shelves`, which must stay alive and unchanged while it is used.
std::vector<Wearing> wearingFor(int character, const std::vector<kit::DefaultStep>& steps,
                                const std::vector<LookbookShelf>& shelves) {
    std::vector<Wearing> out;
    for (const auto& step : steps) {
        const Item* item = nullptr;
        for (const auto& shelf : shelves)
            if (shelf.character == character && shelf.category == step.category)
                for (const auto& it : shelf.items)
                    if (it.option == step.option) item = &it;
        // A step whose option is on none of the character's shelves is left out, and the rest of
        // the outfit is still drawn.
        if (!item) continue;
        // A colour goes where the editor puts it: on the iris for eyes, else on the item.
        Wearing w{step.category, item, {}, {}};
        // Two-tone hair takes the colour on both layers; its art makes the tones differ.
        if (!step.colour.empty()) {
            // Steps without a colour never get here and keep white on both layers, so their art
            // appears as drawn.
            const Rgb c = parseCode(step.colour);
            if (step.category == kit::Eyes) {
                w.child = c;
            } else if (step.category == kit::Glasses && item->hasChild) {
                w.child = c;
            } else {
                w.main = c;
                if (step.category == kit::Hair && character == kit::kFemale) w.child = c;
            }
        }
        out.push_back(w);
    }
    return out;
}

fs::path defaultsSheet(const fs::path& dir, Loader& art, const LookbookSource& src) {
    // The full canvas at 0.9 is 360 x 576 per character. With three gaps of 24 the sheet is 792
    // wide, and the extra 90 in height hold the title and the lower margin.
    const double scale = 0.9, cw = 400 * scale, chh = 640 * scale, pad = 24;
    const int W = static_cast<int>(pad * 3 + cw * 2), H = static_cast<int>(chh + 90);
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.97);
    cairo_paint(cr);
    label(cr, "default outfits", pad, 40, 26);
    const Rgb body = parseCode(std::string(kit::kDefaultBodyColour));
    int col = 0;
    for (int character : {kit::kFemale, kit::kMale}) {
        const auto& steps = character == kit::kFemale ? src.femaleDefault : src.maleDefault;
        // The column advances as it is read, placing the panels at x = 24 and x = 408.
        const double x = pad + col++ * (cw + pad), y = 64;
        cairo_save(cr);
        cairo_rectangle(cr, x, y, cw, chh);
        cairo_set_source_rgb(cr, 0.93, 0.96, 1.0);
        cairo_fill_preserve(cr);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        dress(cr, art, character, wearingFor(character, steps, src.shelves), body);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const fs::path file = dir / "defaults.png";
    cairo_surface_write_to_png(sheet.get(), file.string().c_str());
    return file;
}

fs::path interfaceSheet(const fs::path& dir, Loader& art, const std::vector<std::string>& files) {
    // Each sprite is shown at most 240 pixels on its longer side, on a checkerboard so white
    // and translucent sprites stay visible.
    const double cell = 240, pad = 12, labelH = 22;
    // The column count is fixed, so the sheet keeps its width however few sprites there are; just
    // the rows grow.
    const int cols = 7;
    const int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
    const int W = static_cast<int>(pad + cols * (cell + pad));
    const int H = static_cast<int>(60 + rows * (cell + labelH + pad));
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.97);
    cairo_paint(cr);
    label(cr, "interface sprites", pad, 38, 26);
    for (size_t i = 0; i < files.size(); ++i) {
        const double x = pad + (i % cols) * (cell + pad), y = 60 + (i / cols) * (cell + labelH + pad);
        cairo_save(cr);
        cairo_rectangle(cr, x, y, cell, cell);
        cairo_clip(cr);
        // 12 squares of 20 pixels fill the 240-pixel cell exactly, so these numbers and `cell`
        // have to change together.
        for (int cy = 0; cy < 12; ++cy)
            for (int cx = 0; cx < 12; ++cx) {
                const double g = (cx + cy) % 2 ? 0.82 : 0.9;
                cairo_set_source_rgb(cr, g, g, g);
                cairo_rectangle(cr, x + cx * 20, y + cy * 20, 20, 20);
                cairo_fill(cr);
            }
        cairo_surface_t* s = art.get(files[i]);
        if (s) {
            const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            // Shrinks large sprites but never enlarges small ones. A 480 x 120 sprite gets 0.5 and
            // is drawn 240 x 60 with 90 pixels free above and below; a 100 x 100 one keeps its
            // size.
            const double k = std::min(1.0, cell / std::max(w, h));
            cairo_translate(cr, x + (cell - w * k) / 2, y + (cell - h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
        } else {
            cairo_translate(cr, x, y);
            missingCell(cr, cell, cell);
        }
        cairo_restore(cr);
        std::string name = files[i];
        // The common folder prefix is cut from the label to save width; names from other folders
        // keep their full path.
        if (name.rfind("ui/", 0) == 0) name = name.substr(3);
        label(cr, name, x, y + cell + 17, 13);
    }
    cairo_destroy(cr);
    const fs::path file = dir / "interface.png";
    cairo_surface_write_to_png(sheet.get(), file.string().c_str());
    return file;
}

}  // namespace

// Collects everything in a fixed order, women's shelves first, which is also the order of the
// sheets and of the sprite cells. The shelves hold their own item lists, so the result can be
// passed on or altered freely.
LookbookSource catalogueLookbook() {
    LookbookSource src;
    for (int character : {kit::kFemale, kit::kMale})
        for (int c = 0; c < kit::kCategoryCount; ++c) {
            if (c == kit::Background && character == kit::kMale) continue;  // shared: one sheet
            // Categories without items for this character get no shelf and hence no sheet.
            if (kit::items(character, c).empty()) continue;
            src.shelves.push_back({character, c, kit::items(character, c)});
        }
    src.femaleDefault = kit::defaultOutfit(kit::kFemale);
    src.maleDefault = kit::defaultOutfit(kit::kMale);
    for (auto name : kit::kUiSprites) src.interfaceFiles.push_back(kit::uiFile(name));
    for (int c = 0; c < kit::kCategoryCount; ++c) src.interfaceFiles.push_back(kit::categoryIconFile(c));
    for (bool phone : {true, false})
        for (int i = 0; i < static_cast<int>(kit::kProfileSprites.size()); ++i)
            src.interfaceFiles.push_back(kit::profileFile(phone, i));
    for (int character : {kit::kFemale, kit::kMale})
        for (int r = 0; r < kit::kRewardButtons; ++r)
            src.interfaceFiles.push_back(kit::rewardPictureFile(character, r));
    return src;
}

LookbookResult writeLookbook(const fs::path& dir, const fs::path& assetsDir, const LookbookSource& source) {
    LookbookResult result;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        tb::Log::errorf("Lookbook: cannot make folder {}", dir.string());
        // On this path the result has no sheets, which is how the caller can tell the failure; the
        // missing count stays 0.
        return result;
    }
    // One loader serves all sheets, so art used on several of them, such as the base body, is
    // decoded once and the missing count covers the whole run.
    Loader art(assetsDir);
    for (const auto& shelf : source.shelves) {
        if (shelf.items.empty()) continue;
        result.sheets.push_back(shelfSheet(dir, art, shelf));
    }
    if (!source.femaleDefault.empty() || !source.maleDefault.empty())
        result.sheets.push_back(defaultsSheet(dir, art, source));
    if (!source.interfaceFiles.empty())
        result.sheets.push_back(interfaceSheet(dir, art, source.interfaceFiles));
    result.missing = art.missing;
    // Keep only what really landed on disk (a full disk fails silently inside cairo).
    std::erase_if(result.sheets, [](const fs::path& p) { return !fs::exists(p); });
    tb::Log::infof("Lookbook: {} sheets in {}, {} missing pictures", result.sheets.size(), dir.string(),
                   result.missing);
    return result;
}

LookbookResult writeLookbook(const fs::path& dir, const fs::path& assetsDir) {
    return writeLookbook(dir, assetsDir, catalogueLookbook());
}

std::vector<std::string> writeBeforeAfter(const fs::path& dir, const fs::path& beforeDir,
                                          const fs::path& afterDir) {
    std::vector<std::string> names;
    std::error_code ec;
    // Looks at the top level of `afterDir` alone, so output folders nested inside it are not
    // picked up. Errors end the loop through `ec` instead of throwing, and an unreadable folder
    // gives no names.
    for (auto it = fs::directory_iterator(afterDir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".png" &&
            fs::is_regular_file(beforeDir / it->path().filename()))
            names.push_back(it->path().filename().string());
    // Directory iteration has no defined order; sorting makes the returned list the same on each
    // run.
    std::sort(names.begin(), names.end());
    fs::create_directories(dir, ec);
    std::vector<std::string> compared;
    for (const auto& name : names) {
        const Surface before(cairo_image_surface_create_from_png((beforeDir / name).c_str()));
        const Surface after(cairo_image_surface_create_from_png((afterDir / name).c_str()));
        if (cairo_surface_status(before.get()) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_status(after.get()) != CAIRO_STATUS_SUCCESS) {
            tb::Log::errorf("Lookbook: cannot read sheet {} on both sides", name);
            continue;
        }
        const int bw = cairo_image_surface_get_width(before.get()),
                  bh = cairo_image_surface_get_height(before.get());
        const int aw = cairo_image_surface_get_width(after.get()),
                  ah = cairo_image_surface_get_height(after.get());
        // Sizes are compared first because the row comparison below reads both pictures with the
        // width and height of the earlier one.
        bool same = bw == aw && bh == ah;
        // Compares row by row, four bytes per pixel, and stops at the first difference. Each
        // picture steps by its own stride, so padding at the end of a row plays no part.
        for (int y = 0; same && y < bh; ++y)
            same = std::equal(
                cairo_image_surface_get_data(before.get()) + y * cairo_image_surface_get_stride(before.get()),
                cairo_image_surface_get_data(before.get()) +
                    y * cairo_image_surface_get_stride(before.get()) + bw * 4,
                cairo_image_surface_get_data(after.get()) + y * cairo_image_surface_get_stride(after.get()));
        if (same) continue;
        const double band = 36;
        // Wide enough for the larger picture and tall enough for both plus a label band above
        // each. With heights of 500 and 520 the total is 1092, and the later sheet starts at 572.
        const int w = std::max(bw, aw), h = static_cast<int>(bh + ah + 2 * band);
        const Surface out(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
        cairo_t* cr = cairo_create(out.get());
        cairo_set_source_rgb(cr, 0.97, 0.95, 0.98);
        cairo_paint(cr);
        label(cr, "before", 12, band - 10, 22);
        cairo_set_source_surface(cr, before.get(), 0, band);
        cairo_paint(cr);
        label(cr, "after", 12, band + bh + band - 10, 22);
        cairo_set_source_surface(cr, after.get(), 0, band + bh + band);
        cairo_paint(cr);
        cairo_destroy(cr);
        // A picture that could not be written is logged and left out of the returned names.
        if (cairo_surface_write_to_png(out.get(), (dir / name).c_str()) != CAIRO_STATUS_SUCCESS) {
            tb::Log::errorf("Lookbook: cannot write {}", (dir / name).string());
            continue;
        }
        compared.push_back(name);
    }
    return compared;
}

void releaseFontCaches() {
    // Cairo lets go first, since its cached fonts can still refer to fontconfig objects that
    // FcFini tears down. Surfaces and contexts must already be destroyed by then.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace lookbook

// The drawing library of the art generator, on single pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Generate.h"
#include "platform/render/Png.h"

namespace fs = std::filesystem;

TEST(Artgen, WrittenPngsCarryStraightAlpha) {
    // cairo keeps premultiplied pixels; the file must not: a half-covered red pixel reads
    // back as full red at half alpha, or every tinted edge would come out dark.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 2);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
    cairo_rectangle(cr, 0, 0, 2, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    const fs::path file = fs::temp_directory_path() / "tb-artgen-alpha" / "a.png";
    std::string error;
    ASSERT_TRUE(art::writeSurface(s, file, error)) << error;
    cairo_surface_destroy(s);
    const auto image = tb::loadPng(file);
    ASSERT_TRUE(image.has_value());
    const auto p = image->pixel(0, 0);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_NEAR(p.a, 128, 1);
    EXPECT_EQ(image->pixel(3, 1).a, 0);
    fs::remove_all(file.parent_path());
}

TEST(Artgen, AJobThatDrawsNothingFailsTheRun) {
    // An item whose words the drawing code does not know would silently come out blank.
    std::vector<art::Job> jobs(2);
    jobs[0].path = "blank.png";
    jobs[0].width = jobs[0].height = 8;
    jobs[0].draw = [](cairo_t*) {};
    jobs[1].path = "dot.png";
    jobs[1].width = jobs[1].height = 8;
    jobs[1].draw = [](cairo_t* cr) {
        cairo_rectangle(cr, 2, 2, 3, 3);
        cairo_fill(cr);
    };
    const fs::path dir = fs::temp_directory_path() / "tb-artgen-jobs";
    fs::remove_all(dir);
    std::vector<std::string> errors;
    EXPECT_EQ(art::runJobs(jobs, dir, 2, errors), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("blank.png: drew nothing"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "dot.png"));
    EXPECT_FALSE(fs::exists(dir / "blank.png"));
    fs::remove_all(dir);
}

TEST(Artgen, AFailedWriteIsReported) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    const fs::path blocker = fs::temp_directory_path() / "tb-artgen-blocker";
    fs::remove_all(blocker);
    { std::ofstream(blocker) << "x"; }
    std::string error;
    EXPECT_FALSE(art::writeSurface(s, blocker / "x.png", error));
    EXPECT_NE(error.find("x.png"), std::string::npos);
    cairo_surface_destroy(s);
    fs::remove(blocker);
}

namespace {

// Opaque pixels whose channels spread widely: a colour, not a white or grey with a tinge.
int stronglyColouredPixels(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    int n = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(d + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            if ((p >> 24) != 255) continue;
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (std::max({r, g, b}) - std::min({r, g, b}) > 60) ++n;
        }
    }
    return n;
}

}  // namespace

TEST(Artgen, ThumbnailsOfColourableItemsShowThemAsFirstWorn) {
    // Putting an item on starts it untinted; a thumbnail previewing a colour the item does not
    // have would promise a pink top and deliver a white one.
    int checked = 0;
    for (int character : {kit::kFemale, kit::kMale})
        for (int c = 0; c < kit::kCategoryCount; ++c) {
            const auto& list = kit::items(character, c);
            for (const kit::Item& item : list) {
                if (!item.colourable) continue;
                cairo_surface_t* main = art::renderItem(character, c, item, false);
                cairo_surface_t* child = item.hasChild ? art::renderItem(character, c, item, true) : nullptr;
                const bool plainArt =
                    stronglyColouredPixels(main) == 0 && (!child || stronglyColouredPixels(child) == 0);
                cairo_surface_destroy(main);
                if (child) cairo_surface_destroy(child);
                if (!plainArt) continue;
                cairo_surface_t* thumb = art::renderThumb(character, c, item, 160);
                EXPECT_EQ(stronglyColouredPixels(thumb), 0)
                    << kit::arrayName(character, c) << " " << item.option;
                cairo_surface_destroy(thumb);
                ++checked;
                break;  // the first plain colourable item of each category
            }
        }
    EXPECT_GT(checked, 10);
}

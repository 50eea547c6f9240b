// The drawing library of the art generator, on single pictures.
#include <gtest/gtest.h>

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

// Saved pictures cut to the sizes shown, and the small copies kept beside them.
#include <gtest/gtest.h>

#include <filesystem>

#include "gallery/GalleryPictures.h"
#include "gallery/SavedRecord.h"
#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"
#include "platform/store/DataFolder.h"
#include "platform/store/TempFolder.h"

namespace fs = std::filesystem;
using gallery::GalleryPictures;

namespace {

// A 40 x 20 picture: left half red, right half blue.
tb::Image halves(std::uint8_t blue = 255) {
    tb::Image im(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            im.setPixel(x, y, x < 20 ? tb::Rgba8{255, 0, 0, 255} : tb::Rgba8{0, 0, blue, 255});
    return im;
}

struct PictureFolder {
    tb::test::TempFolder dir;
    std::string picture = (dir.path() / "TailorbirdGirl1?Anna").string();
    void write(const tb::Image& im) { ASSERT_TRUE(tb::files::writeAll(picture, tb::encodePng(im, 1))); }
};

TEST(GalleryPictures, DownscaleAveragesEachBox) {
    const tb::Image small = GalleryPictures::downscale(halves(), 4, 2);
    EXPECT_EQ(small.pixel(0, 0), (tb::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(small.pixel(3, 1), (tb::Rgba8{0, 0, 255, 255}));
    // Boxes of 8 texels: the middle one straddles the seam, half of each.
    const tb::Image five = GalleryPictures::downscale(halves(), 5, 1);
    EXPECT_EQ(five.pixel(2, 0), (tb::Rgba8{128, 0, 128, 255}));
    EXPECT_EQ(five.pixel(1, 0), (tb::Rgba8{255, 0, 0, 255}));
}

TEST(GalleryPictures, CutToEachSizeWithTheAspectKeptAndKeptOnDisk) {
    PictureFolder f;
    f.write(halves());
    tb::Runtime rt;
    GalleryPictures pictures(rt);
    pictures.addSize(10, 10);
    auto slot = pictures.picture(f.picture, 10, 10);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->rect(), (tb::IntRect{0, 0, 10, 10}));  // the box's shape, cut from 40 x 20
    EXPECT_EQ(slot->texture()->width(), 10);               // no workers here: cut at once
    auto page = pictures.picture(f.picture, 100, 100);     // never enlarged
    EXPECT_EQ(page->rect(), (tb::IntRect{0, 0, 20, 20}));
    EXPECT_EQ(pictures.picture(f.picture, 10, 10), slot);

    // The copies: beside the picture, never taken for a record or a shared picture.
    const auto copies = GalleryPictures::smallCopiesOf(f.picture);
    ASSERT_EQ(copies.size(), 2u);
    tb::DataFolder folder = *tb::DataFolder::open(f.dir.path());
    EXPECT_TRUE(folder.list("*.png").empty());
    for (const auto& c : copies) EXPECT_FALSE(gallery::parsePath(c.string(), "Tailorbird")) << c;
}

TEST(GalleryPictures, ALaterRunReadsTheCopiesAndAChangedPictureIsCutAgain) {
    PictureFolder f;
    f.write(halves());
    {
        tb::Runtime rt;
        GalleryPictures pictures(rt);
        pictures.picture(f.picture, 10, 10);
    }
    ASSERT_EQ(GalleryPictures::smallCopiesOf(f.picture).size(), 1u);
    // The same file, its bytes spoiled but its size and time kept: only the copy can show it.
    const auto time = fs::last_write_time(f.picture);
    {
        auto bytes = *tb::files::readAll(f.picture);
        for (std::size_t i = 40; i < bytes.size(); ++i) bytes[i] ^= 0x5A;
        ASSERT_TRUE(tb::files::writeAll(f.picture, bytes));
        fs::last_write_time(f.picture, time);
    }
    {
        tb::LogCapture log;
        tb::Runtime rt;
        GalleryPictures pictures(rt);
        auto s = pictures.picture(f.picture, 10, 10);
        EXPECT_EQ(s->texture()->width(), 10);
        EXPECT_EQ(log.errorCount(), 0);
    }
    // Saved again (a new picture): cut from the new picture, the old copy gone.
    f.write(halves(100));
    fs::last_write_time(f.picture, time + std::chrono::seconds(5));
    {
        tb::Runtime rt;
        GalleryPictures pictures(rt);
        auto s = pictures.picture(f.picture, 10, 10);
        EXPECT_EQ(s->texture()->getPixel32(9, 0), (tb::Rgba8{0, 0, 100, 255}));
    }
    EXPECT_EQ(GalleryPictures::smallCopiesOf(f.picture).size(), 1u);
    GalleryPictures::removeSmallCopies(f.picture);
    EXPECT_TRUE(GalleryPictures::smallCopiesOf(f.picture).empty());
}

TEST(GalleryPictures, AnUnreadablePictureIsLoggedAndBlank) {
    PictureFolder f;
    ASSERT_TRUE(tb::files::writeAll(f.picture, std::string_view("not a picture")));
    tb::Runtime rt;
    GalleryPictures pictures(rt);
    EXPECT_FALSE(pictures.picture(f.picture, 10, 10));  // the caller falls back to a blank one
    // A good header over a broken body: the size is known, the texels never come.
    auto bytes = tb::encodePng(halves(), 1);
    bytes.resize(60);
    ASSERT_TRUE(tb::files::writeAll(f.picture, bytes));
    tb::LogCapture log;
    GalleryPictures again(rt);
    auto s = again.picture(f.picture, 10, 10);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture()->width(), 0);
    EXPECT_TRUE(log.containsError("cannot be read; shown blank"));
    EXPECT_TRUE(GalleryPictures::smallCopiesOf(f.picture).empty());
}

}  // namespace

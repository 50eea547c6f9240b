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

// A 200 x 100 picture: a soft gradient backdrop with a dark figure standing at `x`, 20 wide and
// from y = 10 to 90, and a small mark in the corner.
tb::Image stage(int x, std::uint8_t shade = 40) {
    tb::Image im(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int i = 0; i < 200; ++i) {
            const auto g = static_cast<std::uint8_t>(230 + y / 5);
            im.setPixel(i, y, {g, static_cast<std::uint8_t>(g - 10), 250, 255});
        }
    for (int y = 10; y < 90; ++y)
        for (int i = x; i < x + 20; ++i) im.setPixel(i, y, {shade, shade, 90, 255});
    for (int y = 92; y < 96; ++y)
        for (int i = 186; i < 196; ++i) im.setPixel(i, y, {20, 20, 20, 255});
    return im;
}

TEST(GalleryPictures, TheCharacterIsFoundAndNothingElse) {
    const auto found = GalleryPictures::characterBounds(stage(120));
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (tb::IntRect{120, 10, 20, 80}));  // not the mark in the corner
    EXPECT_FALSE(GalleryPictures::characterBounds(tb::Image(200, 100, {200, 220, 240, 255})));
    EXPECT_FALSE(GalleryPictures::characterBounds(halves()));  // edge to edge: a background
    // A busy background stands out everywhere: no character to crop to.
    tb::Image busy = stage(120);
    for (int y = 0; y < 100; ++y)
        for (int i = 20; i < 180; ++i)
            if ((i / 7 + y / 7) % 2) busy.setPixel(i, y, {0, 160, 0, 255});
    EXPECT_FALSE(GalleryPictures::characterBounds(busy));
    // A window frame at the side of the backdrop stands out in more rows than the figure does.
    tb::Image framed = stage(90);
    for (int y = 0; y < 100; ++y)
        for (int i = 8; i < 30; ++i)
            if (i < 12 || i > 25 || y % 30 < 4) framed.setPixel(i, y, {230, 120, 160, 255});
    const auto inFrame = GalleryPictures::characterBounds(framed);
    ASSERT_TRUE(inFrame);
    EXPECT_EQ(*inFrame, (tb::IntRect{90, 10, 20, 80}));
    // Head and shoulders in a square slot, the whole figure on a wide page.
    const tb::IntRect head = GalleryPictures::cropFor(200, 100, found, 10, 10);
    EXPECT_EQ(head.w, head.h);
    EXPECT_NEAR(head.x + head.w / 2.0, 130, 1);
    EXPECT_LE(head.y, 10);
    EXPECT_LT(head.y + head.h, 60);
    // A tall picture on a wide page: the figure cannot fit, so its head stays in view.
    const tb::IntRect tall = GalleryPictures::cropFor(100, 400, tb::IntRect{40, 50, 20, 300}, 16, 9);
    EXPECT_LE(tall.y, 50);
    EXPECT_GT(tall.y + tall.h, 80);
    const tb::IntRect figure = GalleryPictures::cropFor(200, 100, found, 16, 9);
    EXPECT_LE(figure.y, 10);
    EXPECT_GE(figure.y + figure.h, 90);
    EXPECT_LE(figure.x, 120);
    EXPECT_GE(figure.x + figure.w, 140);
}

TEST(GalleryPictures, TheCropIsCutOnceKeptWithTheCopiesAndCutAgainWhenThePictureChanges) {
    PictureFolder f;
    f.write(stage(120));
    // A copy of the same size left by a version that shrank the whole screen: never used.
    const auto time = fs::last_write_time(f.picture);
    {
        tb::Runtime rt;
        GalleryPictures pictures(rt);
        auto slot = pictures.picture(f.picture, 20, 20);
        ASSERT_EQ(slot->texture()->width(), 20);
        // The middle of the slot is the figure, not the backdrop.
        EXPECT_EQ(slot->texture()->getPixel32(10, 15), (tb::Rgba8{40, 40, 90, 255}));
    }
    auto copies = GalleryPictures::smallCopiesOf(f.picture);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0].filename().string().ends_with("c.small")) << copies[0];
    // A later run takes the kept copy: the picture's bytes spoiled, its size and time kept.
    {
        auto bytes = *tb::files::readAll(f.picture);
        for (std::size_t i = 40; i < bytes.size(); ++i) bytes[i] ^= 0x5A;
        ASSERT_TRUE(tb::files::writeAll(f.picture, bytes));
        fs::last_write_time(f.picture, time);
        tb::LogCapture log;
        tb::Runtime rt;
        GalleryPictures pictures(rt);
        auto slot = pictures.picture(f.picture, 20, 20);
        EXPECT_EQ(slot->texture()->getPixel32(10, 15), (tb::Rgba8{40, 40, 90, 255}));
        EXPECT_EQ(log.errorCount(), 0);
    }
    // Saved again with the figure elsewhere: the crop follows it and the old copy goes.
    f.write(stage(30, 70));
    fs::last_write_time(f.picture, time + std::chrono::seconds(5));
    {
        tb::Runtime rt;
        GalleryPictures pictures(rt);
        auto slot = pictures.picture(f.picture, 20, 20);
        EXPECT_EQ(slot->texture()->getPixel32(10, 15), (tb::Rgba8{70, 70, 90, 255}));
    }
    copies = GalleryPictures::smallCopiesOf(f.picture);
    ASSERT_EQ(copies.size(), 1u);
    // A copy named as before the crop (no mark after the version) is cut again, not shown.
    const std::string name = copies[0].filename().string();
    const fs::path old = copies[0].parent_path() / (name.substr(0, name.size() - 7) + ".small");
    fs::rename(copies[0], old);
    ASSERT_TRUE(tb::files::writeAll(old, tb::encodePng(tb::Image(20, 20, {0, 255, 0, 255}), 1)));
    {
        tb::Runtime rt;
        GalleryPictures pictures(rt);
        auto slot = pictures.picture(f.picture, 20, 20);
        EXPECT_EQ(slot->texture()->getPixel32(10, 15), (tb::Rgba8{70, 70, 90, 255}));
    }
    EXPECT_EQ(GalleryPictures::smallCopiesOf(f.picture).size(), 1u);  // the stale one went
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

/*
 * Pins down how an image stores its texels and what it refuses. Coordinates outside the image are
 * ignored on writing and give a default pixel on reading, while bad sizes yield an empty image and
 * an error line.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Image.h"

using tb::Image;
using tb::Rgba8;

TEST(Image, PixelsAreRowMajorRgbaAndBoundsAreSafe) {
    Image image(3, 2, Rgba8{1, 2, 3, 4});
    EXPECT_EQ(image.width(), 3);
    EXPECT_EQ(image.height(), 2);
    ASSERT_EQ(image.pixels().size(), 24u);
    image.setPixel(2, 1, {10, 20, 30, 0});
    EXPECT_EQ(image.pixel(2, 1), (Rgba8{10, 20, 30, 0}));
    EXPECT_EQ(image.pixels()[(1 * 3 + 2) * 4 + 1], 20);  // row 1, column 2, green
    EXPECT_EQ(image.pixel(0, 0), (Rgba8{1, 2, 3, 4}));

    image.setPixel(3, 0, {9, 9, 9, 9});
    image.setPixel(-1, 0, {9, 9, 9, 9});
    EXPECT_EQ(image.pixel(3, 0), Rgba8{});
    EXPECT_EQ(image.pixel(0, -1), Rgba8{});
    EXPECT_EQ(Image(3, 2, Rgba8{1, 2, 3, 4}).pixels().size(), image.pixels().size());
}

TEST(Image, RefusesBadSizesWithALogLine) {
    tb::LogCapture cap;
    EXPECT_TRUE(Image(0, 5).empty());
    EXPECT_TRUE(Image(-3, 5).empty());
    // One past the longest side fails on the side alone; the next case has legal sides but too
    // large a product.
    EXPECT_TRUE(Image(Image::kMaxSide + 1, 1).empty());
    EXPECT_TRUE(Image(Image::kMaxSide, Image::kMaxSide).empty());  // too many pixels
    EXPECT_EQ(cap.errorCount(), 4);

    // 2 x 2 pixels need exactly 16 bytes.
    EXPECT_FALSE(Image::fromRgba(2, 2, std::vector<std::uint8_t>(15)));
    const auto ok = Image::fromRgba(2, 2, std::vector<std::uint8_t>(16, 7));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->pixel(1, 1), (Rgba8{7, 7, 7, 7}));
}

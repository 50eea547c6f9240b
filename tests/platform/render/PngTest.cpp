/*
 * Tests encoding and decoding PNG data in memory, from plain round trips to damaged input. Good
 * files come from the encoder under test or, for colour types it is not asked to produce, straight
 * from libpng. Bad files are made by cutting or patching good ones at known offsets, which rely on
 * the fixed start of a PNG: 8 signature bytes, then a header chunk of 25. A failed decode returns
 * no image and logs a reason, and several tests check that reason to be sure the intended check
 * refused the file.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/render/PngTestUtil.h"

using tb::Image;
using tb::Rgba8;

namespace {

TEST(Png, RoundTripKeepsEveryPixelAtEveryLevel) {
    const Image image = tbtest::patternImage(37, 23);  // odd sizes catch stride slips
    // Level 0 stores the data uncompressed and 9 is the strongest compression zlib offers.
    for (int level : {0, 1, 6, 9}) {
        SCOPED_TRACE(level);
        const auto bytes = tb::encodePng(image, level);
        ASSERT_FALSE(bytes.empty());
        const auto back = tb::decodePng(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, image);
    }
}

TEST(Png, EncodeRefusesEmptyAndClampsLevel) {
    tb::LogCapture cap;
    EXPECT_TRUE(tb::encodePng(Image{}).empty());
    EXPECT_TRUE(cap.containsError("PNG encode failed"));

    const Image image = tbtest::patternImage(4, 4);
    // An out-of-range level is reported but does not stop the encoding, unlike an empty image.
    const auto bytes = tb::encodePng(image, 42);
    EXPECT_TRUE(cap.containsError("compression level 42 is out of range"));
    const auto back = tb::decodePng(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, image);
}

// Files from elsewhere (grey, RGB, palette with transparency) come out as RGBA8.
TEST(Png, DecodesOtherColourTypesToRgba) {
    const std::uint8_t grey[] = {0, 128, 255, 7};
    const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    // Entry 0 is fully transparent but has a colour; the expected pixels keep 10, 20, 30, so
    // decoding must not clear or premultiply it.
    const std::uint8_t palette[] = {10, 20, 30, 0, 200, 100, 50, 255};  // RGBA entries
    const std::uint8_t indices[] = {0, 1, 1, 0};

    struct Case {
        png_uint_32 format;
        const void* pixels;
        const void* colormap;
        int colormapEntries;
        Rgba8 expected[4];
    };
    const Case cases[] = {
        {PNG_FORMAT_GRAY,
         grey,
         nullptr,
         0,
         {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}, {7, 7, 7, 255}}},
        {PNG_FORMAT_RGB,
         rgb,
         nullptr,
         0,
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 255}}},
        {PNG_FORMAT_RGBA_COLORMAP,
         indices,
         palette,
         2,
         {{10, 20, 30, 0}, {200, 100, 50, 255}, {200, 100, 50, 255}, {10, 20, 30, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = 2;
        img.height = 2;
        img.format = c.format;
        img.colormap_entries = static_cast<png_uint_32>(c.colormapEntries);
        png_alloc_size_t size = 0;
        // This first call writes nothing and only reports how many bytes the file needs. The row
        // stride of 0 means tightly packed rows.
        ASSERT_TRUE(png_image_write_get_memory_size(img, size, 0, c.pixels, 0, c.colormap));
        std::vector<std::uint8_t> file(size);
        ASSERT_TRUE(png_image_write_to_memory(&img, file.data(), &size, 0, c.pixels, 0, c.colormap));
        // The second call stores the number of bytes actually written in size.
        file.resize(size);
        const auto decoded = tb::decodePng(file);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->width(), 2);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(decoded->pixel(i % 2, i / 2), c.expected[i]) << i;
    }
}

TEST(Png, EveryTruncationFailsCleanly) {
    const auto bytes = tb::encodePng(tbtest::patternImage(9, 7));
    // Signature, header, an empty data chunk and the end chunk take 8 + 25 + 12 + 12 = 57 bytes,
    // so more than 60 means there is compressed data to cut through as well.
    ASSERT_GT(bytes.size(), 60u);
    tb::LogCapture cap;
    // Starts with no bytes at all and ends one byte short, where only the last byte of the end
    // chunk's CRC is missing.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(tb::decodePng(std::span(bytes.data(), n))) << "length " << n;
    }
    // Each cut must log exactly one error, the empty input included.
    EXPECT_EQ(cap.errorCount(), static_cast<int>(bytes.size()));
}

TEST(Png, EveryFlippedBitFailsCleanly) {
    const auto good = tb::encodePng(tbtest::patternImage(9, 7));
    tb::LogCapture cap;
    int accepted = 0;
    // A flip in the signature breaks a fixed value, one in a chunk's type, data or CRC breaks the
    // CRC match, and one in a length moves the place where the CRC is looked for.
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            auto bad = good;
            bad[i] ^= static_cast<std::uint8_t>(1u << bit);
            if (tb::decodePng(bad)) {
                ++accepted;
                ADD_FAILURE() << "accepted a flip at byte " << i << " bit " << bit;
            }
        }
    }
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(cap.containsError("PNG decode failed"));
}

TEST(Png, GarbageAndHostileHeadersFailCleanly) {
    tb::LogCapture cap;
    EXPECT_FALSE(tb::decodePng({}));
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    EXPECT_FALSE(tb::decodePng(text));
    EXPECT_TRUE(cap.containsError("not a PNG file"));

    // A valid header claiming 100000 x 100000 pixels with nothing behind it.
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = 1;
    img.height = 1;
    img.format = PNG_FORMAT_RGBA;
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    std::vector<std::uint8_t> file(1024);
    png_alloc_size_t size = file.size();
    ASSERT_TRUE(png_image_write_to_memory(&img, file.data(), &size, 0, pixel, 0, nullptr));
    file.resize(size);
    // IHDR data starts at 16: patch width and height, then fix the CRC so only the size is bad.
    for (int k = 0; k < 2; ++k) {
        const std::uint32_t v = 100000;
        // PNG integers are big-endian: 100000 is 0x000186A0, stored as 00 01 86 A0 at 16 for the
        // width and again at 20 for the height.
        for (int j = 0; j < 4; ++j) file[16 + k * 4 + j] = static_cast<std::uint8_t>(v >> (24 - 8 * j));
    }
    // The CRC covers the 4 type bytes at 12 and the 13 data bytes after them, but not the length.
    // That makes 17 bytes, ending at 29, where the CRC itself is stored.
    const uLong crc = crc32(crc32(0, nullptr, 0), file.data() + 12, 17);
    for (int j = 0; j < 4; ++j) file[29 + j] = static_cast<std::uint8_t>(crc >> (24 - 8 * j));
    EXPECT_FALSE(tb::decodePng(file));
}

TEST(Png, SizeIsReadFromTheHeaderAndLimitsRefuseBeforeDecoding) {
    const auto bytes = tb::encodePng(tbtest::patternImage(10, 4));
    const auto size = tb::pngSize(bytes);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 10u);
    EXPECT_EQ(size->height, 4u);
    // The height occupies bytes 20 to 23, so the first 20 bytes end just before it.
    EXPECT_FALSE(tb::pngSize(std::span(bytes).first(20)));
    EXPECT_FALSE(tb::pngSize(std::vector<std::uint8_t>(32, 0)));

    struct Case {
        tb::PngLimits limits;
        bool decoded;
    };
    // The picture has 10 x 4 = 40 pixels. Both limits are inclusive, so {10, 40} passes, while 9
    // is too short for the side and 39 too few pixels. {4, 1000} fits the height but not the
    // width, so the longer side counts.
    const Case cases[] = {{{10, 40}, true}, {{9, 40}, false}, {{10, 39}, false}, {{4, 1000}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limits.maxSide << " " << c.limits.maxPixels);
        tb::LogCapture cap;
        EXPECT_EQ(tb::decodePng(bytes, c.limits).has_value(), c.decoded);
        // The refusal must be logged when the limits fail and must be absent when they hold.
        EXPECT_EQ(cap.containsError("PNG decode refused: 10 x 4"), !c.decoded);
    }
}

TEST(Png, LoadReadsFilesAndReportsMissingOnes) {
    char dirTemplate[] = "/tmp/tb_png_load_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::filesystem::path dir = dirTemplate;
    const Image image = tbtest::patternImage(5, 3);
    const auto bytes = tb::encodePng(image);
    {
        std::ofstream out(dir / "a.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const auto loaded = tb::loadPng(dir / "a.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, image);

    tb::LogCapture cap;
    EXPECT_FALSE(tb::loadPng(dir / "missing.png"));
    EXPECT_TRUE(cap.containsError("missing.png"));
    std::filesystem::remove_all(dir);
}

// Text chunks go in with the pixels and come back out; rewriting a file's chunks replaces a text
// of the same keyword, keeps the pixels, and refuses a stream whose CRC does not match.
TEST(Png, TextChunksAreWrittenReadAndReplaced) {
    const tb::Image image(3, 2, {10, 20, 30, 255});
    // The first text holds a non-ASCII letter, so the UTF-8 bytes have to survive the trip.
    const std::vector<tb::PngText> texts = {{"tailorbird-recipe", "{\"a\":\"\u00e9\"}"}, {"note", "two"}};
    const auto bytes = tb::encodePng(image, 1, texts);
    std::vector<tb::PngText> read;
    auto back = tb::decodePng(bytes, tb::PngLimits{}, &read);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), image.pixels());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].keyword, "tailorbird-recipe");
    EXPECT_EQ(read[0].text, texts[0].text);

    const std::vector<tb::PngText> changed = {{"tailorbird-recipe", "new"}};
    const auto rewritten = tb::withPngTexts(bytes, changed);
    // Emptied so that the count below belongs to this decode alone.
    read.clear();
    back = tb::decodePng(rewritten, tb::PngLimits{}, &read);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), image.pixels());
    ASSERT_EQ(read.size(), 2u);
    // The replaced text keeps its place before the note, which was not in the list of changes and
    // is carried over.
    EXPECT_EQ(read[0].text, "new");
    EXPECT_EQ(read[1].keyword, "note");
    // Rewriting with the same texts again changes nothing; bytes after the end are left behind.
    EXPECT_EQ(tb::withPngTexts(rewritten, changed), rewritten);
    auto trailing = bytes;
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
    EXPECT_EQ(tb::withPngTexts(trailing, changed), rewritten);

    auto damaged = bytes;
    // The second chunk starts at 33 with a 4-byte length, so byte 40 is the last letter of its
    // type, which the CRC covers.
    damaged[40] ^= 1;
    EXPECT_TRUE(tb::withPngTexts(damaged, changed).empty());
    // Cutting 4 bytes removes the end chunk's CRC.
    EXPECT_TRUE(tb::withPngTexts(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 4), changed).empty());
    EXPECT_TRUE(tb::encodePng(image, 1, std::vector<tb::PngText>{{"", "no keyword"}}).empty());
}

// A few bytes claiming a text chunk of 1.4 GB cost libpng that much before it found the file
// short; the stated lengths are checked against the file first.
TEST(Png, AChunkLongerThanTheFileIsRefusedBeforeLibpngReadsIt) {
    auto bytes = tb::encodePng(tb::Image(2, 2, {1, 2, 3, 255}), 1, std::vector<tb::PngText>{{"k", "v"}});
    // The header chunk's 25 bytes are 4 for the length, 4 for the type, 13 of data and 4 for the
    // CRC.
    const std::size_t text = 8 + 25;  // the chunk after the signature and the header
    ASSERT_EQ(std::string(bytes.begin() + text + 4, bytes.begin() + text + 8), "iTXt");
    // This is the top byte of a big-endian length, giving at least 0x57000000. That is still below
    // the format's limit of 2^31 - 1, so only a comparison with the file size can refuse it early.
    bytes[text] = 0x57;  // 1.46e9 bytes
    tb::LogCapture cap;
    EXPECT_FALSE(tb::decodePng(bytes));
    // The message tells this refusal apart from a decode that failed later for lack of data.
    EXPECT_TRUE(cap.contains("longer than the file"));
}

}  // namespace

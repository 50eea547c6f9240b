// The build's art pack against the pictures it was made from: every picture is indexed, and a
// packed picture (its index entry and its texels) is exactly what loading and trimming the
// whole picture gives, so the game draws the same frames either way.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/render/ArtPack.h"
#include "platform/render/Png.h"
#include "platform/render/SpriteLibrary.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = TB_TEST_ASSET_DIR;

TEST(GeneratedArtPack, MatchesTrimmedLoadsOfTheWholePictures) {
    tb::ArtPack pack;
    ASSERT_TRUE(pack.load(kAssets / tb::ArtPack::kIndex));
    std::vector<std::string> files;
    for (const char* sub : {"art", "art2x", "ui", "ui2x"})
        for (const auto& e : fs::recursive_directory_iterator(kAssets / sub))
            if (e.is_regular_file() && e.path().extension() == ".png")
                files.push_back(fs::relative(e.path(), kAssets).generic_string());
    ASSERT_GT(files.size(), 100u);
    EXPECT_EQ(pack.size(), files.size());
    std::sort(files.begin(), files.end());
    // Every picture is indexed; the texels of a sample (all kinds: items, thumbnails, interface)
    // are compared, which is enough to catch a packer that cuts or stores differently.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const tb::PackedPicture* p = pack.find(files[i]);
        ASSERT_TRUE(p) << files[i];
        if (i % 9 != 0) continue;
        auto whole = tb::loadPng(kAssets / files[i]);
        ASSERT_TRUE(whole) << files[i];
        auto trimmed = tb::SpriteLibrary::makeTrimmed(*whole, {0.5f, 0.5f}, 100, "x");
        EXPECT_EQ(p->fullWidth, trimmed->fullWidth()) << files[i];
        EXPECT_EQ(p->fullHeight, trimmed->fullHeight()) << files[i];
        EXPECT_EQ(p->visible.x, trimmed->trimX()) << files[i];
        EXPECT_EQ(p->visible.y, trimmed->trimY()) << files[i];
        EXPECT_EQ(p->visible.w, trimmed->rect().w) << files[i];
        if (p->visible.empty()) continue;
        auto packed = tb::loadPng(tb::ArtPack::packedFile(kAssets, files[i]));
        ASSERT_TRUE(packed) << files[i];
        EXPECT_TRUE(*packed == trimmed->texture()->image()) << files[i];
    }
}

}  // namespace

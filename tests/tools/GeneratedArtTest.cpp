// The build's art generator against the catalogue: reads the listing of the generated
// assets folder (not the pixels), so a renamed item or a forgotten layer shows up here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kit/Catalogue.h"
#include "kit/UiArt.h"

using namespace kit;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = TB_TEST_ASSET_DIR;

std::set<std::string> pngsUnder(const fs::path& root, const std::string& sub) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / sub, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".png")
            out.insert(fs::relative(it->path(), root).generic_string());
    return out;
}

// Width and height from a PNG's header; 0 x 0 when the file is not there.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
    const auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

}  // namespace

TEST(GeneratedArt, EveryWornPictureHasATwiceSizeTwinAndNothingElseIsThere) {
    std::set<std::string> expected;
    const auto twin = [&](const std::string& file) {
        const std::string big = doubleFile(file);
        ASSERT_FALSE(big.empty()) << file;
        expected.insert(big);
        const auto [w, h] = pngSize(kAssets / file);
        const auto [bw, bh] = pngSize(kAssets / big);
        EXPECT_EQ(bw, 2 * w) << big;
        EXPECT_EQ(bh, 2 * h) << big;
    };
    for (int character : {kFemale, kMale}) {
        twin(baseFile(character));
        for (int c = 0; c < kCategoryCount; ++c) {
            if (c == Background) continue;  // the backdrops fill the screen at one size
            for (const Item& item : items(character, c)) {
                twin(artFile(character, c, item.option, Layer::Main));
                if (item.hasChild) twin(artFile(character, c, item.option, Layer::Child));
            }
        }
    }
    for (const auto& path : pngsUnder(kAssets, "art2x"))
        EXPECT_TRUE(expected.count(path)) << "stray " << path;
}

TEST(GeneratedArt, EveryCatalogueItemHasItsLayersAndNothingElse) {
    std::set<std::string> expected;
    for (int character : {kFemale, kMale}) {
        expected.insert(baseFile(character));
        for (int c = 0; c < kCategoryCount; ++c)
            for (const Item& item : items(character, c)) {
                expected.insert(artFile(character, c, item.option, Layer::Main));
                expected.insert(artFile(character, c, item.option, Layer::Thumb));
                if (item.hasChild) expected.insert(artFile(character, c, item.option, Layer::Child));
            }
    }
    const auto found = pngsUnder(kAssets, "art");
    ASSERT_FALSE(found.empty()) << "no art generated under " << kAssets;
    for (const auto& path : expected) EXPECT_TRUE(found.count(path)) << "missing " << path;
    // A child layer the item does not have, or an item that left the catalogue, would be
    // a picture no scene ever shows.
    for (const auto& path : found) EXPECT_TRUE(expected.count(path)) << "stray " << path;
}

TEST(GeneratedArt, InterfaceSpritesAndBothDisplayProfilesExist) {
    const auto found = pngsUnder(kAssets, "ui");
    for (auto name : kUiSprites) EXPECT_TRUE(found.count(uiFile(name))) << name;
    for (int c = 0; c < kCategoryCount; ++c) EXPECT_TRUE(found.count(categoryIconFile(c))) << categoryName(c);
    for (int character : {kFemale, kMale})
        for (int r = 0; r < kRewardButtons; ++r)
            EXPECT_TRUE(found.count(rewardPictureFile(character, r))) << character << " reward " << r;
    // The two profile folders hold the same names, so renderers pair up index for index.
    for (bool phone : {true, false}) {
        const auto folder = pngsUnder(kAssets, profileFolder(phone));
        EXPECT_EQ(folder.size(), kProfileSprites.size()) << profileFolder(phone);
        for (int i = 0; i < static_cast<int>(kProfileSprites.size()); ++i)
            EXPECT_TRUE(folder.count(profileFile(phone, i))) << profileFile(phone, i);
    }
}

TEST(GeneratedArt, InterfacePicturesHaveTwiceSizeTwinsWhereTheyHaveEdges) {
    const auto twins = pngsUnder(kAssets, "ui2x");
    const auto ones = pngsUnder(kAssets, "ui");
    // The icons, panels and bars a large window shows, each drawn again at twice the size.
    std::vector<std::string> needed;
    for (auto name : {ui::kHome, ui::kPanel, ui::kButton, ui::kBar, ui::kPickerPanel, ui::kNotice, ui::kLogo})
        needed.push_back(uiFile(name));
    for (int c = 0; c < kCategoryCount; ++c) needed.push_back(categoryIconFile(c));
    for (const auto& file : needed) EXPECT_TRUE(twins.count(sharpUiFile(file))) << "no twin for " << file;
    for (const auto& big : twins) {
        const std::string file = "ui/" + big.substr(5);
        ASSERT_TRUE(ones.count(file)) << "stray " << big;
        const auto [w, h] = pngSize(kAssets / file);
        const auto [bw, bh] = pngSize(kAssets / big);
        EXPECT_EQ(bw, 2 * w) << big;
        EXPECT_EQ(bh, 2 * h) << big;
    }
}

TEST(GeneratedArt, NoTwoItemsOfACategoryShareTheirPicture) {
    // Byte-identical files mean one drawing came out twice (a style word the generator
    // ignores); items of one category must differ in shape, cut or pattern.
    for (int character : {kFemale, kMale})
        for (int c = 0; c < kCategoryCount; ++c) {
            std::map<std::string, int> seen;
            for (const Item& item : items(character, c)) {
                std::ifstream f(kAssets / artFile(character, c, item.option, Layer::Main), std::ios::binary);
                std::stringstream bytes;
                bytes << f.rdbuf();
                auto [it, fresh] = seen.emplace(bytes.str(), item.option);
                EXPECT_TRUE(fresh) << arrayName(character, c) << " " << item.option << " looks like "
                                   << it->second;
            }
        }
}

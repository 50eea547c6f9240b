/*
 * Checks that interface sprite names are unique, that the path helpers build the expected file
 * names, and that the profile sprites are listed in sorted order.
 */
#include "kit/UiArt.h"

#include <gtest/gtest.h>

#include <set>

using namespace kit;

TEST(UiArt, NamesAreUniqueAndPathsFollowTheLayout) {
    std::set<std::string_view> names(kUiSprites.begin(), kUiSprites.end());
    EXPECT_EQ(names.size(), kUiSprites.size());

    struct Case {
        std::string got, want;
    };
    // Indices just outside a list, such as -1 or the count itself, and an unknown character give
    // an empty path instead of a made-up one.
    const Case cases[] = {
        {uiFile(ui::kHome), "ui/home.png"},
        {categoryIconFile(Hair), "ui/category/hair.png"},
        {categoryIconFile(FullLength), "ui/category/fulllength.png"},
        {categoryIconFile(-1), ""},
        {categoryIconFile(kCategoryCount), ""},
        {profileFolder(true), "ui/iPhone"},
        {profileFolder(false), "ui/iPad"},
        {profileFile(false, 1), "ui/iPad/01_editor.png"},
        {profileFile(true, -1), ""},
        {profileFile(true, static_cast<int>(kProfileSprites.size())), ""},
        {rewardPictureFile(kMale, 9), "ui/reward/male_9.png"},
        {rewardPictureFile(kFemale, kRewardButtons), ""},
        {rewardPictureFile(3, 0), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// The comparison is strict, so a repeated name fails as well as a misplaced one.
TEST(UiArt, ProfileSpritesListInPairingOrder) {
    // The loader pairs renderers with the sprites in listing order, which sorts by name.
    for (size_t i = 1; i < kProfileSprites.size(); ++i) EXPECT_LT(kProfileSprites[i - 1], kProfileSprites[i]);
}

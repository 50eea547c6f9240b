/*
 * Checks the item tables of both characters against the option ranges the editor works with, the
 * numbering of locks and rewards, the art paths and the JSON export. Groups are collected as whole
 * sets through a predicate and compared with an inclusive range, so a missing option fails just as
 * an extra one does. Some bounds are fixed numbers and others are counted back from the end of a
 * list, so adding an item moves some groups and not others. The tests only read the tables and
 * depend on no order among themselves.
 */
#include "kit/Catalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <set>

using namespace kit;

namespace {

// The options of a list that satisfy a predicate, to compare groups as whole sets.
std::set<int> optionsWhere(int character, int category, const std::function<bool(const Item&)>& f) {
    std::set<int> out;
    for (const auto& item : items(character, category))
        if (f(item)) out.insert(item.option);
    return out;
}

std::set<int> range(int from, int to) {  // inclusive
    // Stays empty when `to` is below `from`, so the range of an empty list, 0 to -1, equals a
    // group without options.
    std::set<int> out;
    for (int i = from; i <= to; ++i) out.insert(i);
    return out;
}

bool colourable(const Item& i) {
    return i.colourable;
}
bool hasChild(const Item& i) {
    return i.hasChild;
}

}  // namespace

TEST(Catalogue, ArrayLengthsMeetTheRules) {
    struct Rule {
        int character, category, atLeast;
    };
    // These are minimums, and a list may appear twice: male tops have to meet both 2 and 24, so
    // the larger number decides.
    const Rule rules[] = {
        {kFemale, Tops, 48},
        {kFemale, Bottoms, 30},
        {kFemale, Hair, 48},
        {kFemale, Eyes, 63},
        {kFemale, Glasses, 29},
        {kFemale, Eyebrows, 4},
        {kFemale, Mouth, 19},
        {kFemale, Nose, 15},
        {kMale, Bottoms, 4},
        {kMale, Tops, 2},
        {kMale, Hair, 27},
        {kMale, Shoes, 5},
        {kMale, Eyes, 4},
        {kMale, Eyebrows, 10},
        {kMale, Mouth, 4},
        {kMale, Nose, 2},
        // the categories without a fixed rule still need a real choice
        {kFemale, Body, 8},
        {kFemale, Scarf, 8},
        {kFemale, Wings, 8},
        {kFemale, Accessories, 8},
        {kFemale, Gloves, 6},
        {kFemale, Stickers, 8},
        {kFemale, FullLength, 12},
        {kMale, Body, 8},
        {kMale, Scarf, 6},
        {kMale, Wings, 6},
        {kMale, Accessories, 6},
        {kMale, Glasses, 6},
        {kMale, Tops, 24},
        {kMale, Bottoms, 12},
    };
    for (const auto& r : rules)
        EXPECT_GE(itemCount(r.character, r.category), r.atLeast) << arrayName(r.character, r.category);
    // These counts are exact because other ranges hang on them. The 22 backgrounds are 10
    // colourable ones (0 to 9), 6 for tablets (10 to 15) and 6 for phones (16 to 21).
    EXPECT_EQ(itemCount(kFemale, Shoes), 36);
    EXPECT_EQ(itemCount(kFemale, Background), 22);
    EXPECT_EQ(itemCount(kMale, Background), 22);
    EXPECT_EQ(itemCount(kMale, Stickers), 0);
    EXPECT_EQ(itemCount(kMale, FullLength), 0);
    // An unknown character or category counts as an empty list rather than an error.
    EXPECT_EQ(itemCount(3, Tops), 0);
    EXPECT_EQ(itemCount(kFemale, 17), 0);
}

TEST(Catalogue, FemaleGroupsMatchTheEditorRanges) {
    const int tops = itemCount(kFemale, Tops);
    // The uncoloured tops sit in a fixed block, so a top added inside or before it would shift the
    // block and fail here. `rfind(text, 0)` looks at position 0 alone, so a result of 0 means the
    // name starts with that text.
    EXPECT_EQ(optionsWhere(kFemale, Tops, [](const Item& i) { return !i.colourable; }), range(38, 47));
    for (int o = 38; o <= 47; ++o) EXPECT_EQ(findItem(kFemale, Tops, o)->name.rfind("longtop", 0), 0u) << o;
    EXPECT_EQ(optionsWhere(kFemale, Tops, hasChild), std::set<int>{});
    EXPECT_GE(tops, 48);

    EXPECT_EQ(optionsWhere(kFemale, Bottoms, colourable), range(0, 26));

    const int shoes = itemCount(kFemale, Shoes);
    EXPECT_EQ(optionsWhere(kFemale, Shoes, colourable), range(0, shoes - 4));
    // Holds only while there are 36 shoes: the fixed start 33 and the start counted from the end,
    // 36 - 3, must be the same option.
    EXPECT_EQ(range(33, shoes - 1), range(shoes - 3, shoes - 1));  // body colour = last three
    for (int o = 33; o < shoes; ++o)
        EXPECT_EQ(findItem(kFemale, Shoes, o)->name.rfind("barefoot", 0), 0u) << o;

    const int hair = itemCount(kFemale, Hair);
    EXPECT_EQ(optionsWhere(kFemale, Hair, hasChild), range(25, 42));
    // The upper end is inclusive, so `hair - 6` leaves the last five uncoloured: with 48 hairs,
    // options 0 to 42 take a colour and 43 to 47 do not.
    EXPECT_EQ(optionsWhere(kFemale, Hair, colourable), range(0, hair - 6));

    const int eyes = itemCount(kFemale, Eyes);
    // The last ten eyes are left out of both groups. With 63 eyes the groups end at 63 - 11 = 52,
    // the option checked by number below.
    EXPECT_EQ(optionsWhere(kFemale, Eyes, colourable), range(0, eyes - 11));
    EXPECT_EQ(optionsWhere(kFemale, Eyes, hasChild), range(0, eyes - 11));
    EXPECT_TRUE(findItem(kFemale, Eyes, 52)->colourable);

    const int glasses = itemCount(kFemale, Glasses);
    EXPECT_EQ(optionsWhere(kFemale, Glasses, hasChild), range(20, glasses - 1));

    EXPECT_NE(findItem(kFemale, Scarf, 3)->name.find("hood"), std::string::npos);

    EXPECT_EQ(optionsWhere(kFemale, Background, colourable), range(0, 9));
    // Option 10 is paired with 16 and option 15 with 21. The prefixes are asserted first because
    // the cuts at 10 and 9 characters are exactly their lengths, leaving just the pattern name to
    // compare.
    for (int o = 10; o <= 15; ++o) {
        const std::string tablet = findItem(kFemale, Background, o)->name;
        const std::string phone = findItem(kFemale, Background, o + 6)->name;
        ASSERT_EQ(tablet.rfind("bg-tablet-", 0), 0u);
        ASSERT_EQ(phone.rfind("bg-phone-", 0), 0u);
        EXPECT_EQ(tablet.substr(10), phone.substr(9)) << "same pattern six places further on";
    }
}

TEST(Catalogue, MaleGroupsMatchTheEditorRanges) {
    const int hair = itemCount(kMale, Hair);
    // The group runs to the end of the list, so a hair appended for him must have a child layer.
    EXPECT_EQ(optionsWhere(kMale, Hair, hasChild), range(26, hair - 1));
    const int eyes = itemCount(kMale, Eyes);
    EXPECT_EQ(optionsWhere(kMale, Eyes, hasChild), range(0, eyes - 1));
    // The male editor whitens and tints every bottom, top, shoe and hair.
    for (int c : {Bottoms, Tops, Shoes, Hair, Eyes, Glasses, Scarf, Wings, Accessories})
        EXPECT_EQ(optionsWhere(kMale, c, colourable), range(0, itemCount(kMale, c) - 1)) << c;
    // These lists must contain no colourable item at all.
    for (int c : {Body, Eyebrows, Mouth, Nose}) EXPECT_TRUE(optionsWhere(kMale, c, colourable).empty()) << c;
}

TEST(Catalogue, ItemsOfACategoryAreDistinct) {
    for (int character : {kFemale, kMale})
        for (int c = 0; c < kCategoryCount; ++c) {
            std::set<std::string> names;
            const auto& list = items(character, c);
            for (size_t i = 0; i < list.size(); ++i) {
                // The option number has to equal the position in the list, which lets a range of
                // options stand for a range of positions.
                EXPECT_EQ(list[i].option, static_cast<int>(i));
                EXPECT_FALSE(list[i].name.empty());
                EXPECT_TRUE(names.insert(list[i].name).second)
                    << arrayName(character, c) << " repeats " << list[i].name;
            }
        }
}

TEST(Catalogue, LockIndicesNumberEachLockArrayWithoutGaps) {
    for (int c = 0; c < kCategoryCount; ++c) {
        // Declared outside the character loop because both characters share one lock array per
        // category: an index used by her may not be used again by him.
        std::set<int> seen;
        for (int character : {kFemale, kMale})
            for (const auto& item : items(character, c)) {
                if (!item.locked()) continue;
                EXPECT_TRUE(isLockable(c)) << categoryName(c) << " has no lock array";
                EXPECT_LT(item.reward, 0) << "a reward item is never also locked";
                EXPECT_TRUE(seen.insert(item.lockIndex).second);
            }
        // Distinct indices, as many as the count, from 0 up to count - 1, leave no room for a gap:
        // four locks must be exactly 0, 1, 2 and 3. A category without locks must report a count
        // of zero.
        EXPECT_EQ(static_cast<int>(seen.size()), lockCount(c));
        if (!seen.empty()) {
            EXPECT_EQ(*seen.begin(), 0);
            EXPECT_EQ(*seen.rbegin(), lockCount(c) - 1);
        }
        if (isLockable(c)) {
            EXPECT_GT(lockCount(c), 0) << categoryName(c);
            EXPECT_FALSE(unlockKey(c).empty());
        }
    }
    // "N_lock" and "Nlock" are two separate keys. The spellings are compared exactly, so tidying
    // one up breaks the match.
    const std::set<std::string> keys = {"Hlock", "Elock", "Mlock",  "FL_lock", "N_lock", "Tlock",
                                        "Block", "Nlock", "EBlock", "Slock",   "SDlock"};
    std::set<std::string> got;
    for (int c = 0; c < kCategoryCount; ++c)
        if (isLockable(c)) got.insert(std::string(unlockKey(c)));
    EXPECT_EQ(got, keys);
    EXPECT_EQ(lockArrayName(Accessories), "NecklessLock");
    EXPECT_EQ(lockArrayName(Glasses), "ShadesLock");
}

TEST(Catalogue, EachCharacterHasTenRewardButtonsInOneCategory) {
    std::set<std::string> allNames;
    for (int character : {kFemale, kMale}) {
        std::set<int> indices;
        for (int c = 0; c < kCategoryCount; ++c)
            for (const auto& item : items(character, c)) {
                // A negative reward marks an ordinary item.
                if (item.reward < 0) continue;
                EXPECT_EQ(c, rewardCategory(character));
                // Indices must be distinct within one character, while button names must be
                // distinct across both, hence the set outside the loop.
                EXPECT_TRUE(indices.insert(item.reward).second);
                EXPECT_TRUE(allNames.insert(rewardButtonName(character, item.reward)).second);
            }
        EXPECT_EQ(indices, range(0, kRewardButtons - 1));
    }
    EXPECT_EQ(rewardButtonName(kFemale, 10), "");
}

TEST(Catalogue, DefaultOutfitsNameRealItems) {
    EXPECT_EQ(defaultOutfit(kFemale).size(), 8u);
    EXPECT_EQ(defaultOutfit(kMale).size(), 9u);
    for (int character : {kFemale, kMale})
        for (const auto& step : defaultOutfit(character)) {
            const Item* item = findItem(character, step.category, step.option);
            // Stops the test here on a missing item, since the pointer is used below.
            ASSERT_NE(item, nullptr) << step.category << "/" << step.option;
            // A step may leave its colour empty. One that has a colour needs an item that can take
            // it.
            if (!step.colour.empty()) {
                EXPECT_EQ(step.colour.size(), 9u);
                EXPECT_TRUE(item->colourable) << item->name << " would not show its colour";
            }
            EXPECT_FALSE(item->locked()) << item->name;
        }
}

TEST(Catalogue, ArtPathsFollowTheAssetLayout) {
    // Numbers are padded to two digits, so option 3 becomes "03". A child path exists only for
    // items with a child layer: tops have none, and hair 30 lies in the 25 to 42 group.
    EXPECT_EQ(artFile(kFemale, Tops, 14, Layer::Main), "art/female/tops/14.png");
    EXPECT_EQ(artFile(kFemale, Tops, 14, Layer::Thumb), "art/female/tops/14_thumb.png");
    EXPECT_EQ(artFile(kFemale, Tops, 14, Layer::Child), "");
    EXPECT_EQ(artFile(kFemale, Hair, 30, Layer::Child), "art/female/hair/30_child.png");
    EXPECT_EQ(artFile(kMale, Eyes, 3, Layer::Child), "art/male/eyes/03_child.png");
    // Backgrounds are shared by both characters, so neither the path nor the array name depends on
    // the character.
    EXPECT_EQ(artFile(kMale, Background, 12, Layer::Main), "art/backgrounds/12.png");
    // 48 is the first option past the end, so this line has to move when a top is added.
    EXPECT_EQ(artFile(kFemale, Tops, 48, Layer::Main), "");
    EXPECT_EQ(artFile(kFemale, Tops, -1, Layer::Main), "");
    EXPECT_EQ(baseFile(kMale), "art/male/base.png");
    EXPECT_EQ(arrayName(kFemale, Tops), "ShirtsChar1");
    EXPECT_EQ(arrayName(kMale, Bottoms), "PentsChar2");
    EXPECT_EQ(arrayName(kMale, Background), "BGs");
    EXPECT_EQ(arrayName(kMale, FullLength), "");
}

TEST(Catalogue, JsonCarriesEveryListOfTheTable) {
    const auto json = nlohmann::json::parse(catalogueJson());
    ASSERT_EQ(json["characters"].size(), 2u);
    for (const auto& ch : json["characters"]) {
        const int character = ch["character"];
        int categories = 0;
        for (const auto& cat : ch["categories"]) {
            const int c = cat["index"];
            ++categories;
            EXPECT_EQ(cat["count"], itemCount(character, c));
            EXPECT_EQ(cat["array"], arrayName(character, c));
            // Read into sets, so the order of the options in the JSON does not matter, but a
            // missing or extra one does.
            EXPECT_EQ(cat["colourable"].get<std::set<int>>(), optionsWhere(character, c, colourable));
            EXPECT_EQ(cat["firstChild"].get<std::set<int>>(), optionsWhere(character, c, hasChild));
            for (const auto& lock : cat["locked"])
                EXPECT_EQ(findItem(character, c, lock["option"])->lockIndex, lock["lockIndex"]);
            for (const auto& reward : cat["rewards"])
                EXPECT_GE(findItem(character, c, reward["option"])->reward, 0);
        }
        // The male character has 15 because his empty lists, Stickers and FullLength, are left
        // out.
        EXPECT_EQ(categories, character == kFemale ? 17 : 15);
    }
}

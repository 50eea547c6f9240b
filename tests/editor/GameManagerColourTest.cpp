// Colour codes, item colouring per character and category, the body colour and the picker panel.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "kit/Catalogue.h"

// Follows a colour from its digit string to a sprite tint and a stored code, then covers the
// picker panel that offers colours. The parser and writer are tried on their own; the painting
// tests then send codes through an EditorFixture and read back the tint, the GameManager field,
// the log and the static checker flag. The picker tests set SelectButon on the canvas controller
// first, because showColorPicker takes no arguments and chooses its icon and event by that
// category. valuePicker carries the open or closed state from one press to the next, separately
// from whether the panel is visible.
TEST(ColourCodeTest, ReadsNineDigitsAndRejectsTheRest) {
    struct Case {
        const char* code;
        bool ok;
        Rgba rgb;
    };
    // Nine digits are three decimal groups. Twelve are accepted too, but the alpha read back stays
    // 255 even when the last group is 000. A group above 255 wraps to a byte, so 300 gives 300 -
    // 256 = 44. The last three rows have the right length and fail only because of a letter, a
    // sign or a space.
    const std::vector<Case> cases = {{"255255255", true, {255, 255, 255, 255}},
                                     {"255255255255", true, {255, 255, 255, 255}},
                                     {"229172154", true, {229, 172, 154, 255}},
                                     {"000000000", true, {0, 0, 0, 255}},
                                     {"300000000", true, {44, 0, 0, 255}},
                                     {"010020030000", true, {10, 20, 30, 255}},
                                     {"25525525", false, {}},
                                     {"", false, {}},
                                     {"2552x5255", false, {}},
                                     {"-10255255", false, {}},
                                     {" 55255255", false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Half grey matches none of the accepted rows, so a parser that returned true without
        // writing to out would fail the byte comparison.
        tb::Color out{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_EQ(parseColourCode(c.code, out), c.ok);
        // For a rejected code only the return value is checked; what out holds afterwards is left
        // open.
        if (c.ok) {
            EXPECT_EQ(out.toBytes(), c.rgb);
        }
    }
}

TEST(ColourCodeTest, WritesThreeDigitGroupsAndOpaqueAlpha) {
    EXPECT_EQ(colourCode({1, 0.5f, 0, 1}), "255128000255");  // 127.5 goes to the even 128
    // An alpha of 0.2 leaves no trace: the last group is still 255.
    EXPECT_EQ(colourCode({1, 1, 1, 0.2f}), "255255255255");
    // 0.01 scales to 2.55, rounds to 3 and is padded to "003"; the channel value 2 is held to 255.
    EXPECT_EQ(colourCode({0.01f, 0, 2, 1}), "003000255255");
}

// Paints once per row in a fresh fixture and checks both sides: the expected sprite takes the
// tint, the item, child or body next to it does not, and at most one stored code changes.
TEST(ColorChangeHairsTest, TintsTheRightPictureAndRecordsTheCode) {
    // The eye limit is counted back from the end of the catalogue, so the row using femaleEyes -
    // 10 moves with it when eyes are added.
    const int femaleEyes = kit::itemCount(1, 5);
    enum Target { Item, Child, ItemAndChild, Body, Nothing };
    struct Case {
        int chr, cat, opt;
        Target target;
        std::string GameManager::*field;  // where the code lands (null: nowhere)
    };
    // Several rows sit on the two sides of a limit. Her shoes 32 take the tint themselves while 33
    // passes it to the body and BaseColor; her glasses 19 colour the item and 20 its child; her
    // hair 30 colours both tones but 24 only the item. Categories 15 and 16 fall through to the
    // body for him, whereas 16 is an item of its own for her.
    const std::vector<Case> cases = {{1, 1, 3, Item, &GameManager::OptionNumPentC},
                                     {1, 2, 3, Item, &GameManager::OptionNumShirtC},
                                     {1, 2, 40, Nothing, nullptr},
                                     {1, 3, 32, Item, &GameManager::OptionNumShoesC},
                                     {1, 3, 33, Body, &GameManager::BaseColor},
                                     {1, 4, 30, ItemAndChild, &GameManager::OptionNumHairsC},
                                     {1, 4, 24, Item, &GameManager::OptionNumHairsC},
                                     {1, 5, 2, Child, &GameManager::OptionNumEyesC},
                                     {1, 5, femaleEyes - 10, Nothing, nullptr},
                                     {1, 7, 1, Body, &GameManager::BaseColor},
                                     {1, 8, 1, Body, &GameManager::BaseColor},
                                     {1, 9, 1, Body, &GameManager::BaseColor},
                                     {1, 0, 1, Body, &GameManager::BaseColor},
                                     {1, 10, 19, Item, &GameManager::OptionNumGlassesC},
                                     {1, 10, 20, Child, &GameManager::OptionNumGlassesC},
                                     {1, 11, 1, Item, &GameManager::OptionNumScarfC},
                                     {1, 12, 1, Item, &GameManager::OptionNumWingsC},
                                     {1, 13, 1, Item, &GameManager::OptionNumAccessC},
                                     {1, 14, 1, Item, &GameManager::OptionNumGlovesC},
                                     {1, 16, 1, Item, &GameManager::OptionNumFullClothC},
                                     {2, 2, 3, Item, &GameManager::OptionNumShirtC},
                                     {2, 3, 10, Item, &GameManager::OptionNumShoesC},
                                     {2, 4, 27, Item, &GameManager::OptionNumHairsC},
                                     {2, 5, 1, Child, &GameManager::OptionNumEyesC},
                                     {2, 14, 1, Item, &GameManager::OptionNumGlovesC},
                                     {2, 7, 1, Body, &GameManager::BaseColor},
                                     {2, 15, 1, Body, &GameManager::BaseColor},
                                     {2, 16, 1, Body, &GameManager::BaseColor}};
    // Three different channel values, so a swapped channel would show.
    const Rgba paint{10, 20, 30, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chr << "/" << c.cat << "/" << c.opt);
        EditorFixture f;
        GameManager& g = *f.gm;
        // His gloves are taken by member instead of being looked up by category. A null array
        // leaves item and child null as well, which is why the checks further down test those
        // pointers first.
        ItemArray* items = c.chr == 2 && c.cat == 14 ? &g.GlovesChar2 : g.itemArray(c.chr, c.cat);
        tb::GameObject* item = items ? EditorFixture::item(*items, c.opt) : nullptr;
        tb::GameObject* child = item ? item->child(0) : nullptr;
        tb::GameObject* base = (c.chr == 1 ? g.BaseFemale : g.BaseMale).get();
        // Read before painting, because the body must still have this tint in the rows that do not
        // target it.
        const Rgba baseBefore = EditorFixture::tintOf(base);
        const nlohmann::json before = g.stateJson();

        f.colour(c.chr, c.cat, c.opt, "010020030255");
        EXPECT_TRUE(f.log.contains("Character= " + std::to_string(c.chr)));
        EXPECT_TRUE(f.log.contains("P= " + std::to_string(c.cat)));

        if (c.target == Item || c.target == ItemAndChild) {
            EXPECT_EQ(EditorFixture::tintOf(item), paint);
        }
        if (c.target == Child || c.target == ItemAndChild) {
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(EditorFixture::tintOf(child), paint);
        }
        // Holds for items that have a second tone but are not coloured through it: the child must
        // stay white.
        if (c.target == Item && child) {
            EXPECT_EQ(EditorFixture::tintOf(child), kWhite);
        }
        if (c.target == Child) {
            EXPECT_EQ(EditorFixture::tintOf(item), kWhite);
        }
        EXPECT_EQ(EditorFixture::tintOf(base), c.target == Body ? paint : baseBefore);
        if (c.target == Nothing && item) {
            EXPECT_EQ(EditorFixture::tintOf(item), kWhite);
        }

        // Exactly one field changes, to the whole twelve-character code.
        nlohmann::json after = g.stateJson();
        if (c.field) {
            EXPECT_EQ(g.*c.field, "010020030255");
        }
        int changed = 0;
        // checker gets its own assertion below, and the other three keys describe the selection
        // being painted, not the result. A change in any other key counts, so a code that also
        // landed in a second field would fail.
        for (auto& [k, v] : before.items())
            if (k != "checker" && k != "OptionNum" && k != "SelectButon" && k != "character" && after[k] != v)
                ++changed;
        EXPECT_EQ(changed, c.field ? 1 : 0);
        EXPECT_EQ(ScreenShotTakeShared::checker, c.target == Body);  // only the body marks a change
    }
}

TEST(ColorChangeHairsTest, LogsHisHairAndBodyPaths) {
    EditorFixture f;
    f.colour(2, 4, 1, "255000000");
    EXPECT_TRUE(f.log.contains("called 2"));
    // Category 9 has no colour of its own for him, so this call ends in the body path.
    f.colour(2, 9, 1, "255000000");
    EXPECT_TRUE(f.log.contains("called 3"));
}

TEST(ColorChangeHairsTest, NineAndTwelveCharacterWhiteTintAlikeAndAreStoredAsGiven) {
    EditorFixture f;
    for (const char* code : {"255255255", "255255255255"}) {
        // Painting nearly black first makes sure the white seen afterwards comes from the code
        // under test and not from the sprite's starting tint.
        f.colour(1, 4, 3, "001001001");
        f.colour(1, 4, 3, code);
        EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(f.gm->HairsChar1, 3)), kWhite);
        EXPECT_EQ(f.gm->OptionNumHairsC, code);
    }
    f.colour(1, 4, 3, "300000000");
    EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(f.gm->HairsChar1, 3)), (Rgba{44, 0, 0, 255}));
}

TEST(ColorChangeHairsTest, BadCodeChangesNothing) {
    // The first code is too short; the other two have nine characters and fail on their letters.
    for (const char* bad : {"12345", "abcdefghi", "25525525x"}) {
        SCOPED_TRACE(bad);
        EditorFixture f;
        f.colour(1, 4, 3, "010020030");
        f.colour(1, 0, 0, "010020030");  // and the body
        // The body paint just above has set the flag. Clearing it lets the later false prove that
        // a rejected hair code does not mark a change.
        ScreenShotTakeShared::checker = false;
        f.colour(1, 4, 3, bad);
        EXPECT_EQ(f.gm->OptionNumHairsC, "010020030");
        EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(f.gm->HairsChar1, 3)), (Rgba{10, 20, 30, 255}));
        EXPECT_TRUE(f.log.containsError("rejected"));
        EXPECT_FALSE(ScreenShotTakeShared::checker);

        // The body colouring marks the change before it reads the code.
        f.gm->BAseColorChange(bad);
        EXPECT_TRUE(ScreenShotTakeShared::checker);
        // The flag is set although the code is refused, while the stored code and the tint keep
        // their earlier values.
        EXPECT_EQ(f.gm->BaseColor, "010020030");
        EXPECT_EQ(EditorFixture::tintOf(f.gm->BaseFemale.get()), (Rgba{10, 20, 30, 255}));
    }
}

TEST(ColorChangeHairsTest, BackgroundColourTintsAllThreeLayers) {
    EditorFixture f;
    f.colour(1, 6, 3, "100150200");
    EXPECT_EQ(f.gm->BackGroundColor, "100150200");
    for (const auto& b : f.gm->BackColor)
        EXPECT_EQ(EditorFixture::tintOf(b.get()), (Rgba{100, 150, 200, 255}));
    // Past the end of the backgrounds she keeps the colour; he has no such test.
    f.colour(1, 6, static_cast<int>(f.gm->BGs.size()), "000000000");
    // BGs.size() is the first number past the array. With the stage's 22 backgrounds, option 22 is
    // refused for her, and the same number goes through for him and stores black.
    EXPECT_EQ(f.gm->BackGroundColor, "100150200");
    f.colour(2, 6, static_cast<int>(f.gm->BGs.size()), "000000000");
    EXPECT_EQ(f.gm->BackGroundColor, "000000000");
}

TEST(ShowColorPickerTest, OpensOverTheEditorAndClosesAgain) {
    EditorFixture f;
    f.cc->character = 1;
    f.cc->SelectButon = 4;
    // Opened by hand so that the test can see the picker hide the item list and bring it back on
    // closing.
    f.cc->CharItems[0]->setActive(true);
    f.gm->showColorPicker();
    // The log line shows the value before the press, so it reads 0 although the field is 1 by the
    // time the call returns.
    EXPECT_TRUE(f.log.contains("valuePicker=0"));
    EXPECT_EQ(f.gm->valuePicker, 1);
    EXPECT_TRUE(f.picker->activeSelf());
    EXPECT_FALSE(f.mainButtons->activeSelf());
    EXPECT_FALSE(f.cc->CharItems[0]->activeSelf());
    // The button doubles as an open indicator: scale 0.6 with the category's picture while open,
    // 0.5 with its usual icon once closed.
    EXPECT_FLOAT_EQ(f.pickerButon->localScale().x, 0.6f);
    EXPECT_EQ(f.pickerButon->getComponent<tb::UiImage>()->sprite()->name(), "category4");
    EXPECT_EQ(f.analytics.events.back(), "ColorPicker_SelectedHairs");

    f.gm->showColorPicker();
    EXPECT_EQ(f.gm->valuePicker, 0);
    EXPECT_FALSE(f.picker->activeSelf());
    EXPECT_TRUE(f.mainButtons->activeSelf());
    EXPECT_TRUE(f.cc->CharItems[0]->activeSelf());
    EXPECT_FLOAT_EQ(f.pickerButon->localScale().x, 0.5f);
    EXPECT_EQ(f.pickerButon->getComponent<tb::UiImage>()->sprite(), f.pickerIcon);
}

TEST(ShowColorPickerTest, EventPerCategory) {
    // Categories with a null event still open the panel; they only go unreported.
    const std::vector<std::pair<int, const char*>> cases = {{0, "ColorPicker_SelectedBody"},
                                                            {1, "ColorPicker_SelectedBottoms"},
                                                            {2, "ColorPicker_SelectedShirt"},
                                                            {3, "ColorPicker_SelectedShoes"},
                                                            {5, "ColorPicker_SelectedEyes"},
                                                            {6, "ColorPicker_SelectedBackground"},
                                                            {10, "ColorPicker_SelectedGlasses"},
                                                            {11, "ColorPicker_SelectedScarf"},
                                                            {12, "ColorPicker_SelectedWings"},
                                                            {13, "ColorPicker_SelectedAccessaries"},
                                                            {14, "ColorPicker_SelectedGloves"},
                                                            {7, nullptr},
                                                            {8, nullptr},
                                                            {9, nullptr},
                                                            {15, nullptr},
                                                            {16, nullptr}};
    for (auto [cat, event] : cases) {
        SCOPED_TRACE(cat);
        EditorFixture f;
        f.cc->character = 1;
        f.cc->SelectButon = cat;
        // Drops whatever was logged before the press, so the comparison can demand exactly one
        // event, or none.
        f.analytics.events.clear();
        f.gm->showColorPicker();
        EXPECT_TRUE(f.picker->activeSelf());  // opens either way
        if (event) {
            EXPECT_EQ(f.analytics.events, std::vector<std::string>{event});
        } else {
            EXPECT_TRUE(f.analytics.events.empty());
        }
    }
}

TEST(ShowColorPickerTest, AfterAReplacementTheNextPressCloses) {
    EditorFixture f;
    f.cc->character = 1;
    f.cc->SelectButon = 4;
    f.gm->showColorPicker();
    f.choose(1, 4, 2);  // hides the panel but leaves valuePicker
    EXPECT_FALSE(f.picker->activeSelf());
    EXPECT_EQ(f.gm->valuePicker, 1);
    // valuePicker is still 1, so this press runs the closing branch on a panel that is already
    // hidden. It puts the main buttons back and sets the value to 0, and only the press after it
    // opens the picker again.
    f.gm->showColorPicker();
    EXPECT_FALSE(f.picker->activeSelf());
    EXPECT_TRUE(f.mainButtons->activeSelf());
    EXPECT_EQ(f.gm->valuePicker, 0);
    f.gm->showColorPicker();
    EXPECT_TRUE(f.picker->activeSelf());
}

TEST(ShowColorPickerTest, ChangingCategoryWhileOpenBringsTheMainButtonsBack) {
    EditorFixture f;
    f.cc->character = 1;
    f.cc->SelectButon = 4;
    f.gm->showColorPicker();
    // Without hidden main buttons here, the check after the category change would prove nothing.
    ASSERT_FALSE(f.mainButtons->activeSelf());
    // The category change has to restore the main buttons itself, since with the picker button
    // hidden there is no press available to do it.
    f.cc->SelectedButton(7);  // eyebrows: no colour controls, so the picker button stays hidden
    EXPECT_FALSE(f.picker->activeSelf());
    EXPECT_TRUE(f.mainButtons->activeSelf());
    EXPECT_EQ(f.gm->valuePicker, 1);  // the next press still runs the closing branch
    f.gm->showColorPicker();
    EXPECT_EQ(f.gm->valuePicker, 0);
    EXPECT_TRUE(f.mainButtons->activeSelf());
}

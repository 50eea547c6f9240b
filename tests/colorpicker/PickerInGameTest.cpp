// The picker inside the real "Main" scene: what opening it does to the outfit, and the colour
// memory across a restart of the game.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "colorpicker/ColorPickerSystem.h"
#include "colorpicker/ColourMemory.h"
#include "colorpicker/ColourTools.h"
#include "kit/Catalogue.h"
#include "platform/store/TempFolder.h"
#include "platform/ui/Graphic.h"
#include "support/MainFixture.h"

namespace {

using tb::test::MainFixture;
using tb::test::MainOptions;

// Every colour code the outfit keeps.
std::vector<std::string> codes(const GameManager& gm) {
    // The strings are copied into the vector, so a list taken before an action stays as it was
    // while the game changes. The order is fixed, which lets two lists be compared element by
    // element.
    return {gm.OptionNumPentC,   gm.OptionNumShirtC,   gm.OptionNumShoesC,     gm.OptionNumHairsC,
            gm.OptionNumEyesC,   gm.OptionNumGlassesC, gm.OptionNumScarfC,     gm.OptionNumWingsC,
            gm.OptionNumAccessC, gm.OptionNumGlovesC,  gm.OptionNumFullClothC, gm.BackGroundColor,
            gm.BaseColor};
}

// Two of these built on the same folder share what the earlier one saved, and the restart test
// rests on that.
struct Game : MainFixture {
    explicit Game(const std::filesystem::path& dir = {})
        : MainFixture({.parts = MainOptions::Parts::Linked, .dataDir = dir, .settle = 4}) {}

    ColorPickerSystem& picker() { return *gm->picker->getComponent<ColorPickerSystem>(); }
    ColourTools& tools() { return *gm->picker->getComponent<ColourTools>(); }
    // The category chosen and, where it has one, an item worn in it.
    void wear(int category, int option) {
        // Replacement() takes no arguments: it acts on the category and number set beforehand.
        // Setting SelectButon directly skips SelectedButton() and so leaves the ad pacing count
        // alone.
        cc->SelectButon = category;
        // Options count from 0, so option 1 needs a category of at least two items. With fewer,
        // the category is still chosen but nothing is put on.
        if (kit::itemCount(cc->character, category) > option) {
            gm->OptionNum = option;
            gm->Replacement();
        }
        rt.advance(0.1);
    }
    void togglePicker() {
        gm->showColorPicker();
        rt.advance(0.1);
    }
};

// Nine digits with leading zeros and no alpha: 51, 102, 204 becomes "051102204".
std::string codeOf(const RGBHSL& c) {
    return fmt::format("{:03}{:03}{:03}", c.R, c.G, c.B);
}

}  // namespace

TEST(PickerInGame, OpeningThePickerLeavesEveryColourCodeUnchanged) {
    for (int character : {kit::kFemale, kit::kMale}) {
        SCOPED_TRACE(character == kit::kFemale ? "female" : "male");
        Game game;
        game.gm->StartNewGame(character);
        game.rt.advance(0.5);
        for (int category = 0; category < kit::kCategoryCount; ++category) {
            if (category == kit::Stickers || (category == kit::FullLength && character == kit::kMale))
                continue;
            SCOPED_TRACE(kit::categoryName(category));
            game.wear(category, 1);
            // A colour of its own, so opening at white or at another category's colour shows.
            game.gm->ColorChangeHairs(
                fmt::format("{:03}{:03}{:03}255", 40 + category * 11, 90 + category * 7, 200 - category * 9));
            const std::vector<std::string> before = codes(*game.gm);
            // Dropping the last three digits removes the alpha group, which codeOf() does not
            // write either.
            const std::string expected = game.gm->colourCodeBeingColoured().substr(0, 9);

            game.togglePicker();
            ASSERT_TRUE(game.gm->picker->activeInHierarchy());
            // The extra half second gives a colour handed back some frames after opening time to
            // show.
            game.rt.advance(0.5);
            EXPECT_EQ(codes(*game.gm), before);
            EXPECT_EQ(codeOf(game.picker().current()), expected) << "it opens at the item's colour";
            game.togglePicker();
            EXPECT_EQ(codes(*game.gm), before);
        }
    }
}

TEST(PickerInGame, AnOpenPickerFollowsUndoAndRedo) {
    Game game;
    game.gm->StartNewGame(kit::kFemale);
    game.rt.advance(0.5);
    game.wear(kit::Hair, 1);
    game.gm->ColorChangeHairs("200010010255");
    game.rt.advance(0.1);
    game.togglePicker();
    game.tools().pasteText("#3366CC");
    game.rt.advance(0.1);
    ASSERT_EQ(game.gm->OptionNumHairsC, "051102204255");
    ColorPickerSystem& picker = game.picker();
    // Taken after the paste, which did change the hair, so the loop measures undo and redo alone.
    const std::uint64_t handed = picker.handedCount();
    // The order matters: Redo has a step to restore because Undo ran just before it.
    struct Step {
        void (GameManager::*op)();
        const char* code;
    } steps[] = {{&GameManager::Undo, "200010010"}, {&GameManager::Redo, "051102204"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code);
        (game.gm->*step.op)();
        game.rt.advance(0.1);
        EXPECT_EQ(game.gm->OptionNumHairsC, std::string(step.code) + "255");
        EXPECT_EQ(codeOf(picker.current()), step.code);
        const auto tint = MainFixture::tintOf(&picker.imageCurrentColor->gameObject());
        EXPECT_EQ(fmt::format("{:03}{:03}{:03}", tint[0], tint[1], tint[2]), step.code) << "the swatch";
        EXPECT_EQ(picker.handedCount(), handed) << "nothing is handed back to the editor";
    }
}

TEST(PickerInGame, ColourMemorySurvivesARestart) {
    tb::test::TempFolder dir;
    {
        // The inner scope destroys the first game before the second opens the same folder, as a
        // real restart would.
        Game first(dir.path());
        first.gm->StartNewGame(kit::kFemale);
        first.rt.advance(0.5);
        first.wear(kit::Hair, 1);
        first.togglePicker();
        first.tools().pasteText("#3366CC");
        first.rt.advance(0.1);
        // The swatch is saved while 3366CC is current. The later paste of FF8000 therefore joins
        // the recent colours but not the swatches.
        first.tools().AddSwatch();
        first.tools().pasteText("#FF8000");
        first.rt.advance(0.1);
        first.togglePicker();
        EXPECT_EQ(first.gm->OptionNumHairsC, "255128000255");
    }
    Game second(dir.path());
    // Both keys are read before a new game or the picker starts, so the values come from disk. The
    // newest colour stands first.
    EXPECT_EQ(second.prefs.getString(colourmemory::kRecentKey), "FF8000,3366CC");
    EXPECT_EQ(second.prefs.getString(colourmemory::kSwatchKey), "3366CC");
    second.gm->StartNewGame(kit::kFemale);
    second.rt.advance(0.5);
    second.wear(kit::Hair, 1);
    second.gm->ColorChangeHairs("200010010255");
    second.togglePicker();
    // Recent slots count from 0: Recent0 is FF8000, Recent1 is 3366CC, and with two colours
    // remembered Recent2 stays hidden.
    ASSERT_TRUE(second.shown("Recent1"));
    EXPECT_FALSE(second.shown("Recent2"));
    EXPECT_EQ(MainFixture::tintOf(second.find("Recent1")),
              (std::array<std::uint8_t, 4>{0x33, 0x66, 0xCC, 255}));
    ASSERT_TRUE(second.shown("Swatch0"));
    second.press("Swatch0");
    second.rt.advance(0.1);
    EXPECT_EQ(second.gm->OptionNumHairsC, "051102204255") << "a tap gives the hair the saved colour";
}

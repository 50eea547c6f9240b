// Undo, redo and randomise on the real "Main" scene with every folder linked (lock markers
// included): each kind of change comes back exactly, locks hold, and a seed repeats an outfit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/EditorToolBar.h"
#include "kit/Catalogue.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiQuery.h"
#include "support/MainFixture.h"

namespace {

using tb::test::MainFixture;
using tb::test::MainOptions;

MainOptions linked() {
    MainOptions o;
    o.parts = MainOptions::Parts::Linked;
    return o;
}

// The outfit as the state dump reports it, plus how every item object looks. Left out: the
// pacing counters and the unsaved-changes flag, which follow the taps undo makes, and the
// hand-off fields, which stay with the category on screen.
struct Outfit {
    nlohmann::json dump;
    std::vector<ItemLook> looks;
    bool operator==(const Outfit&) const = default;
};

Outfit outfit(MainFixture& f) {
    nlohmann::json j = f.providers.collect()["GameManager"];
    for (const char* k : {"AdTimeStamp", "trackAd", "trackAdTop", "checker", "OptionNum", "SelectButon"})
        j.erase(k);
    return {j, f.gm->history().capture().looks};
}

void wear(MainFixture& f, int category, int option) {
    f.cc->SelectButon = category;
    f.gm->OptionNum = option;
    f.gm->Replacement();
}

void colour(MainFixture& f, int category, const std::string& code) {
    f.cc->SelectButon = category;
    f.gm->OptionNum = f.gm->wornOption(category);
    f.gm->ColorChangeHairs(code);
}

std::size_t steps(MainFixture& f) {
    return f.gm->history().length();
}

struct ChangeCase {
    const char* name;
    int character;
    std::function<void(MainFixture&)> before, change;
};

TEST(EditHistory, UndoAndRedoGiveBackEachKindOfChangeExactly) {
    using namespace kit;
    const std::vector<ChangeCase> cases = {
        {"item on", kFemale, [](MainFixture&) {}, [](MainFixture& f) { wear(f, Hair, 3); }},
        {"item replaced, colour reset", kMale,
         [](MainFixture& f) {
             wear(f, Tops, 1);
             colour(f, Tops, "200010010");
         },
         [](MainFixture& f) { wear(f, Tops, 2); }},
        {"item off", kFemale,
         [](MainFixture& f) {
             wear(f, Bottoms, 1);
             colour(f, Bottoms, "010200010");
         },
         [](MainFixture& f) { f.gm->RemovePent(); }},
        {"full length takes bottoms and top off", kFemale,
         [](MainFixture& f) {
             wear(f, Bottoms, 1);
             wear(f, Tops, 2);
             colour(f, Tops, "010010200");
         },
         [](MainFixture& f) { wear(f, FullLength, 0); }},
        {"long top hides the bottoms", kFemale,
         [](MainFixture& f) {
             wear(f, Bottoms, 2);
             wear(f, Tops, 3);
         },
         [](MainFixture& f) { wear(f, Tops, 40); }},
        {"hood takes the hair off", kFemale,
         [](MainFixture& f) {
             wear(f, Hair, 30);
             colour(f, Hair, "120060030");
         },
         [](MainFixture& f) { wear(f, Scarf, hoodScarf(kFemale)); }},
        {"hair over the hood", kFemale, [](MainFixture& f) { wear(f, Scarf, hoodScarf(kFemale)); },
         [](MainFixture& f) { wear(f, Hair, 2); }},
        {"item colour", kFemale, [](MainFixture& f) { wear(f, Hair, 30); },
         [](MainFixture& f) { colour(f, Hair, "250010100255"); }},
        {"body colour", kMale, [](MainFixture&) {},
         [](MainFixture& f) { f.gm->BAseColorChange("141085054"); }},
        {"background and its colour", kFemale, [](MainFixture& f) { wear(f, Background, 1); },
         [](MainFixture& f) { colour(f, Background, "100200250"); }},
        {"layer swap", kFemale,
         [](MainFixture& f) {
             wear(f, Bottoms, 1);
             wear(f, Tops, 2);
         },
         [](MainFixture& f) {
             f.cc->SelectButon = Tops;
             f.gm->OptionNum = 2;
             f.gm->SwipLayer();
         }},
        {"randomise", kMale, [](MainFixture& f) { wear(f, Hair, 1); },
         [](MainFixture& f) { f.gm->Randomise(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainFixture f(linked());
        f.gm->StartNewGame(c.character);
        c.before(f);
        const std::size_t n = steps(f);
        const Outfit start = outfit(f);
        c.change(f);
        const Outfit changed = outfit(f);
        ASSERT_NE(changed, start);
        EXPECT_EQ(steps(f), n + 1) << "one change, one step";

        f.gm->Undo();
        EXPECT_EQ(outfit(f).dump, start.dump);
        EXPECT_TRUE(outfit(f) == start) << "every item looks as it did";
        f.gm->Redo();
        EXPECT_EQ(outfit(f).dump, changed.dump);
        EXPECT_TRUE(outfit(f) == changed);
        EXPECT_EQ(f.gm->history().position(), n + 1);
    }
}

TEST(EditHistory, APickerDragIsOneStepAndEachTapIsItsOwn) {
    MainFixture f(linked());
    f.gm->StartNewGame(kit::kFemale);
    wear(f, kit::Hair, 30);
    const Outfit start = outfit(f);
    const std::size_t n = steps(f);
    auto& input = tb::Input::of(f.rt);
    // A drag: the colour changes at every move while the pointer is down, and once more as it
    // comes up.
    input.feedPointerDown({640, 300});
    f.rt.step(1.0 / 60);
    for (const char* code : {"010010010255", "050050050255", "090090090255"}) {
        colour(f, kit::Hair, code);
        input.feedPointerMove({650, 310});
        f.rt.step(1.0 / 60);
    }
    input.feedPointerUp({660, 320});
    f.rt.step(1.0 / 60);
    colour(f, kit::Hair, "130130130255");
    const Outfit dragged = outfit(f);
    EXPECT_EQ(steps(f), n + 1);
    // A second drag, then undo: back to the end of the first one, then to before it.
    input.feedPointerDown({640, 300});
    f.rt.step(1.0 / 60);
    colour(f, kit::Hair, "200010010255");
    input.feedPointerUp({640, 300});
    f.rt.step(1.0 / 60);
    EXPECT_EQ(steps(f), n + 2);
    f.gm->Undo();
    EXPECT_TRUE(outfit(f) == dragged);
    EXPECT_EQ(f.gm->OptionNumHairsC, "130130130255");
    f.gm->Undo();
    EXPECT_TRUE(outfit(f) == start);

    // Colours set with no press at all (a script's calls) are steps of their own.
    colour(f, kit::Hair, "001002003");
    colour(f, kit::Hair, "004005006");
    EXPECT_EQ(steps(f), n + 2);
}

TEST(EditHistory, ANewChangeEndsRedoAndTheHistoryEndsWithTheVisit) {
    MainFixture f(linked());
    f.gm->StartNewGame(kit::kFemale);
    EXPECT_EQ(steps(f), 0u) << "setting up the new character is not a step";
    wear(f, kit::Hair, 1);
    wear(f, kit::Hair, 2);
    f.gm->Undo();
    EXPECT_TRUE(f.gm->history().canRedo());
    wear(f, kit::Eyes, 1);
    EXPECT_FALSE(f.gm->history().canRedo());
    EXPECT_EQ(steps(f), 2u);
    f.gm->Redo();
    EXPECT_EQ(f.gm->OptionNumEyes, 1) << "nothing to redo changes nothing";
    wear(f, kit::Hair, 2);  // the same item again: no change, no step
    wear(f, kit::Hair, 2);
    EXPECT_EQ(steps(f), 3u);

    f.gm->Home();
    EXPECT_EQ(steps(f), 0u);
    EXPECT_FALSE(f.gm->history().canUndo());
    f.gm->StartNewGame(kit::kMale);
    EXPECT_EQ(steps(f), 0u);

    // A long visit keeps at least a hundred steps, the oldest going first past the limit.
    for (int i = 0; i < 260; ++i) wear(f, kit::Hair, i % 3 == 0 ? 1 : (i % 3 == 1 ? 2 : 3));
    EXPECT_EQ(steps(f), EditHistory::kLimit);
    int undone = 0;
    while (f.gm->history().canUndo()) {
        f.gm->Undo();
        ++undone;
    }
    EXPECT_GE(undone, 100);
}

TEST(EditHistory, UndoNeverPutsOnALockedItem) {
    using namespace kit;
    MainFixture f(linked());
    f.gm->StartNewGame(kFemale);
    // Worn past its marker (as a reopened record can), then changed.
    const int locked = 4;
    ASSERT_TRUE(f.gm->itemLockedNow(kFemale, Hair, locked));
    wear(f, Hair, locked);
    wear(f, Hair, 5);
    wear(f, Bottoms, 1);
    wear(f, FullLength, locked);
    wear(f, FullLength, 1);
    f.gm->Undo();  // back to the locked full-length piece: kept off, bottoms stay off too
    EXPECT_EQ(f.gm->OptionNumFullCloth, 1);
    EXPECT_EQ(f.gm->OptionNumPent, -1);
    EXPECT_GE(f.lineOf("it is locked"), 0);
    f.gm->Undo();
    f.gm->Undo();
    f.gm->Undo();  // back to the locked hair: kept as it is
    EXPECT_EQ(f.gm->OptionNumHairs, 5);
    EXPECT_TRUE(f.gm->HairsChar1[5]->activeSelf());
    EXPECT_FALSE(f.gm->HairsChar1[static_cast<std::size_t>(locked)]->activeSelf());

    // Once unlocked (the marker gone, as a watched video leaves it), undo may put it back on.
    MainFixture g(linked());
    g.gm->StartNewGame(kFemale);
    (*g.cc->lockArray(Hair))[static_cast<std::size_t>(findItem(kFemale, Hair, locked)->lockIndex)]->setActive(
        false);
    wear(g, Hair, locked);
    wear(g, Hair, 5);
    g.gm->Undo();
    EXPECT_EQ(g.gm->OptionNumHairs, locked);
}

// The fields and looks of one category of the character being dressed.
Outfit categoryOutfit(MainFixture& f, int category) {
    OutfitPicture p = f.gm->history().capture();
    Outfit o;
    o.dump = {p.fields.options[static_cast<std::size_t>(category)],
              p.fields.codes[static_cast<std::size_t>(category)]};
    if (category == kit::Body) o.dump.push_back(p.fields.base);
    for (std::size_t i = 0; i < p.looks.size(); ++i)
        if (p.categories[i] == category) o.looks.push_back(p.looks[i]);
    return o;
}

TEST(Randomise, SeededRepeatsKeepsLockedCategoriesAndWearsNoLockedItem) {
    using namespace kit;
    for (int chr : {kFemale, kMale}) {
        SCOPED_TRACE(chr);
        std::vector<nlohmann::json> runs;
        for (int run = 0; run < 2; ++run) {
            MainFixture f(linked());
            f.gm->seedDice(42);
            f.gm->StartNewGame(chr);
            f.gm->Randomise();
            f.gm->Randomise();
            runs.push_back(outfit(f).dump);
        }
        EXPECT_EQ(runs[0], runs[1]) << "the same seed, the same outfit";

        MainFixture f(linked());
        f.gm->seedDice(7);
        f.gm->StartNewGame(chr);
        wear(f, Hair, 3);
        colour(f, Hair, "090040020");
        wear(f, Bottoms, 2);
        colour(f, Bottoms, "020020090");
        f.gm->BAseColorChange("180122086");
        const int kept[] = {Hair, Bottoms, Body};
        std::vector<Outfit> before;
        for (int c : kept) {
            f.gm->ToggleCategoryLock(c);
            before.push_back(categoryOutfit(f, c));
        }
        std::vector<nlohmann::json> outfits;
        for (int i = 0; i < 25; ++i) {
            f.gm->Randomise();
            for (std::size_t k = 0; k < std::size(kept); ++k)
                EXPECT_TRUE(categoryOutfit(f, kept[k]) == before[k])
                    << "category " << kept[k] << " roll " << i;
            for (int c = 0; c < kCategoryCount; ++c) {
                const int worn = f.gm->wornOption(c);
                EXPECT_FALSE(worn >= 0 && f.gm->itemLockedNow(chr, c, worn)) << c << " " << worn;
            }
            outfits.push_back(outfit(f).dump);
        }
        EXPECT_NE(outfits[0], outfits[1]);
        // Harmony, not noise: the top and bottoms never share the same colour code.
        EXPECT_TRUE(f.gm->OptionNumShirt < 0 || f.gm->OptionNumShirtC != f.gm->OptionNumPentC);
    }
}

TEST(Randomise, ToolButtonsKeysAndTheCategoryLockToggle) {
    MainFixture f(linked());
    f.rt.advance(3.5);  // the loading cover goes
    f.gm->StartNewGame(kit::kFemale);
    f.rt.advance(0.2);
    f.press("TatorialClose");
    auto* undo = f.find("Undo")->getComponent<tb::Button>();
    auto* redo = f.find("Redo")->getComponent<tb::Button>();
    f.rt.step(1.0 / 60);
    EXPECT_FALSE(undo->interactable());
    EXPECT_FALSE(redo->interactable());

    auto& input = tb::Input::of(f.rt);
    input.feedKey(tb::Key::R);
    f.rt.step(1.0 / 60);
    EXPECT_EQ(steps(f), 1u) << "R randomises";
    f.rt.step(1.0 / 60);
    EXPECT_TRUE(undo->interactable());
    input.feedKey(tb::Key::Z, tb::kModCtrl);
    f.rt.step(1.0 / 60);
    EXPECT_EQ(f.gm->history().position(), 0u);
    input.feedKey(tb::Key::Y, tb::kModCtrl);
    f.rt.step(1.0 / 60);
    EXPECT_EQ(f.gm->history().position(), 1u);
    input.feedKey(tb::Key::Z, tb::kModCtrl);
    f.rt.step(1.0 / 60);
    input.feedKey(tb::Key::Z, tb::kModCtrl | tb::kModShift);
    f.rt.step(1.0 / 60);
    EXPECT_EQ(f.gm->history().position(), 1u);
    // While a name is typed the letters are the name's.
    input.setTextInputWanted(true);
    input.feedKey(tb::Key::R);
    f.rt.step(1.0 / 60);
    EXPECT_EQ(steps(f), 1u);
    input.setTextInputWanted(false);

    // A long press on the hair button keeps the hair, shows the padlock and chooses no category;
    // a right click lets it go again.
    tb::GameObject* hairButton = f.cc->UIButtons[kit::Hair].get();
    const tb::Vec2 at = tb::ui::screenRectOf(*hairButton)->center();
    f.cc->SelectedButton(kit::Eyes);
    input.feedPointerDown(at);
    f.rt.advance(0.7);
    input.feedPointerUp(at);
    f.rt.step(1.0 / 60);
    EXPECT_TRUE(f.gm->categoryLocked(kit::Hair));
    EXPECT_EQ(f.cc->SelectButon, kit::Eyes) << "the long press did not choose the category";
    tb::GameObject* padlock = f.find("CategoryLock4")->child(0);
    EXPECT_TRUE(padlock->activeInHierarchy());
    input.feedSecondaryPress(at);
    f.rt.step(1.0 / 60);
    f.rt.step(1.0 / 60);
    EXPECT_FALSE(f.gm->categoryLocked(kit::Hair));
    EXPECT_FALSE(padlock->activeInHierarchy());
    // A short tap still chooses the category.
    input.feedTap(at);
    f.rt.step(1.0 / 60);
    EXPECT_EQ(f.cc->SelectButon, kit::Hair);
    EXPECT_FALSE(f.gm->categoryLocked(kit::Hair));

    // L locks and unlocks the category on the bar, and only that one; not while a name is typed.
    input.feedKey(tb::Key::L);
    f.rt.step(1.0 / 60);
    EXPECT_TRUE(f.gm->categoryLocked(kit::Hair));
    EXPECT_FALSE(f.gm->categoryLocked(kit::Eyes));
    input.setTextInputWanted(true);
    input.feedKey(tb::Key::L);
    f.rt.step(1.0 / 60);
    EXPECT_TRUE(f.gm->categoryLocked(kit::Hair));
    input.setTextInputWanted(false);
    input.feedKey(tb::Key::L, tb::kModCtrl);
    f.rt.step(1.0 / 60);
    EXPECT_TRUE(f.gm->categoryLocked(kit::Hair));
    input.feedKey(tb::Key::L);
    f.rt.step(1.0 / 60);
    EXPECT_FALSE(f.gm->categoryLocked(kit::Hair));
}

}  // namespace

// "Main" as data: every binding names an operation its target has, every array and bar matches
// the catalogue, the objects carry the names scripts and bug reports use.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/ResourceManager.h"
#include "editor/Thumbnails.h"
#include "kit/Catalogue.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "scenes/Scenes.h"
#include "support/MainFixture.h"

namespace {

using tb::test::CallRecorder;
using tb::test::MainFixture;

// Broken bindings are gathered in a list and checked once at the end, so one run names all of them
// with their object, not just the first.
TEST(MainSceneTest, EveryButtonBindingNamesAnOperationThatExists) {
    MainFixture f;
    int bindings = 0;
    std::vector<std::string> broken;
    f.rt.forEachObject([&](tb::GameObject& o) {
        for (auto* button : o.getComponents<tb::Button>())
            for (const auto& b : button->bindings()) {
                ++bindings;
                // The null test has to come first: an unset target is then reported as broken like
                // a misspelt operation, and not dereferenced by the ops() lookup.
                if (!b.target || !b.target->ops().find(b.op))
                    broken.push_back(o.name() + " -> " + b.describe());
            }
    });
    EXPECT_TRUE(broken.empty()) << testing::PrintToString(broken);
    // Without this floor the test could pass on an empty scene, since no bindings also means no
    // broken ones. At least 18 must be found.
    EXPECT_GT(bindings, 17);
    // Errors logged while the scene was being built fail the test too, even when the bindings
    // themselves resolve.
    for (const auto& line : f.log.lines()) EXPECT_NE(line.level, tb::LogLevel::Error) << line.text;
}

TEST(MainSceneTest, ItemArraysAndBarsMatchTheCatalogue) {
    MainFixture f;
    for (int character : {kit::kFemale, kit::kMale}) {
        for (int category = 0; category < kit::kCategoryCount; ++category) {
            const int count = kit::itemCount(character, category);
            // A category may have no array at all, which itemArray answers with null. That is
            // accepted only when the catalogue lists zero items for it.
            if (auto* array = f.gm->itemArray(kit::arrayName(character, category))) {
                EXPECT_EQ(static_cast<int>(array->size()), count) << kit::arrayName(character, category);
            } else {
                EXPECT_EQ(count, 0) << character << "/" << category;
            }
            // The name is built from the character number and then the category, so character 1
            // with category 4 gives Bar1_4. The same category number is the index into ShowBar or
            // ShowBar1.
            const std::string barName = "Bar" + std::to_string(character) + "_" + std::to_string(category);
            auto& bars = character == kit::kFemale ? f.cc->ShowBar : f.cc->ShowBar1;
            // This must hold before the bars are indexed below, so it is an ASSERT: a wrong size
            // ends the test there.
            ASSERT_EQ(bars.size(), 17u);
            tb::GameObject* bar = bars[static_cast<std::size_t>(category)].get();
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->name(), barName);
            // Every thumbnail selects the item of its own name; backgrounds offer each picture once.
            int thumbs = 0;
            // The bar's first child is its viewport and that one's first child is the strip of
            // thumbnails. Children without an ActiveSelectionImage are passed over and not
            // counted.
            for (auto* t : bar->child(0)->child(0)->children())
                if (auto* select = t->getComponent<ActiveSelectionImage>()) {
                    EXPECT_EQ(t->name(), "Item" + std::to_string(select->myNumber));
                    EXPECT_LT(select->myNumber, count);
                    ++thumbs;
                }
            // The first ten backgrounds get a thumbnail each, and the rest get one for every two
            // items. With 30 items that is 10 + 20 / 2 = 20 thumbnails. With ten or fewer, as in
            // the other categories, every item has its own.
            const int offered = category == kit::Background && count > 10 ? 10 + (count - 10) / 2 : count;
            EXPECT_EQ(thumbs, offered) << barName;
        }
    }
}

TEST(MainSceneTest, NamedObjectsArePresent) {
    MainFixture f;
    for (const char* name :
         {"GameManager", "CanvasController", "Female", "Male", "MainPanel", "Gallery", "panelHome",
          "Tatorial", "NetPanel", "MainButtons", "Home", "GalleryButton", "picker", "loading"})
        EXPECT_NE(f.find(name), nullptr) << name;
    for (int i = 0; i < kit::kCategoryCount; ++i) {
        auto* b = f.find("Category" + std::to_string(i));
        ASSERT_NE(b, nullptr) << i;
        // Position matters as well as presence: CategoryN has to sit in slot N of UIButtons, so
        // two swapped buttons fail here though both exist.
        EXPECT_EQ(f.cc->UIButtons[static_cast<std::size_t>(i)].get(), b);
    }
    EXPECT_NE(f.find("Bar1_4")->findDescendant("Item0"), nullptr);
    EXPECT_EQ(f.cc->CharItems.size(), 5u);
    EXPECT_EQ(f.cc->Chr.size(), 5u);
    // The home panel is what a player sees first; the loading cover lifts after 3 seconds.
    EXPECT_TRUE(f.shown("Female"));
    EXPECT_TRUE(f.shown("loading"));
    f.rt.advance(3.1);
    EXPECT_FALSE(f.shown("loading"));
}

// The extension gets the scene's parts during the build, so what it puts in gm.picker is there
// before the editor would make a picker of its own.
TEST(MainSceneTest, ExtensionsRunAndMayFillWhatTheEditorLeftEmpty) {
    MainFixture f({.extensions = {{"test-picker", [](scenes::MainSceneParts& parts) {
                                       auto& picker = parts.rt.createObject("picker", &parts.overlays);
                                       picker.setActive(false);
                                       parts.gm.picker = &picker;
                                       // The arguments are character 1, category 4 and item 2,
                                       // which is why the marker's parent is expected to be Item2
                                       // at the end.
                                       auto& marker =
                                           parts.rt.createObject("Lock0", parts.thumbnail(1, 4, 2));
                                       (void)marker;
                                   }}}});
    EXPECT_TRUE(f.log.contains("Main: adding test-picker"));
    EXPECT_EQ(f.gm->picker->parent()->name(), "Overlays");
    EXPECT_EQ(f.find("PickerClose"), nullptr);  // no stand-in once the real one is there
    EXPECT_EQ(f.find("Lock0")->parent()->name(), "Item2");
}

// The scene as the game registers it, with the objects of every folder this build links.
TEST(MainSceneTest, CompleteSceneBindingsAllResolve) {
    // Loading is held back so that the registrations can be checked by name and by number before
    // the scene is built.
    MainFixture f({.parts = tb::test::MainOptions::Parts::Linked, .load = false});
    EXPECT_TRUE(f.rt.hasScene("Main"));
    EXPECT_TRUE(f.rt.hasScene(1));
    EXPECT_TRUE(f.rt.hasScene(0));
    f.load();
    std::vector<std::string> broken;
    f.rt.forEachObject([&](tb::GameObject& o) {
        for (auto* button : o.getComponents<tb::Button>())
            for (const auto& b : button->bindings())
                if (!b.target || !b.target->ops().find(b.op))
                    broken.push_back(o.name() + " -> " + b.describe());
    });
    EXPECT_TRUE(broken.empty()) << testing::PrintToString(broken);
}

// Thumbnails scroll inside their bar's frame, not over it.
TEST(MainSceneTest, ItemBarViewportKeepsItsMarginsOnBothSides) {
    MainFixture f;
    tb::GameObject* bar = f.cc->ShowBar[2].get();
    bar->setActive(true);
    const auto outer = tb::RectTransform::of(*bar).worldCorners();
    const auto inner = tb::RectTransform::of(*bar->child(0)).worldCorners();
    // The margin is 16 parts in 1280 of the bar's measured width, so the check does not depend on
    // the scale of world units. A bar 640 wide should have margins of 8, give or take 0.4.
    const float margin = (outer[2].x - outer[0].x) * 16.0f / 1280.0f;
    EXPECT_NEAR(inner[0].x - outer[0].x, margin, margin * 0.05f);
    EXPECT_NEAR(outer[2].x - inner[2].x, margin, margin * 0.05f);
}

// The editor's top row reads as one line: every button's caption on the same baseline, whatever
// the button's size.
TEST(MainSceneTest, TheEditorsTopRowCaptionsShareOneLine) {
    MainFixture f({.parts = tb::test::MainOptions::Parts::Linked});
    // Zero stands for not measured yet. The first caption in the list, Home's, sets the line and
    // the others are compared with it.
    float first = 0;
    for (const char* name : {"Home", "Undo", "Redo", "Randomise", "ShareCharacter", "SaveCharacter"}) {
        tb::GameObject* button = f.find(name);
        ASSERT_NE(button, nullptr) << name;
        tb::GameObject* caption = button->findDescendant("Caption");
        ASSERT_NE(caption, nullptr) << name;
        const float bottom = tb::RectTransform::of(*caption).worldCorners()[0].y;
        if (first == 0) first = bottom;
        // The tolerance is one percent of the height plus half a unit: for a line at 300 a caption
        // may be off by 3.5.
        EXPECT_NEAR(bottom, first, 0.01f * std::abs(first) + 0.5f) << name;
    }
}

// One ring object serves the thumbnails by changing its parent: a tap moves it under the chosen
// item, and Remove sends it back to ManuPanel.
TEST(MainSceneTest, RemovingTakesTheSelectionRingOffTheThumbnail) {
    MainFixture f;
    f.gm->StartNewGame(1);
    f.rt.advance(0.2);
    f.cc->SelectedButton(4);
    tb::GameObject* thumb = f.find("Bar1_4")->findDescendant("Item3");
    thumb->getComponent<ActiveSelectionImage>()->click();
    tb::GameObject* ring = f.find("SelectionRing");
    // The ring must be on the thumbnail first, or finding it elsewhere after Remove would prove
    // nothing.
    ASSERT_EQ(ring->parent(), thumb);
    tb::GameObject* remove = f.find("Bar1_4")->findDescendant("Remove");
    remove->getComponent<tb::Button>()->press();
    // Item numbers start at 0, so -1 is the value for wearing nothing in this category.
    EXPECT_EQ(f.gm->OptionNumHairs, -1);
    EXPECT_EQ(ring->parent()->name(), "ManuPanel");
}

}  // namespace

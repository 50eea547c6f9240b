// The gallery inside the real "Main" scene, driven through its buttons as a player would: save,
// go home, reopen, change, save again, delete, and find the result after a restart.
#include <gtest/gtest.h>

#include "editor/CanvasController.h"
#include "editor/GameManager.h"
#include "editor/Thumbnails.h"
#include "gallery/ClickPicture.h"
#include "gallery/GalleryScene.h"
#include "gallery/LoadGallery.h"
#include "gallery/ScreenShotTake.h"
#include "platform/core/Log.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppInfo.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/StateProviders.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/TempFolder.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "support/MainFixture.h"

namespace {

// One run of the game on a data folder: "Main" as the game builds it, headless, with pictures
// captured as small plain ones.
struct MainRun : tb::test::MainFixture {
    explicit MainRun(const std::filesystem::path& dir)
        : MainFixture({.parts = tb::test::MainOptions::Parts::Linked,
                       .dataDir = dir,
                       .capture = tb::test::MainOptions::Capture::StandIn,
                       .settle = 4}) {}

    // A tap, and the moment the game takes to answer it.
    void press(tb::GameObject* o) {
        MainFixture::press(o);
        rt.advance(0.2);
    }
    void press(std::string_view name) { press(find(name)); }
    GameManager& editor() { return *rt.findWithTag("GameManager")->getComponent<GameManager>(); }
    tb::GameObject* slot(int i) { return find("Slot" + std::to_string(i)); }
    tb::GameObject* page(int i) { return find("Page" + std::to_string(i)); }
    std::string label(tb::GameObject* entry) { return entry->child(3)->getComponent<tb::Text>()->text(); }
    // The category's button on the bar, then the item's thumbnail.
    void tapItem(int character, int category, int option) {
        press("Category" + std::to_string(category));
        tb::GameObject* bar = find("Bar" + std::to_string(character) + "_" + std::to_string(category));
        ASSERT_NE(bar, nullptr);
        auto* item = bar->findDescendant("Item" + std::to_string(option));
        ASSERT_NE(item, nullptr);
        item->getComponent<ActiveSelectionImage>()->click();
        rt.advance(0.2);
    }
    void saveAs(const std::string& name) {
        press("SaveCharacter");
        ASSERT_TRUE(find("NamePanel")->activeSelf());
        find("NameInput")->getComponent<tb::InputField>()->setText(name);
        press("SaveName");
        rt.advance(2.5);
        ASSERT_TRUE(find("saved")->activeSelf()) << name;
        press(find("saved")->findDescendant("OK"));
    }
};

TEST(MainGallery, SaveReopenChangeDeleteAndRestart) {
    tb::test::TempFolder dir;
    {
        MainRun run(dir.path());
        EXPECT_NE(run.find("LoadGallery1"), nullptr);
        EXPECT_NE(run.page(53), nullptr);
        EXPECT_NE(run.slot(49), nullptr);
        EXPECT_NE(run.find("DefaultGirl"), nullptr);
        EXPECT_NE(run.find("DefaultBoy"), nullptr);

        run.press("Female");
        run.tapItem(1, 2, 3);
        run.tapItem(1, 4, 5);
        run.saveAs("Anna");
        EXPECT_EQ(run.prefs.getString("GirlPath1"), "TailorbirdGirl1?Anna");

        run.press("Home");  // saved, so no question
        EXPECT_TRUE(run.find("MainPanel")->activeInHierarchy());
        run.press("GalleryButton");
        ASSERT_TRUE(run.slot(0)->activeInHierarchy());
        EXPECT_EQ(run.label(run.slot(0)), "Anna");
        EXPECT_TRUE(run.page(0)->activeSelf());

        run.press(run.slot(0));  // reopen
        EXPECT_TRUE(CanvasController::Is_in_EditMode);
        EXPECT_EQ(run.editor().OptionNumShirt, 3);
        EXPECT_EQ(run.editor().OptionNumHairs, 5);
        run.tapItem(1, 4, 7);
        run.saveAs("Anna 2");

        run.press("Home");
        run.press("GalleryButton");
        run.press(run.slot(0)->findDescendant("Delete"));
        run.press(run.slot(0)->findDescendant("DeletePanel")->findDescendant("Yes"));
        run.rt.advance(2);
        EXPECT_FALSE(run.prefs.hasKey("GirlPath1"));
        EXPECT_EQ(run.label(run.slot(0)), "Anna 2");
    }
    MainRun next(dir.path());
    next.press("GalleryButton");
    ASSERT_TRUE(next.slot(0)->activeInHierarchy());
    EXPECT_FALSE(next.slot(1)->activeSelf());
    EXPECT_EQ(next.label(next.slot(0)), "Anna 2");
    ASSERT_TRUE(next.page(0)->activeSelf());
    EXPECT_FALSE(next.page(1)->activeSelf());
    EXPECT_EQ(next.label(next.page(0)), "Anna 2");
    next.press(next.page(0)->findDescendant("Edit"));
    EXPECT_EQ(next.editor().OptionNumShirt, 3);
    EXPECT_EQ(next.editor().OptionNumHairs, 7);
}

// A long name stays on one line in its small slot, shortened with "…"; the large page, with room
// for it, shows it whole.
TEST(MainGallery, ALongNameFitsItsSlot) {
    tb::test::TempFolder dir;
    MainRun run(dir.path());
    tb::SoftwareRenderer renderer{run.rt, 1280, 720};  // measures the labels
    const std::string name = "Fiona Wolfeschlegelstein";
    run.press("Female");
    run.tapItem(1, 2, 3);
    run.saveAs(name);
    run.press("Home");
    run.press("GalleryButton");
    ASSERT_TRUE(run.slot(0)->activeInHierarchy());
    const tb::GameObject* label = run.slot(0)->child(3);
    const auto* text = label->getComponent<tb::Text>();
    ASSERT_GT(text->measure(name).x, 0) << "labels are measured";
    EXPECT_EQ(text->text().rfind("Fiona W", 0), 0u) << text->text();
    EXPECT_EQ(text->text().substr(text->text().size() - 3), "\u2026");
    EXPECT_LE(text->measure(text->text()).x, tb::RectTransform::of(*run.slot(0)->child(3)).rect().width);
    EXPECT_EQ(run.label(run.page(0)), name);
}

}  // namespace

// Saving against the store: a save is reported only once its record is in the file, a damaged
// record counter stops saving before anything is overwritten, and pictures no record names are
// moved out of the way at start, never deleted.
#include <climits>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "gallery/GalleryFixture.h"
#include "gallery/LostAndFound.h"
#include "platform/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string noticeText(tb::GameObject* panel) {
    tb::GameObject* text = panel ? panel->findDescendant("Text") : nullptr;
    return text ? text->getComponent<tb::Text>()->text() : std::string();
}

std::vector<std::string> lines(const tb::PreferenceStore& prefs) {
    std::vector<std::string> out;
    for (const auto& e : prefs.entries()) out.push_back(e.line());
    return out;
}

TEST(SaveStorage, DamagedCounterRefusesToSaveAndOverwritesNothing) {
    struct Case {
        const char* name;
        std::function<void(tb::PreferenceStore&)> spoil;
    } cases[] = {
        // Used to spin for ever: the name check's loop counter overflowed.
        {"largest integer", [](tb::PreferenceStore& p) { p.setInt("GirlNum", INT_MAX); }},
        {"out of range", [](tb::PreferenceStore& p) { p.setInt("GirlNum", 100000); }},
        {"negative", [](tb::PreferenceStore& p) { p.setInt("GirlNum", -3); }},
        // Used to read as 0, so the next save overwrote record 1.
        {"text", [](tb::PreferenceStore& p) { p.setString("GirlNum", "1"); }},
        // Would give out number 1 again, over the record that has it.
        {"behind its records", [](tb::PreferenceStore& p) { p.setInt("GirlNum", 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GalleryFixture f;
        f.prefs.setString("GirlPath1", "TailorbirdGirl1?Anna");
        f.prefs.setInt("Girl1P", 4);
        c.spoil(f.prefs);
        const auto before = lines(f.prefs);
        f.dress(1);
        f.save(1, "New");
        EXPECT_EQ(lines(f.prefs), before);
        EXPECT_EQ(f.captures, 0);
        EXPECT_FALSE(f.g.shot->saved->activeSelf());
        EXPECT_FALSE(f.g.shot->NamePanel->activeSelf());
        EXPECT_TRUE(f.g.shot->SaveFailedPanel->activeSelf());
        EXPECT_NE(noticeText(f.g.shot->SaveFailedPanel.get()).find("damaged"), std::string::npos)
            << noticeText(f.g.shot->SaveFailedPanel.get());
        EXPECT_FALSE(f.g.shot->saving());
    }
}

TEST(SaveStorage, RecordThatCannotBeStoredIsNotReportedAsSaved) {
    tb::test::TempFolder tmp;
    {
        GalleryFixture f(tmp.path());
        f.dress(1);
        f.save(1, "Keep");
        ASSERT_EQ(f.getString("GirlPath1"), "TailorbirdGirl1?Keep");

        f.choose(1, 2, 2);
        f.cc->character = 1;
        ScreenShotTake::checker = true;
        f.g.shot->TakeScreenShot();
        f.nameField().setText("Lost");
        f.g.shot->TakeScreenShotWithName();
        // The number is stored; then another writer holds the file while the record goes in.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((tmp.path() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        f.settle();
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        EXPECT_FALSE(f.g.shot->saved->activeSelf());
        EXPECT_TRUE(f.g.shot->SaveFailedPanel->activeSelf());
        EXPECT_NE(noticeText(f.g.shot->SaveFailedPanel.get()).find("could not be saved"), std::string::npos);
        EXPECT_FALSE(fs::exists(f.pictureOf("Girl", 2, "Lost"))) << "the picture of an unsaved record stays";
        EXPECT_TRUE(ScreenShotTake::checker);
        EXPECT_EQ(f.smallGallery(), std::vector<std::string>{"Girl1"});
        // Nothing of the failed record is waiting to be written later either.
        EXPECT_TRUE(f.prefs.flush());

        // With the file free again the next save goes through.
        f.save(1, "Again");
        EXPECT_EQ(f.getString("GirlPath3"), "TailorbirdGirl3?Again");
    }
    tb::PreferenceStore again = tb::PreferenceStore::open(tmp.path() / "prefs.sqlite");
    EXPECT_EQ(again.getString("GirlPath1"), "TailorbirdGirl1?Keep");
    EXPECT_FALSE(again.hasKey("GirlPath2"));
    EXPECT_FALSE(again.hasKey("Girl2P"));
    EXPECT_EQ(again.getInt("GirlNum"), 3);  // number 2 stays used, as after a crash
    EXPECT_TRUE(again.hasKey("Girl3BackGColor"));
    EXPECT_TRUE(fs::exists(tmp.path() / "TailorbirdGirl1?Keep"));
}

TEST(SaveStorage, UnlistedPicturesMoveToLostAndFound) {
    tb::test::TempFolder tmp;
    auto folder = tb::DataFolder::open(tmp.path());
    ASSERT_TRUE(folder);
    tb::PreferenceStore prefs = tb::PreferenceStore::inMemory();
    prefs.setString("GirlPath1", "TailorbirdGirl1?Anna");
    prefs.setString("BoyPath3", "TailorbirdBoy3?Bo");
    prefs.setString("GirlPathX", "TailorbirdGirl2?Gone");  // not a path key: names nothing
    for (const char* name :
         {"TailorbirdGirl1?Anna", "TailorbirdBoy3?Bo", "TailorbirdGirl2?Gone", "TailorbirdBoy7?x",
          "prefs.sqlite", "TailorbirdGirlX?z", "notes.png", "Other1?y"})
        ASSERT_TRUE(tb::files::writeAll(tmp.path() / name, std::string(name)));
    fs::create_directory(tmp.path() / "lost+found");
    ASSERT_TRUE(
        tb::files::writeAll(tmp.path() / "lost+found" / "TailorbirdGirl2?Gone", std::string("older")));

    EXPECT_EQ(gallery::moveUnlistedPictures(*folder, prefs, "Tailorbird"), 2);
    EXPECT_EQ(tb::test::folderNames(tmp.path()),
              (std::vector<std::string>{"Other1?y", "TailorbirdBoy3?Bo", "TailorbirdGirl1?Anna",
                                        "TailorbirdGirlX?z", "lost+found", "notes.png", "prefs.sqlite"}));
    EXPECT_EQ(
        tb::test::folderNames(tmp.path() / "lost+found"),
        (std::vector<std::string>{"TailorbirdBoy7?x", "TailorbirdGirl2?Gone", "TailorbirdGirl2?Gone (2)"}));
    // Moved whole, and the older one is untouched.
    EXPECT_EQ(tb::files::readAll(tmp.path() / "lost+found" / "TailorbirdGirl2?Gone (2)")->size(),
              std::string("TailorbirdGirl2?Gone").size());
    EXPECT_EQ(tb::files::readAll(tmp.path() / "lost+found" / "TailorbirdGirl2?Gone")->size(), 5u);
}

}  // namespace

// Saving: numbers, names, the notices, the limit and a capture that produces nothing.
#include <gtest/gtest.h>

#include "gallery/GalleryFixture.h"
#include "platform/ui/Input.h"

namespace {

// After three saves the counter is 3, and deleting number 2 doesn't lower it, so the next save
// becomes 4 and leaves the gap. Reusing 2 would mix the new record with keys the deleted one left
// behind.
TEST(Saving, NumbersAreNeverGivenOutTwice) {
    GalleryFixture f;
    f.dress(1);
    for (const char* name : {"A", "B", "C"}) f.save(1, name);
    f.slot(1)->YesDelete();  // the slots hold Girl1, Girl2, Girl3: delete the second
    f.settle();
    f.dress(1);
    f.save(1, "D");

    EXPECT_EQ(f.getInt("GirlNum"), 4);
    EXPECT_TRUE(f.has("GirlPath1"));
    EXPECT_FALSE(f.has("GirlPath2"));
    EXPECT_TRUE(f.has("GirlPath3"));
    EXPECT_EQ(f.getString("GirlPath4"), "TailorbirdGirl4?D");
    // A deleted record's keys remain with -1 in them. The string read of Girl2PC gives an empty
    // text because the value has become an integer, while the base colour is left as it was.
    EXPECT_EQ(f.getInt("Girl2P"), -1);
    EXPECT_EQ(f.getString("Girl2PC"), "");  // now an integer
    EXPECT_EQ(f.getInt("Girl2PC"), -1);
    EXPECT_EQ(f.getString("Girl2BaseColor"), f.getString("Girl1BaseColor"));
    EXPECT_FALSE(f.getString("Girl2BaseColor").empty());
    EXPECT_FALSE(tb::files::exists(f.pictureOf("Girl", 2, "B")));
    EXPECT_TRUE(tb::files::exists(f.pictureOf("Girl", 4, "D")));
    EXPECT_EQ(f.smallGallery(), (std::vector<std::string>{"Girl1", "Girl3", "Girl4"}));
}

// Follows one save along the clock. The number is taken as soon as the name is confirmed, the
// record appears between 0.9 and 1.1 seconds later, and the saved notice and the ad calls have
// come by 2.1 seconds.
TEST(Saving, RecordFollowsTheOutfitAndTheSaveItsTiming) {
    GalleryFixture f;
    f.choose(1, 4, 2);
    f.colour(1, 4, 2, "052052052255");
    // Emptied so the list compared at the end holds only the calls made during this save.
    f.ads->calls.clear();
    f.cc->character = 1;
    ScreenShotTake::checker = true;
    f.g.shot->TakeScreenShot();
    ASSERT_TRUE(f.g.shot->NamePanel->activeSelf());
    f.nameField().setText("Anna");
    f.g.shot->TakeScreenShotWithName();
    EXPECT_EQ(f.getInt("GirlNum"), 1);  // raised at once
    EXPECT_FALSE(f.g.shot->NamePanel->activeSelf());
    EXPECT_TRUE(f.g.shot->cam->activeSelf());
    EXPECT_FALSE(f.has("GirlPath1"));
    f.rt.advance(0.9);
    EXPECT_FALSE(f.has("GirlPath1"));
    f.rt.advance(0.2);
    EXPECT_EQ(f.getString("GirlPath1"), "TailorbirdGirl1?Anna");
    EXPECT_EQ(f.getInt("Girl1H"), 2);
    EXPECT_EQ(f.getString("Girl1HC"), "052052052255");
    EXPECT_FALSE(ScreenShotTake::checker);
    // The record is stored by now, but the flash is still showing, so neither the notice nor an ad
    // may appear yet.
    EXPECT_TRUE(f.g.shot->flash->activeSelf());
    EXPECT_FALSE(f.g.shot->saved->activeSelf());
    EXPECT_EQ(f.ads->count("ShowAd"), 0);
    f.rt.advance(1.0);
    EXPECT_TRUE(f.g.shot->saved->activeSelf());
    EXPECT_FALSE(f.g.shot->cam->activeSelf());
    EXPECT_EQ(f.ads->calls, (std::vector<std::string>{"ShowAd", "LoadAd"}));
    EXPECT_TRUE(f.gm->mainReLoad);
    // Closing the notice also empties the name field, so the next prompt doesn't start with the
    // old name.
    f.g.shot->DisableSaved();
    EXPECT_EQ(f.nameField().text(), "");
    EXPECT_FALSE(f.g.shot->saved->activeSelf());
}

// The prompt is used from the keyboard alone: it opens focused, Return saves, Escape cancels.
TEST(Saving, NamePromptTakesTheKeyboard) {
    GalleryFixture f;
    auto& in = tb::Input::of(f.rt);
    // The frame after TakeScreenShot is needed before the focus is checked. The ASSERT inside
    // returns from this lambda only, not from the test.
    auto open = [&] {
        f.cc->character = 1;
        ScreenShotTake::checker = true;
        f.g.shot->TakeScreenShot();
        f.rt.step(1.0 / 60);
        ASSERT_TRUE(f.g.shot->NamePanel->activeSelf());
        EXPECT_TRUE(f.nameField().isFocused());
    };
    // Two frames follow each key, so that its effects have been carried out before the checks.
    auto press = [&](tb::Key k) {
        in.feedKey(k);
        f.rt.step(1.0 / 60);
        f.rt.step(1.0 / 60);
    };
    // The box is wide enough for a long name, not a square.
    f.rt.step(1.0 / 60);
    EXPECT_GE(f.nameField().gameObject().getComponent<tb::UiImage>()->drawRect().size().x, 400.0f);

    open();
    in.feedText("Anna");
    f.rt.step(1.0 / 60);
    EXPECT_EQ(f.nameField().text(), "Anna");
    press(tb::Key::Return);
    EXPECT_FALSE(f.g.shot->NamePanel->activeSelf());
    EXPECT_EQ(f.getInt("GirlNum"), 1);
    f.settle();
    EXPECT_EQ(f.getString("GirlPath1"), "TailorbirdGirl1?Anna");
    f.g.shot->DisableSaved();

    // A refused name leaves the prompt open and the field ready for the next try.
    open();
    // The field is empty here, because DisableSaved cleared it, so Return submits an empty name.
    // The refusal must not use up a number.
    press(tb::Key::Return);
    EXPECT_TRUE(f.g.shot->NamePanel->activeSelf());
    EXPECT_TRUE(f.g.shot->ShowText->activeSelf());
    EXPECT_TRUE(f.nameField().isFocused());
    EXPECT_EQ(f.getInt("GirlNum"), 1);

    in.feedText("Bea");
    f.rt.step(1.0 / 60);
    press(tb::Key::Escape);
    EXPECT_FALSE(f.g.shot->NamePanel->activeSelf());
    // Settling after Escape gives a save that had been started by mistake the time to show itself;
    // the typed "Bea" must leave neither a number nor a path key.
    f.settle();
    EXPECT_EQ(f.getInt("GirlNum"), 1);
    EXPECT_FALSE(f.has("GirlPath2"));

    // Return in some other field while the prompt is closed saves nothing.
    press(tb::Key::Return);
    EXPECT_EQ(f.getInt("GirlNum"), 1);
}

// "Ann" and "ann" are two names, and each character has its own set, so the same name can be used
// once for her and once for him.
TEST(Saving, DisplayNamesAreComparedPerCharacterAndCaseSensitively) {
    GalleryFixture f;
    f.save(1, "Ann");
    f.save(1, "ann");
    EXPECT_EQ(f.getInt("GirlNum"), 2);
    f.save(2, "Ann");  // the male character has its own names
    EXPECT_EQ(f.getInt("BoyNum"), 1);

    // Emptied so that only the refused save is seen: Photo_Saved is reported even though the name
    // was turned down and no record was made.
    f.analytics.events.clear();
    f.save(1, "Ann");
    EXPECT_EQ(f.getInt("GirlNum"), 2);
    EXPECT_TRUE(f.g.shot->ShowText->activeSelf());
    EXPECT_TRUE(f.g.shot->NamePanel->activeSelf());
    EXPECT_EQ(f.analytics.events, (std::vector<std::string>{"Photo_Saved"}));

    // Deleting a record frees its name but not its number, so "Ann" can be used again and is
    // stored as number 3.
    f.slot(0)->YesDelete();  // Girl1, "Ann"
    f.settle();
    f.save(1, "Ann");
    EXPECT_EQ(f.getInt("GirlNum"), 3);
    EXPECT_EQ(f.getString("GirlPath3"), "TailorbirdGirl3?Ann");
}

// The first "?" in the file name ends the tag, and the next one ends the shown name:
// "TailorbirdGirl1?Ann?ie" is stored whole and shown as "Ann". Names are compared as shown, so a
// plain "Ann" is then refused as a duplicate.
TEST(Saving, NameWithQuestionMarkIsStoredAsTypedAndShownUpToIt) {
    GalleryFixture f;
    f.save(1, "Ann?ie");
    EXPECT_EQ(f.getString("GirlPath1"), "TailorbirdGirl1?Ann?ie");
    EXPECT_EQ(f.slotLabel(0), "Ann");
    f.save(1, "Ann");  // compared by the part before the "?"
    EXPECT_EQ(f.getInt("GirlNum"), 1);
    EXPECT_TRUE(f.g.shot->ShowText->activeSelf());
}

TEST(Saving, LongestNameTheCheckLetsThroughIsSaved) {
    GalleryFixture f;
    // Shortens the name one byte at a time until the check accepts it, so the test follows the
    // check's own limit instead of repeating a number. A name at that limit must make it all the
    // way to the file, temporary name included.
    std::string name(255, 'n');
    while (!gallery::unsafeNameReason(name, gallery::pathValue(f.info.productName, "Girl", 1, name)).empty())
        name.pop_back();
    // A plain label takes the place of the input field, so the name reaches the save exactly as
    // built here.
    auto& bare = f.rt.createObject("BareLabel").addComponent<tb::Text>();
    f.g.shot->name = &bare;
    bare.setText(name);
    f.cc->character = 1;
    ScreenShotTake::checker = true;
    f.g.shot->TakeScreenShot();
    f.g.shot->TakeScreenShotWithName();
    f.settle();
    EXPECT_EQ(f.getString("GirlPath1"), gallery::pathValue(f.info.productName, "Girl", 1, name));
    EXPECT_TRUE(tb::files::exists(f.pictureOf("Girl", 1, name)));
    EXPECT_EQ(f.smallGallery(), std::vector<std::string>{"Girl1"});
}

// Each name goes through the full save path, and the wait after it gives a wrongly accepted one
// time to leave a number, a capture or a file.
TEST(Saving, UnsafeAndEmptyNamesAreRefusedAndNothingIsWritten) {
    const std::string names[] = {
        "",           "../../evil",         "a/b", "a\\b", ".", "..", std::string("nul\0x", 5),
        "line\nfeed", std::string(300, 'x')};
    GalleryFixture f;
    // The input field drops control characters itself; a label without one passes them on.
    auto& bare = f.rt.createObject("BareLabel").addComponent<tb::Text>();
    // Taken before the first attempt and compared after the last, so a stray file under whatever
    // name would be noticed.
    const auto before = tb::test::folderNames(f.root);
    for (const auto& name : names) {
        SCOPED_TRACE(name.size() > 20 ? std::to_string(name.size()) + " bytes" : name);
        f.g.shot->name = &bare;
        bare.setText(name);
        f.cc->character = 1;
        ScreenShotTake::checker = true;
        f.g.shot->TakeScreenShot();
        f.g.shot->TakeScreenShotWithName();
        f.settle();
        EXPECT_EQ(f.getInt("GirlNum"), 0);
        EXPECT_TRUE(f.g.shot->ShowText->activeSelf());
        auto* why = f.g.shot->ShowText->findDescendant("Text")->getComponent<tb::Text>();
        EXPECT_FALSE(why->text().empty());
        // The reason shown must not be the one for duplicates, which would mislead the player: no
        // record exists in this gallery.
        EXPECT_NE(why->text(), "That name is already used.");
        // A refused name leaves the prompt open, so it is closed by hand before the next name is
        // tried.
        f.g.shot->NamePanel->setActive(false);
    }
    EXPECT_EQ(f.captures, 0);
    EXPECT_EQ(tb::test::folderNames(f.root), before);
    EXPECT_FALSE(std::filesystem::exists(f.root.parent_path() / "evil"));
}

// With checker false there are no unsaved changes, so the notice comes up in place of the name
// prompt.
TEST(Saving, NothingToSaveShowsItsNotice) {
    GalleryFixture f;
    ScreenShotTake::checker = false;
    f.g.shot->TakeScreenShot();
    EXPECT_TRUE(f.g.shot->NoSavePanel->activeSelf());
    EXPECT_FALSE(f.g.shot->NamePanel->activeSelf());
    f.g.shot->DisableUnSaved();
    EXPECT_FALSE(f.g.shot->NoSavePanel->activeSelf());
}

// Both starting states are tried because code that merely toggled the drawer would pass with it
// open and fail with it closed.
TEST(Saving, SaveClosesAnOpenDrawerAndNeverOpensIt) {
    GalleryFixture f;
    ScreenShotTake::checker = true;
    ASSERT_FALSE(f.cc->pressCount);
    f.g.shot->TakeScreenShot();
    EXPECT_FALSE(f.cc->pressCount) << "a closed drawer stays closed behind the prompt";
    EXPECT_TRUE(f.g.shot->NamePanel->activeSelf());
    f.g.shot->NamePanel->setActive(false);
    f.cc->plusButtonBress();
    ASSERT_TRUE(f.cc->pressCount);
    f.g.shot->TakeScreenShot();
    EXPECT_FALSE(f.cc->pressCount);
}

TEST(Saving, LimitOfFiftyCountsEverySavedCharacter) {
    GalleryFixture f;
    // Even numbers save the female character and odd ones the male, giving 25 and 24. Neither is
    // near fifty alone, so the limit can only be reached by adding the two together. The names
    // "c0" to "c48" differ, so none is refused.
    for (int i = 0; i < 49; ++i) f.save(i % 2 ? 2 : 1, std::to_string(i).insert(0, "c"));
    EXPECT_EQ(f.gm->Current_SaveItems, 49);
    ScreenShotTake::checker = true;
    f.g.shot->TakeScreenShot();
    EXPECT_TRUE(f.g.shot->NamePanel->activeSelf());
    f.g.shot->NamePanel->setActive(false);

    f.save(2, "fiftieth");
    EXPECT_EQ(f.gm->Current_SaveItems, 50);
    EXPECT_EQ(f.smallGallery().size(), 50u);
    // The save before has cleared checker. Without setting it again, the notice for nothing to
    // save could come first and the limit would not be tested.
    ScreenShotTake::checker = true;
    f.g.shot->TakeScreenShot();
    EXPECT_FALSE(f.g.shot->NamePanel->activeSelf());
    EXPECT_TRUE(f.cc->Limit_Panel->activeSelf());
}

TEST(Saving, LimitCountsTheStoredRecordsNotTheLoadedPictures) {
    GalleryFixture f;
    // Fifty records the galleries have not loaded yet, as just after start.
    for (int i = 1; i <= gallery::kSaveLimit; ++i)
        f.prefs.setString(gallery::pathKey("Girl", i), gallery::pathValue("Tailorbird", "Girl", i, "c"));
    // The counter has to agree with the records, because one that lags behind them is treated as
    // damaged and would stop the save for another reason.
    f.prefs.setInt("GirlNum", gallery::kSaveLimit);
    // Confirms the starting point: the loaded count is still under the limit, so the refusal below
    // must come from the stored records.
    ASSERT_LT(f.gm->Current_SaveItems, gallery::kSaveLimit);
    ScreenShotTake::checker = true;
    f.g.shot->TakeScreenShot();
    EXPECT_FALSE(f.g.shot->NamePanel->activeSelf());
    EXPECT_TRUE(f.cc->Limit_Panel->activeSelf());
}

// A capture that leaves no file must end with the editor usable again: the panel is back, the
// camera is off and the changes still count as unsaved. Only the number is spent, so the next try
// is stored as number 2.
TEST(Saving, CaptureWithoutAFileStoresNothingAndSaysSo) {
    GalleryFixture f;
    f.captureFails = true;
    f.save(1, "Lost");
    EXPECT_EQ(f.getInt("GirlNum"), 1);  // the number stays used
    EXPECT_FALSE(f.has("GirlPath1"));
    EXPECT_FALSE(f.has("Girl1P"));
    EXPECT_FALSE(f.g.shot->saved->activeSelf());
    EXPECT_TRUE(f.g.shot->SaveFailedPanel->activeSelf());
    EXPECT_TRUE(f.g.shot->panel->activeSelf());
    EXPECT_FALSE(f.g.shot->cam->activeSelf());
    EXPECT_TRUE(ScreenShotTake::checker);  // the changes are still unsaved
    EXPECT_TRUE(f.log.containsError("could not be saved"));

    f.captureFails = false;
    f.save(1, "Lost");  // the name was never stored, so it is free
    EXPECT_EQ(f.getString("GirlPath2"), "TailorbirdGirl2?Lost");
    EXPECT_EQ(f.smallGallery(), std::vector<std::string>{"Girl2"});
}

// Tries both ways in while the first save is waiting: opening the prompt, and confirming a name
// directly without it. One number, one record and one capture must come out.
TEST(Saving, SecondSaveCannotStartWhileOneIsUnderWay) {
    GalleryFixture f;
    f.cc->character = 1;
    ScreenShotTake::checker = true;
    f.g.shot->TakeScreenShot();
    f.nameField().setText("First");
    f.g.shot->TakeScreenShotWithName();
    ASSERT_TRUE(f.g.shot->saving());
    // Set again so that the prompt stays shut because a save is running, and not because there is
    // nothing to save.
    ScreenShotTake::checker = true;
    f.g.shot->TakeScreenShot();
    EXPECT_FALSE(f.g.shot->NamePanel->activeSelf());
    f.nameField().setText("Second");
    f.g.shot->TakeScreenShotWithName();
    f.settle();
    EXPECT_FALSE(f.g.shot->saving());
    EXPECT_EQ(f.getInt("GirlNum"), 1);
    EXPECT_EQ(f.getString("GirlPath1"), "TailorbirdGirl1?First");
    EXPECT_EQ(f.captures, 1);
}

}  // namespace

namespace {

// The character is settled when the name is confirmed, not read again about a second later when
// the record is written. Otherwise the picture and path would be hers and the outfit keys his.
TEST(Saving, RecordGoesWithThePictureEvenIfTheEditorMovesOn) {
    GalleryFixture f;
    f.cc->character = 1;
    ScreenShotTake::checker = true;
    f.g.shot->TakeScreenShot();
    f.nameField().setText("Her");
    f.g.shot->TakeScreenShotWithName();
    f.cc->character = 2;  // whatever changes the character before the record is written
    f.settle();
    EXPECT_EQ(f.getString("GirlPath1"), "TailorbirdGirl1?Her");
    // FL is a key that only female records have, so its presence shows that her set of fields was
    // written.
    EXPECT_TRUE(f.has("Girl1FL"));
    EXPECT_TRUE(f.has("Girl1BackGColor"));
    // BoyNum is still 0 here, so a record written for the current character could turn up under
    // number 0 or under her number 1; both are ruled out.
    EXPECT_FALSE(f.has("Boy0P"));
    EXPECT_FALSE(f.has("Boy1P"));
}

}  // namespace

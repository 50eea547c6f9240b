// Sharing pictures of the screen, clearing them, and exporting saved characters.
#include <chrono>
#include <gtest/gtest.h>

#include "gallery/GalleryFixture.h"
#include "gallery/Import.h"
#include "platform/render/Png.h"
#include "platform/render/SoftwareRenderer.h"

namespace {

// The time-stamped picture is written off the main thread: small frames until it is shared, so
// the ten seconds of patience are never what ends the wait.
void waitForShare(GalleryFixture& f) {
    // The cap counts steps, not real time: 1,000,000 steps of 0.0005 s come to 500 s of game time.
    // Running out is silent, so callers assert the number of shares themselves. A share already in
    // the list ends the loop before its first step, so this helps only with the first share of a
    // fixture.
    for (int i = 0; i < 1000000 && f.shares.shared.empty(); ++i) f.rt.step(0.0005);
}

TEST(Share, NamesAccumulateOverARunAndEachIsShared) {
    GalleryFixture f;
    for (int i = 0; i < 3; ++i) {
        f.g.share->ShareScreenshotWithText("Look at her!");
        // The swap happens inside the call, before a frame has run: the panel has to be off and
        // the cam object on while the picture is taken. Both are back once the share has gone out.
        EXPECT_FALSE(f.g.share->panel->activeSelf());
        EXPECT_TRUE(f.g.share->cam->activeSelf());
        f.settle(0.2);
        EXPECT_TRUE(f.g.share->panel->activeSelf());
        EXPECT_FALSE(f.g.share->cam->activeSelf());
    }
    ASSERT_EQ(f.shares.shared.size(), 3u);
    // The number of the share is put in front of the digits already used: "0", then "1" before
    // "0", then "2" before "10".
    const char* expected[] = {"0screenshot.png", "10screenshot.png", "210screenshot.png"};
    for (int i = 0; i < 3; ++i) {
        const auto& r = f.shares.shared[static_cast<std::size_t>(i)];
        EXPECT_EQ(std::filesystem::path(r.filePath).filename(), expected[i]);
        EXPECT_EQ(r.body, "Look at her!");
        EXPECT_EQ(r.mimeType, "image/png");
        EXPECT_TRUE(r.showChooser);
        EXPECT_TRUE(tb::files::exists(r.filePath));
    }
    EXPECT_TRUE(f.eventLogged("Share_Photo"));
}

TEST(Share, TimeStampedPictureIsNamedByTheClock) {
    GalleryFixture f;
    f.clock.set(tb::LocalTime::fromFields(2024, 3, 7, 9, 5, 3));
    // The texture is handed over directly, so nothing has to be rendered here. Day and month come
    // first in the name and are padded to two digits: 2024, 3, 7 becomes 07-03-2024.
    f.g.share->Save_Screenshot(tb::Texture::fromImage(tb::Image(4, 4, {1, 2, 3, 255})));
    waitForShare(f);
    ASSERT_EQ(f.shares.shared.size(), 1u);
    const auto& r = f.shares.shared[0];
    EXPECT_EQ(std::filesystem::path(r.filePath).filename(), "07-03-2024_09:05:03_screenshot.png");
    EXPECT_EQ(r.body, "Test text");
    EXPECT_EQ(r.subject, "Test subject.");
    EXPECT_EQ(r.chooserTitle, "Select sharing app");
}

TEST(Share, ClearingRemovesSharedPicturesOnly) {
    GalleryFixture f;
    f.save(1, "Keep");
    // Saving into the same record number again makes a second record, which is why the picture is
    // looked up as number 2 below.
    f.save(1, "me.png");  // a saved character whose file name ends in ".png" too
    f.g.share->ShareScreenshotWithText("x");
    f.g.share->ShareScreenshotWithText("x");
    f.g.share->ShareCharacter();
    f.settle(0.2);
    f.clock.set(tb::LocalTime::fromFields(2024, 3, 7, 9, 5, 3));
    f.g.share->Save_Screenshot(tb::Texture::fromImage(tb::Image(4, 4, {1, 2, 3, 255})));
    // The earlier shares already filled the list, so wait for the saved screenshot's file itself:
    // its writer is a thread of its own and can be late on a busy machine.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (f.folder->list("*.png").size() < 5 && std::chrono::steady_clock::now() < limit) f.rt.step(0.0005);
    // Written after the wait on purpose: this file also matches "*.png", so an earlier write would
    // let the count reach five before the time-stamped picture exists.
    ASSERT_TRUE(tb::files::writeAll(f.root / "holiday.png", std::string_view("not ours")));
    // The six are the character "me.png", two text shares, shareImage.png, the time-stamped
    // picture and holiday.png. The file of "Keep" does not end in ".png" and is checked
    // separately.
    ASSERT_EQ(f.folder->list("*.png").size(), 6u);

    f.g.share->Clear_SavedScreenShots();
    EXPECT_EQ(f.folder->list("*.png"), (std::vector<std::string>{f.pictureOf("Girl", 2, "me.png"),
                                                                 (f.root / "holiday.png").string()}));
    EXPECT_TRUE(tb::files::exists(f.pictureOf("Girl", 1, "Keep")));
}

TEST(Share, SharedPictureNames) {
    // Accepted are the plain name, the name with digits in front, the fixed name of a shared
    // character, and a time stamp with or without those digits.
    for (const char* ours : {"screenshot.png", "0screenshot.png", "210screenshot.png", "shareImage.png",
                             "07-03-2024_09:05:03_screenshot.png", "07-03-2024_09:05:03_10screenshot.png"})
        EXPECT_TRUE(isSharedPictureName(ours)) << ours;
    // The whole name has to fit, not just its ending: a saved character called "screenshot.png"
    // must survive clearing, and so must a stamp written with a space in place of the underscore.
    for (const char* theirs :
         {"TailorbirdGirl3?me.png", "TailorbirdGirl3?screenshot.png", "me.png", "x0screenshot.png",
          "07-03-2024 09:05:03_screenshot.png", "screenshot.png.png", "", ".png"})
        EXPECT_FALSE(isSharedPictureName(theirs)) << theirs;
}

TEST(Share, GivesUpWhenThePictureNeverAppears) {
    GalleryFixture f;
    f.captureFails = true;
    f.g.share->ShareScreenshotWithText("x");
    // 9.5 s lies just inside the ten seconds of patience, so the panel is still hidden. One more
    // second makes 10.5 s, after which the screen is restored, nothing is shared and an error is
    // logged.
    f.settle(9.5);
    EXPECT_FALSE(f.g.share->panel->activeSelf());
    f.settle(1.0);
    EXPECT_TRUE(f.g.share->panel->activeSelf());
    EXPECT_FALSE(f.g.share->cam->activeSelf());
    EXPECT_TRUE(f.shares.shared.empty());
    EXPECT_TRUE(f.log.containsError("given up"));
}

TEST(Share, CurrentCharacterIsSharedFromTheEditor) {
    GalleryFixture f;
    f.g.share->ShareCharacter();
    f.settle(0.2);
    ASSERT_EQ(f.shares.shared.size(), 1u);
    EXPECT_EQ(std::filesystem::path(f.shares.shared[0].filePath).filename(), "shareImage.png");
}

TEST(Share, ExportCopiesASavedPictureUnderItsDisplayName) {
    GalleryFixture f;
    tb::test::TempFolder pictures;
    f.g.shot->exportFolder = pictures.path();
    f.save(1, "Anna?draft");
    f.slot(0)->ExportPicture();
    f.slot(0)->ExportPicture();  // never overwrites the first copy
    // The display name ends before the "?". "Anna 2.png" is listed first because a space sorts
    // before a dot.
    EXPECT_EQ(tb::test::folderNames(pictures.path()), (std::vector<std::string>{"Anna 2.png", "Anna.png"}));
    // The same picture, carrying the record's recipe (this test's capture writes none itself).
    const auto exported = tb::files::readAll(pictures.path() / "Anna.png");
    const auto saved = tb::files::readAll(f.pictureOf("Girl", 1, "Anna?draft"));
    ASSERT_TRUE(exported && saved);
    // Pixels are compared rather than file bytes, because the exported file also carries the
    // recipe.
    EXPECT_EQ(tb::decodePng(*exported)->pixels(), tb::decodePng(*saved)->pixels());
    const auto carried = gallery::readPictureBytes(*exported);
    ASSERT_TRUE(carried.recipe) << carried.error;
    EXPECT_EQ(*carried.recipe, *gallery::recipeOfRecord(f.prefs, true, 1));
    // Both refusals return false: the first has no source picture, the second has a good source
    // but a target name that points out of the export folder.
    EXPECT_FALSE(f.g.shot->Save_Images_To_PhoneGallery(f.root.string() + "/missing", "x"));
    EXPECT_FALSE(f.g.shot->Save_Images_To_PhoneGallery(f.pictureOf("Girl", 1, "Anna?draft"), "../out"));
}

}  // namespace

namespace {

TEST(Share, ScreenshotReadsTheRenderedScreen) {
    GalleryFixture f;
    // The renderer is attached to the fixture's runtime before the screenshot, and its 320 by 180
    // size is what the written file must show.
    tb::SoftwareRenderer renderer(f.rt, 320, 180);
    f.clock.set(tb::LocalTime::fromFields(2024, 3, 7, 9, 5, 3));
    f.g.share->Screenshot();
    waitForShare(f);
    ASSERT_EQ(f.shares.shared.size(), 1u);
    auto image = tb::loadPng(f.shares.shared[0].filePath);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 320);
    EXPECT_EQ(image->height(), 180);
}

}  // namespace

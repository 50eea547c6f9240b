// Filling the two galleries from the records, the picture cache, and page snapping.
#include <gtest/gtest.h>

#include "gallery/GalleryFixture.h"
#include "platform/render/Png.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace {

// Records female 1 and 3 and male 1 (female 2 deleted), as a player would leave them.
void femaleOneThreeMaleOne(GalleryFixture& f) {
    for (const char* name : {"F1", "F2", "F3"}) f.save(1, name);
    f.save(2, "M1");
    // Slots count from 0 and records from 1, so slot 1 is F2. Deleting it after all the saves
    // leaves a hole in the numbering: females 1 and 3.
    f.slot(1)->YesDelete();
    f.settle();
}

TEST(GalleryLoading, NoSavedCharactersLeavesBothEmpty) {
    GalleryFixture f;
    EXPECT_TRUE(f.smallGallery().empty());
    EXPECT_TRUE(f.bigGallery().empty());
    EXPECT_FALSE(f.g.small->showLoad->activeSelf());
    EXPECT_EQ(f.gm->Current_SaveItems, 0);
}

TEST(GalleryLoading, SlotsInRecordOrderFemaleFirst) {
    GalleryFixture f;
    femaleOneThreeMaleOne(f);
    EXPECT_EQ(f.smallGallery(), (std::vector<std::string>{"Girl1", "Girl3", "Boy1"}));
    EXPECT_EQ(f.slotLabel(0), "F1");
    EXPECT_EQ(f.slotLabel(1), "F3");
    EXPECT_EQ(f.slotLabel(2), "M1");
    // After the delete, position and record number differ: the second slot holds record 3. Code
    // that works on a record has to use Number, not the slot's index.
    EXPECT_EQ(f.slot(1)->Number, 3);
    EXPECT_EQ(f.slot(1)->path, f.pictureOf("Girl", 3, "F3"));
    auto* picture = f.g.small->imgObj[0]->child(1)->getComponent<tb::UiImage>();
    ASSERT_TRUE(picture->sprite());
    // The saved picture, decoded and cut to the slot's square.
    EXPECT_EQ(picture->sprite()->texture()->width(), picture->sprite()->texture()->height());
    EXPECT_GT(picture->sprite()->texture()->width(), 0);
    EXPECT_FALSE(f.g.small->showLoad->activeSelf());

    EXPECT_EQ(f.bigGallery(), std::vector<std::string>{"Girl1"});  // refilled after the delete
    // Each scroll to the end adds one page, so the two records still missing, Girl3 and Boy1, need
    // two scrolls.
    f.scrollToEnd();
    f.scrollToEnd();
    EXPECT_EQ(f.bigGallery(), (std::vector<std::string>{"Girl1", "Girl3", "Boy1"}));
}

TEST(GalleryLoading, MissingPicturesAndNumbersAreSkippedWithoutGaps) {
    GalleryFixture f;
    for (const char* name : {"A", "B", "C"}) f.save(1, name);
    // Only the file goes; the stored path stays in the preferences. The loader has to notice that
    // the file is absent and give the first slot to Girl2 instead of leaving a blank.
    tb::files::remove(f.pictureOf("Girl", 1, "A"));  // a path key whose file is gone
    f.gm->Update_Gallery();
    f.settle();
    EXPECT_EQ(f.smallGallery(), (std::vector<std::string>{"Girl2", "Girl3"}));
}

TEST(GalleryLoading, StoredPathsLeadingOutOfTheFolderAreSkippedAndNothingOutsideIsDeleted) {
    tb::test::TempFolder outside;
    // The file name has the form of a saved picture's, so the name alone gives no reason to skip
    // it; its location has to.
    const auto victim = outside / "TailorbirdGirl1?victim";
    ASSERT_TRUE(tb::savePng(tb::Image(8, 6, {1, 2, 3, 255}), victim));
    GalleryFixture f;
    for (const char* name : {"A", "B", "C"}) f.save(1, name);
    // Two ways out of the folder are set up: record 2 names a link that lies inside but points
    // outside, and record 1 holds a relative path that climbs out.
    std::filesystem::create_symlink(victim, f.root / "TailorbirdGirl2?link");
    f.prefs.setString("GirlPath1", std::filesystem::relative(victim, f.root).string());
    f.prefs.setString("GirlPath2", "TailorbirdGirl2?link");
    f.gm->Update_Gallery();
    f.settle();
    EXPECT_EQ(f.smallGallery(), std::vector<std::string>{"Girl3"});
    EXPECT_TRUE(f.log.containsError("leads outside the data folder"));
    // Refusal has to come before decoding, so the outside picture must not be in the cache either.
    EXPECT_FALSE(f.g.cache->DoesExist(victim.string()));

    // A delete handed an outside path by any other way removes the record's keys only.
    ClickPicture* entry = f.slot(0);
    // Slot 0 is Girl3 here, because records 1 and 2 were skipped. Its path is replaced with one
    // that resolves to the outside file, so the delete meets a path that the loader never checked.
    entry->path = (f.root / std::filesystem::relative(victim, f.root)).string();
    entry->YesDelete();
    f.settle();
    EXPECT_TRUE(tb::files::exists(victim));
    EXPECT_FALSE(f.has("GirlPath3"));
}

TEST(GalleryLoading, PicturesLargerThanAScreenAreRefusedFromTheirHeader) {
    GalleryFixture f;
    f.save(1, "Huge");
    // The saved picture's header rewritten to claim 8192 x 8192.
    auto bytes = *tb::files::readAll(f.pictureOf("Girl", 1, "Huge"));
    // A PNG stores its width at byte 16 and its height at byte 20, each as four bytes with the
    // highest first. Setting the third byte to 0x20 and the others to 0 gives 0x00002000, which is
    // 8192.
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j) bytes[static_cast<std::size_t>(16 + k * 4 + j)] = j == 2 ? 0x20 : 0;
    ASSERT_TRUE(tb::files::writeAll(f.pictureOf("Girl", 1, "Huge"), bytes));
    // The cache is keyed by path, so a picture kept from the save would hide the rewritten file.
    // Dropping it makes the refill read the new header.
    f.g.cache->DeleteImage(f.pictureOf("Girl", 1, "Huge"));
    f.gm->Update_Gallery();
    f.settle();
    EXPECT_TRUE(f.log.containsError("PNG decode refused: 8192 x 8192"));
    EXPECT_EQ(f.smallGallery(), std::vector<std::string>{"Girl1"});  // listed, shown blank
    auto* picture = f.g.small->imgObj[0]->child(1)->getComponent<tb::UiImage>();
    ASSERT_TRUE(picture->sprite());
    EXPECT_EQ(picture->sprite()->texture()->width(), 73);
}

TEST(GalleryLoading, PicturesAreDecodedOncePerRun) {
    GalleryFixture f;
    f.save(1, "A");
    // The picture is loaded before the gallery asks for it. The slot must then show this very
    // sprite and the count must stay at 1, which shows that the refill took it from the cache.
    auto sprite = f.g.cache->LoadImage(f.pictureOf("Girl", 1, "A"));
    ASSERT_TRUE(sprite);
    f.gm->Update_Gallery();
    f.settle();
    EXPECT_EQ(f.g.small->imgObj[0]->child(1)->getComponent<tb::UiImage>()->sprite(), sprite);
    EXPECT_EQ(f.g.cache->count(), 1);
    const auto& entry = f.g.cache->All_Saved_Images.begin()->second;
    EXPECT_EQ(entry.gender, Gender::Girl);
    EXPECT_EQ(entry.Save_No, 1);
    EXPECT_EQ(entry.Name, "Girl1");

    f.g.cache->DeleteImage(f.pictureOf("Girl", 1, "A"));
    // Dropping a cached picture reaches beyond the cache: the number of saved items is back at 0
    // and the slot that showed the picture has lost its sprite.
    EXPECT_EQ(f.gm->Current_SaveItems, 0);
    EXPECT_FALSE(f.g.small->imgObj[0]->child(1)->getComponent<tb::UiImage>()->sprite());
    f.g.cache->DeleteImage("not cached");  // changes nothing
    EXPECT_EQ(f.gm->Current_SaveItems, 0);
}

TEST(GalleryLoading, BigGalleryAddsAPagePerScrollToTheEnd) {
    GalleryFixture f;
    for (const char* name : {"A", "B", "C"}) f.save(1, name);
    // Each save asked for one more page.
    EXPECT_EQ(f.bigGallery(), (std::vector<std::string>{"Girl1", "Girl2", "Girl3"}));

    // Emptied (the way home after a save) it starts again with the first record.
    f.g.big->updateGaler();
    // Emptying takes effect at once, while the first record only comes back as time runs, hence
    // the check on both sides of the settle.
    EXPECT_TRUE(f.bigGallery().empty());
    f.settle(0.1);
    EXPECT_EQ(f.bigGallery(), std::vector<std::string>{"Girl1"});

    auto* bar = f.g.big->bar.get();
    // One page is already there, so the two rounds bring the count to 2 and then 3, with the view
    // on page 0 and then page 1.
    for (std::size_t pages = 2; pages <= 3; ++pages) {
        bar->setValue(0.5f);  // leaves the end: armed again
        f.rt.step(1.0 / 60);
        bar->setValue(1.0f);
        f.rt.step(1.0 / 60);
        f.settle(0.1);
        EXPECT_EQ(f.bigGallery().size(), pages);
        // The view jumps to the last page but one.
        EXPECT_EQ(f.g.snap->currentPage(), static_cast<int>(pages) - 2);
        EXPECT_EQ(f.g.snap->pageCount(), static_cast<int>(pages));
    }
    bar->setValue(1.0f);
    f.rt.step(1.0 / 60);
    f.settle(0.1);
    EXPECT_EQ(f.bigGallery().size(), 3u) << "nothing left to add";
}

TEST(GalleryLoading, OneSwipeAddsOnePage) {
    GalleryFixture f;
    for (const char* name : {"A", "B", "C"}) f.save(1, name);
    f.g.big->updateGaler();
    f.settle(0.1);
    ASSERT_EQ(f.bigGallery().size(), 1u);
    auto* bar = f.g.big->bar.get();
    bar->setValue(0.5f);
    f.rt.step(1.0 / 60);
    // The finger goes down and pushes to the end; the added page moves the view back under it
    // while the finger keeps pushing.
    tb::Input::of(f.rt).feedPointerDown({5, 5});
    // The bar reaches its end three times and leaves it twice. With no finger down, leaving the
    // end would arm the next page; while the finger is held it must not, so the count goes from 1
    // to 2 and stays there.
    for (float v : {1.0f, 0.4f, 1.0f, 0.7f, 1.0f}) {
        bar->setValue(v);
        f.rt.step(1.0 / 60);
        f.settle(0.1);
    }
    EXPECT_EQ(f.bigGallery().size(), 2u) << "one swipe, one page";
    tb::Input::of(f.rt).feedPointerUp({5, 5});
    // With the finger up, the bar has to be seen away from its end before another push counts, so
    // frames run at 0.5 first.
    bar->setValue(0.5f);
    f.rt.step(1.0 / 60);
    f.rt.step(1.0 / 60);
    bar->setValue(1.0f);
    f.rt.step(1.0 / 60);
    f.settle(0.1);
    EXPECT_EQ(f.bigGallery().size(), 3u) << "the next swipe adds the next";
}

TEST(GalleryLoading, BigGalleryRefillsFromTheFirstRecordAfterADelete) {
    GalleryFixture f;
    for (const char* name : {"A", "B", "C"}) f.save(1, name);
    ASSERT_EQ(f.bigGallery().size(), 3u);
    f.slot(1)->YesDelete();
    f.settle();
    EXPECT_EQ(f.bigGallery(), std::vector<std::string>{"Girl1"});
    // Only Girl3 is left to add. The first scroll brings it and the other two must change nothing,
    // neither repeating a record nor showing the deleted Girl2.
    for (int i = 0; i < 3; ++i) f.scrollToEnd();
    EXPECT_EQ(f.bigGallery(), (std::vector<std::string>{"Girl1", "Girl3"}));
}

TEST(GalleryLoading, MalePagesNeverGoBeyondThePagesThatExist) {
    GalleryFixture f;
    for (int i = 0; i < 3; ++i) f.save(2, std::to_string(i).insert(0, "M"));
    // A big gallery built with two pages only.
    f.g.big->updateGaler();
    // All four lists are cut to the same length, leaving two pages for three male records, so the
    // third record has nowhere to go.
    f.g.big->MainImg.resize(2);
    f.g.big->imgMain.resize(2);
    f.g.big->MainEdit.resize(2);
    f.g.big->imgObj.resize(2);
    // Pages are requested directly, without the scroll bar, and more often than there are pages or
    // records. Running out must also end the filling, which the busy check below confirms.
    for (int i = 0; i < 4; ++i) {
        f.g.big->MainCalling();
        f.settle(0.2);
    }
    EXPECT_EQ(f.bigGallery(), (std::vector<std::string>{"Boy1", "Boy2"}));
    EXPECT_FALSE(f.g.big->busy());
}

TEST(GalleryLoading, PageSnapping) {
    GalleryFixture f;
    for (const char* name : {"A", "B", "C"}) f.save(1, name);
    ScrollSnapRect& snap = *f.g.snap;
    ASSERT_EQ(snap.pageCount(), 3);
    // These are positions of the content, not of the pages, so they fall as the page number rises:
    // showing a later page means moving the content left.
    const tb::Vec2 p0 = snap.snapPosition(0), p1 = snap.snapPosition(1), p2 = snap.snapPosition(2);
    EXPECT_FLOAT_EQ(p0.x - p1.x, 560);  // a page is the view's width
    EXPECT_FLOAT_EQ(p1.x, 0);           // the middle one of three sits centred
    EXPECT_FLOAT_EQ(p2.x, -560);

    snap.SetPage(0);
    snap.NextScreen();
    EXPECT_TRUE(snap.gliding());
    f.settle(1.5);
    EXPECT_FALSE(snap.gliding());
    EXPECT_EQ(snap.currentPage(), 1);
    auto* content = f.g.snap->gameObject().getComponent<tb::ScrollRect>()->content();
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, p1.x);
    // With three pages the last index is 2, so a request for page 7 ends there.
    snap.LerpToPage(7);  // clamped
    f.settle(1.5);
    EXPECT_EQ(snap.currentPage(), 2);
    // The second call comes before any frame has run, so it must count from the first call's
    // target and not from what is on screen: 2 to 1, then 1 to 0.
    snap.PreviousScreen();
    snap.PreviousScreen();
    f.settle(1.5);
    EXPECT_EQ(snap.currentPage(), 0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, p0.x);
}

}  // namespace

namespace {

TEST(GalleryLoading, PageIconsAndArrowsFollowThePages) {
    GalleryFixture f;
    ScrollSnapRect& snap = *f.g.snap;
    snap.selectedPage = EditorFixture::sprite("on");
    snap.unselectedPage = EditorFixture::sprite("off");
    for (const char* name : {"A", "B", "C"}) f.save(1, name);
    tb::GameObject& icons = *snap.pageSelectionIcons;
    // Active icons are counted instead of children, so icons that exist but are hidden do not
    // count as pages.
    int shown = 0;
    for (auto* icon : icons.children()) shown += icon->activeSelf();
    EXPECT_EQ(shown, 3);
    EXPECT_FLOAT_EQ(tb::RectTransform::of(*icons.child(1)).anchoredPosition().x, 0);  // centred
    EXPECT_EQ(snap.selectedIcon(), snap.currentPage());
    EXPECT_EQ(
        icons.child(static_cast<std::size_t>(snap.currentPage()))->getComponent<tb::UiImage>()->sprite(),
        snap.selectedPage);

    snap.SetPage(0);
    // The arrows are checked after two frames, not straight after SetPage, so they have time to
    // follow the page.
    f.rt.step(1.0 / 60);
    f.rt.step(1.0 / 60);
    EXPECT_FALSE(snap.prevButton->activeSelf());
    snap.LerpToPage(2);
    f.settle(1.5);
    EXPECT_FALSE(snap.nextButton->activeSelf());
    EXPECT_EQ(snap.selectedIcon(), 2);
    snap.LerpToPage(1);
    f.settle(1.5);
    EXPECT_TRUE(snap.prevButton->activeSelf());
    EXPECT_TRUE(snap.nextButton->activeSelf());
}

TEST(GalleryLoading, EmptiedGalleryShowsNoArrowsAndLogsNoEmptyPaths) {
    GalleryFixture f;
    ScrollSnapRect& snap = *f.g.snap;
    for (const char* name : {"A", "B"}) f.save(1, name);
    snap.SetPage(0);
    f.rt.step(1.0 / 60);
    f.rt.step(1.0 / 60);
    EXPECT_FALSE(snap.prevButton->activeSelf());
    EXPECT_TRUE(snap.nextButton->activeSelf());

    // Clearing drops what the saves logged, so the checks at the end cover the deletes alone.
    // Finding "delete ends" there also proves that the log was still recording, which gives the
    // missing "file not found" its meaning.
    f.log.clear();
    f.slot(0)->YesDelete();
    f.settle();
    ASSERT_EQ(f.smallGallery(), (std::vector<std::string>{"Girl2"}));
    EXPECT_FALSE(snap.prevButton->activeSelf());
    EXPECT_FALSE(snap.nextButton->activeSelf());  // one page: nowhere to go
    // Girl2 has moved up into slot 0, so the same index now deletes the last record.
    f.slot(0)->YesDelete();
    f.settle();
    EXPECT_TRUE(f.bigGallery().empty());
    EXPECT_FALSE(snap.prevButton->activeSelf());
    EXPECT_FALSE(snap.nextButton->activeSelf());
    // The deleted numbers have no picture name left; the loaders pass them by quietly.
    EXPECT_FALSE(f.log.contains("file not found"));
    EXPECT_TRUE(f.log.contains("delete ends"));
}

TEST(GalleryLoading, DragEndsOnAPage) {
    GalleryFixture f;
    for (const char* name : {"A", "B", "C"}) f.save(1, name);
    ScrollSnapRect& snap = *f.g.snap;
    auto* content = snap.gameObject().getComponent<tb::ScrollRect>()->content();
    // The pointer stays put; the content is moved here as the finger would have moved it.
    auto drag = [&](float by, double seconds) {
        // Every case starts from the middle page, where the content is at x = 0 and there is a
        // page to reach on either side.
        snap.SetPage(1);
        tb::PointerEventData e;
        snap.onBeginDrag(e);
        snap.onDrag(e);
        const tb::Vec2 p = content->anchoredPosition();
        // The time between the start and the end of the drag is what separates a flick from a slow
        // drag, so it passes before the content is moved and released.
        f.rt.advance(seconds);
        content->setAnchoredPosition({p.x + by, p.y});
        snap.onEndDrag(e);
        f.settle(1.5);
        return snap.currentPage();
    };
    struct Case {
        float by;
        double seconds;
        int page;
    };
    // Pages are 560 apart, so half a page is 280. A slow -400 lies 400 from page 1 but 160 from
    // page 2, so page 2 wins; a slow -150 is still nearest to page 1. The quick -600 exceeds 560
    // and is judged by distance too: page 2 is 40 away.
    const Case cases[] = {
        {-150, 0.1, 2},  // a quick flick towards later pages
        {150, 0.1, 0},   // and back
        {-150, 0.6, 1},  // too slow: the nearest page
        {-60, 0.1, 1},   // too short
        {-400, 0.6, 2},  // slow but past half a page
        {-600, 0.1, 2},  // more than a page is no flick: the nearest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.by) + " in " + std::to_string(c.seconds));
        EXPECT_EQ(drag(c.by, c.seconds), c.page);
    }
}

}  // namespace

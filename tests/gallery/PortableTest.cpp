// Characters brought back from backups and from lost+found: a restore killed at any moment
// leaves every record whole or absent, and finishing it afterwards gives exactly the archive's
// characters; a picture that lost+found holds with its recipe becomes a record again.
#include <chrono>
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "gallery/Backup.h"
#include "gallery/GalleryFixture.h"
#include "gallery/PortingPanel.h"
#include "gallery/Import.h"
#include "gallery/LostAndFound.h"
#include "gallery/SavedRecord.h"
#include "kit/Catalogue.h"
#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/store/DataFolder.h"
#include "platform/store/ForkHelpers.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The round count comes from TB_KILL_ROUNDS. An unset variable, text that atoi reads as 0, and a
// negative number all fall back to 12, so a bad setting can't turn the crash test into one that
// runs no rounds.
int killRounds() {
    const char* env = std::getenv("TB_KILL_ROUNDS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 12;
}

// The recipe depends only on i, so a test can build it again and compare it with what was stored.
// Odd numbers are male, even ones female. An option runs from -1 to itemCount - 1: with 5 items, i
// = 4 and category 3 it is 7 % 6 - 1 = 0, and a sum of 6 gives -1. The colour's first three digits
// are 100 + i, so recipe 4 has "104050200255".
gallery::Recipe recipeNumber(int i) {
    gallery::Recipe r;
    r.character = i % 2 ? kit::kMale : kit::kFemale;
    r.name = "Kid " + std::to_string(i);
    for (const auto& f : gallery::recordFields()) {
        // A male recipe has no entry at all for these fields, rather than an entry of -1.
        if (f.femaleOnly && r.character != kit::kFemale) continue;
        if (f.colour)
            r.colours[std::string(f.suffix)] = std::to_string(100 + i) + "050200255";
        else
            r.options[std::string(f.suffix)] = (i + f.category) % (kit::itemCount(r.character, f.category) + 1) - 1;
    }
    return r;
}

// A one-colour 64 by 36 PNG that carries the recipe in its text entries, which is what lets an
// import rebuild the record from the file alone. The red value is i * 11 and wraps at 256, so the
// pictures differ in colour only up to i = 23; the highest number used here is 19, giving 209.
std::vector<std::uint8_t> pictureOf(const gallery::Recipe& r, int i) {
    tb::Image image(64, 36, {static_cast<std::uint8_t>(i * 11), 120, 90, 255});
    return tb::encodePng(image, 1, gallery::recipeTexts(r));
}

// Every listed record, as its recipe.
std::vector<gallery::Recipe> listed(const tb::PreferenceStore& prefs) {
    std::vector<gallery::Recipe> out;
    // The counter is an upper limit, not a count: numbers up to it whose path key is absent are
    // skipped. A record that has its path key but gives no recipe fails the test and is left out
    // of the list, so the caller's comparison of sizes fails too.
    for (int character : {1, 2}) {
        const auto tag = gallery::characterTag(character);
        for (int n = 1; n <= prefs.getInt(gallery::counterKey(tag)); ++n)
            if (prefs.hasKey(gallery::pathKey(tag, n))) {
                auto r = gallery::recipeOfRecord(prefs, character == 1, n);
                EXPECT_TRUE(r) << "record " << n << " has keys missing";
                if (r) out.push_back(*r);
            }
    }
    return out;
}

// Compares whole recipes, not just names, so a record restored with a wrong option or colour
// doesn't pass for the original.
bool contains(const std::vector<gallery::Recipe>& all, const gallery::Recipe& r) {
    return std::find(all.begin(), all.end(), r) != all.end();
}

// A backup of 20 characters made the way the game makes one.
fs::path makeArchive(const fs::path& dir, std::vector<gallery::Recipe>& recipes) {
    // The source gallery gets a folder of its own, beside the ones the restores go into, so each
    // restore starts from an empty gallery and has only the zip to work from.
    const fs::path src = dir / "source";
    fs::create_directories(src);
    auto folder = tb::DataFolder::open(src);
    auto prefs = tb::PreferenceStore::open(src / "prefs.sqlite");
    const gallery::RecordPlace place{*folder, prefs, "Tailorbird"};
    // Ten female and ten male characters, "Kid 0" to "Kid 19". Their names differ, so no two
    // recipes are equal, and the duplicate counts checked later rely on that.
    for (int i = 0; i < 20; ++i) {
        recipes.push_back(recipeNumber(i));
        EXPECT_TRUE(gallery::addRecord(place, recipes.back(), pictureOf(recipes.back(), i), false).added);
    }
    const fs::path zip = dir / "kids.zip";
    EXPECT_TRUE(gallery::backupTo(*folder, prefs, zip).ok);
    return zip;
}

// Body of the process that gets killed. It must not return, or the child would carry on into the
// rest of the test run. If the restore ends before the kill comes, it waits in pause() so there is
// still a process to kill.
[[noreturn]] void restoreThenWait(const fs::path& dir, const fs::path& zip, int readyFd) {
    tb::Log::setEchoToStderr(false);
    auto folder = tb::DataFolder::open(dir);
    auto prefs = tb::PreferenceStore::open(dir / "prefs.sqlite");
    // The ready byte goes out after both stores are open and just before the restore, so the kill
    // lands in the restore and not in the opening. If it can't be written, _exit leaves at once
    // without running the exit handlers inherited from the parent.
    if (::write(readyFd, "r", 1) != 1) ::_exit(4);
    gallery::restoreFrom({*folder, prefs, "Tailorbird"}, zip);
    for (;;) ::pause();
}

// Times one undisturbed restore, then kills others at random moments within that time. After each
// kill it checks what is on disk first, and only then tidies up and restores again, because the
// second restore would cover up a broken record.
TEST(PortableCrash, KilledDuringARestoreLeavesWholeRecordsAndFinishesWithoutDuplicates) {
    tb::test::TempFolder tmp;
    std::vector<gallery::Recipe> recipes;
    const fs::path zip = makeArchive(tmp.path(), recipes);
    // How long a whole restore takes here, so the kills spread over all of it.
    const auto t0 = std::chrono::steady_clock::now();
    {
        const fs::path probe = tmp.path() / "probe";
        fs::create_directories(probe);
        auto folder = tb::DataFolder::open(probe);
        auto prefs = tb::PreferenceStore::open(probe / "prefs.sqlite");
        ASSERT_EQ(gallery::restoreFrom({*folder, prefs, "Tailorbird"}, zip).added, 20);
    }
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    // The seed differs from run to run, so repeated runs try other moments; the trace prints it
    // with a failure.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Stops at nine tenths of the measured time, so most kills should come before the end: for a
    // restore of 50000 us the delays go from 0 to 45000 us. The measured time also includes
    // opening the probe's stores, which makes it a little longer than the restore itself.
    std::uniform_int_distribution<long> delayUs(0, whole.count() * 9 / 10);
    int partial = 0;
    for (int round = 0; round < killRounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path dir = tmp.path() / ("round-" + std::to_string(round));
        fs::create_directories(dir);
        ASSERT_TRUE(tb::test::killMidway([&](int fd) { restoreThenWait(dir, zip, fd); },
                                         std::chrono::microseconds(delayUs(rng)), 60000));
        // The capture starts before the stores are reopened, so an error logged while opening what
        // the kill left behind is counted.
        tb::LogCapture cap;
        auto folder = tb::DataFolder::open(dir);
        auto prefs = tb::PreferenceStore::open(dir / "prefs.sqlite");
        EXPECT_EQ(cap.errorCount(), 0);
        const auto seen = listed(prefs);
        for (const auto& r : seen) EXPECT_TRUE(contains(recipes, r)) << r.name << " is not as it was backed up";
        // The files are checked apart from the records: a picture whose record did not get in must
        // still decode, as a half-written file may not stand under a picture's name. Other names
        // in the folder, such as the preference file, are passed over.
        for (const std::string& path : folder->list("*")) {
            const std::string name = fs::path(path).filename().string();
            if (!gallery::isPictureName(name, "Tailorbird")) continue;
            auto bytes = tb::files::readAll(path);
            EXPECT_TRUE(bytes && tb::decodePng(*bytes)) << name << " is not whole";
        }
        if (seen.size() < recipes.size()) ++partial;
        // A start tidies what the kill left, and the restore asked again finishes the job.
        gallery::moveUnlistedPictures(*folder, prefs, "Tailorbird");
        const auto again = gallery::restoreFrom({*folder, prefs, "Tailorbird"}, zip);
        EXPECT_TRUE(again.ok) << again.notice;
        // Records that survived the kill must be recognised, not added twice. If 7 were already
        // in, the second restore should report 13 added and 7 duplicates.
        EXPECT_EQ(again.added + again.duplicates, 20);
        const auto after = listed(prefs);
        // The size and the lookups belong together: 20 records that include each of the 20
        // different recipes leave no room for a second copy or a stray one.
        EXPECT_EQ(after.size(), recipes.size());
        for (const auto& r : recipes) EXPECT_TRUE(contains(after, r)) << r.name << " missing after the restore";
    }
    // The number of kills that landed early is printed and not asserted, since it depends on the
    // speed and load of the machine.
    std::printf("restore: %d kills, %d landed before the restore was done (a whole one takes %ld us)\n",
                killRounds(), partial, static_cast<long>(whole.count()));
}

TEST(Portable, APictureInLostAndFoundWithItsRecipeBecomesARecordAgain) {
    tb::test::TempFolder tmp;
    auto folder = tb::DataFolder::open(tmp.path());
    auto prefs = tb::PreferenceStore::open(tmp.path() / "prefs.sqlite");
    // An even number makes a female character, which matches the "Girl" in the file name below.
    const gallery::Recipe r = recipeNumber(4);
    // A save cut short: the picture is there, its record is not.
    ASSERT_TRUE(tb::files::writeAll(tmp.path() / "TailorbirdGirl1?Kid 4", pictureOf(r, 4)));
    ASSERT_EQ(gallery::moveUnlistedPictures(*folder, prefs, "Tailorbird"), 1);
    const fs::path lost = tmp.path() / "lost+found" / "TailorbirdGirl1?Kid 4";
    ASSERT_TRUE(tb::files::exists(lost));
    const auto out = gallery::importPicture({*folder, prefs, "Tailorbird"}, lost);
    ASSERT_TRUE(out.added) << out.notice;
    // Equality with a list of one also shows that the import made no second record.
    EXPECT_EQ(listed(prefs), std::vector<gallery::Recipe>{r});
    EXPECT_FALSE(tb::files::exists(lost)) << "the found picture lives on as the record";
    EXPECT_TRUE(tb::files::exists(tmp.path() / "TailorbirdGirl1?Kid 4"));
    // One without a recipe stays where it is.
    ASSERT_TRUE(tb::files::writeAll(tmp.path() / "lost+found" / "TailorbirdGirl9?Old",
                                    tb::encodePng(tb::Image(4, 4, {1, 2, 3, 255}))));
    EXPECT_FALSE(gallery::importPicture({*folder, prefs, "Tailorbird"}, tmp.path() / "lost+found" / "TailorbirdGirl9?Old").added);
    EXPECT_TRUE(tb::files::exists(tmp.path() / "lost+found" / "TailorbirdGirl9?Old"));
}

// Runs against the whole fixture instead of bare stores, because the notice and the reload of the
// galleries are part of the result. The pictures lie in a separate folder, as a dropped file
// would.
TEST(Portable, ADroppedPictureJoinsBothGalleriesAndABadOneIsExplained) {
    GalleryFixture f;
    tb::test::TempFolder outside;
    const gallery::Recipe r = recipeNumber(2);
    ASSERT_TRUE(tb::files::writeAll(outside.path() / "kid.png", pictureOf(r, 2)));
    gallery::importDropped(f.rt, (outside.path() / "kid.png").string());
    f.settle(2);
    EXPECT_EQ(listed(f.prefs), std::vector<gallery::Recipe>{r});
    EXPECT_TRUE(f.g.porter->noticePanel->activeSelf());
    EXPECT_EQ(f.g.porter->lastNotice(), "\"Kid 2\" was added to your gallery.");
    // The count shows that the picture was loaded into a gallery, and mainReLoad that the main
    // gallery has been told to reload.
    EXPECT_EQ(f.gm->Current_SaveItems, 1);
    EXPECT_TRUE(f.gm->mainReLoad);

    ASSERT_TRUE(tb::files::writeAll(outside.path() / "notes.png", std::string_view("just text")));
    // The name ends in .png but the content is text, so the refusal has to come from reading the
    // file. The notice is there without a settle, and the one record from before stays alone.
    gallery::importDropped(f.rt, (outside.path() / "notes.png").string());
    EXPECT_EQ(f.g.porter->lastNotice(), "notes.png was not imported: it is not a PNG picture.");
    EXPECT_EQ(listed(f.prefs).size(), 1u);
}

}  // namespace

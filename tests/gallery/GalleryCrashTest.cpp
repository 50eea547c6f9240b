// A game killed at any moment of saving, deleting or its very first start leaves records that are
// whole or absent and pictures that are whole, and the next start finds nothing to move aside;
// and the renderer's own capture feeds the record.
#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "gallery/GalleryFixture.h"
#include "gallery/LostAndFound.h"
#include "platform/render/Png.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/store/ForkHelpers.h"

namespace {

// Kill rounds per case: a short run by default; TB_KILL_ROUNDS asks for a long one.
int killRounds() {
    const char* env = std::getenv("TB_KILL_ROUNDS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 12;
}

// Saves in a loop with the real capture and a flush per frame, as the app runs, deleting the
// oldest entry whenever `keep` are stored, so the save limit never stops it. Never returns.
[[noreturn]] void saveForever(const std::filesystem::path& dir, int readyFd, int keep = 6) {
    tb::Log::setEchoToStderr(false);
    GalleryFixture f(dir);
    gallery::screenCaptureOverride(f.rt) = nullptr;  // the renderer's own capture
    tb::SoftwareRenderer renderer(f.rt, 160, 90);
    f.rt.addFrameHook(tb::FramePhase::PostFrame, [&] {
        if (f.prefs.hasPendingChanges() && !f.prefs.flush()) ::_exit(3);
    });
    int n = f.getInt("GirlNum") + f.getInt("BoyNum");
    for (bool first = true;; first = false) {
        ++n;
        const int character = n % 2 ? 1 : 2;
        f.choose(character, 2, n % 3);
        f.save(character, std::to_string(n).insert(0, "n"));
        while (f.g.shot->saving()) f.rt.step(1.0 / 60);  // the real capture takes real time
        if (f.g.shot->saved->activeSelf()) f.g.shot->DisableSaved();
        if (f.gm->Current_SaveItems >= keep) {
            f.slot(0)->YesDelete();
            f.settle(0.5);
        }
        if (first && ::write(readyFd, "r", 1) != 1) ::_exit(4);
    }
}

// A first start over and over, each in a new folder: the store is created, the scene starts, one
// character is saved. Never returns.
[[noreturn]] void startFreshForever(const std::filesystem::path& base, int readyFd) {
    tb::Log::setEchoToStderr(false);
    for (int i = 0;; ++i) {
        {
            const auto dir = base / ("first-" + std::to_string(i));
            std::filesystem::create_directories(dir);
            GalleryFixture f(dir);
            f.rt.addFrameHook(tb::FramePhase::PostFrame, [&] {
                if (f.prefs.hasPendingChanges() && !f.prefs.flush()) ::_exit(3);
            });
            f.choose(1, 2, 1);
            f.save(1, "first");
        }
        if (i == 0 && ::write(readyFd, "r", 1) != 1) ::_exit(4);
    }
}

bool wholePicture(const std::filesystem::path& path) {
    auto bytes = tb::files::readAll(path);
    return bytes && tb::decodePng(*bytes).has_value();
}

// Every record of the store is absent, deleted or complete, and every listed one has its picture;
// then, as a start would, unlisted pictures go to lost+found (counted in `lost`).
void checkStore(const std::filesystem::path& dir, int& stored, int* lost = nullptr) {
    tb::LogCapture cap;
    tb::PreferenceStore prefs = tb::PreferenceStore::open(dir / "prefs.sqlite");
    EXPECT_EQ(cap.errorCount(), 0);
    EXPECT_TRUE(prefs.canKeepChanges());
    for (int character : {1, 2}) {
        const auto tag = gallery::characterTag(character);
        const int counter = prefs.getInt(gallery::counterKey(tag));
        for (int i = 1; i <= counter + 1; ++i) {
            SCOPED_TRACE(gallery::recordTag(tag, i));
            int present = 0, minusOne = 0, fields = 0;
            for (const auto& f : gallery::recordFields()) {
                if (f.femaleOnly && character != 1) continue;
                ++fields;
                const std::string key = gallery::recordKey(tag, i, f.suffix);
                if (!prefs.hasKey(key)) continue;
                ++present;
                const bool colourKept = f.suffix == "BaseColor" || f.suffix == "BackGColor";
                if (!colourKept && prefs.getInt(key, 0) == -1) ++minusOne;
            }
            const std::string path = prefs.getString(gallery::pathKey(tag, i));
            if (prefs.hasKey(gallery::pathKey(tag, i))) {
                ++stored;
                EXPECT_EQ(present, fields) << "listed record with keys missing";
                EXPECT_TRUE(wholePicture(dir / path)) << path;
                EXPECT_LE(i, counter);
            } else {
                // Never saved (or its capture failed), or deleted: no keys, or all of them.
                EXPECT_TRUE(present == 0 || present == fields) << present << " of " << fields;
                if (present) {
                    EXPECT_EQ(minusOne, fields - 2) << "a deleted record is all -1";
                }
            }
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "moved aside: " << name;
        if (name.find('?') == std::string::npos || tb::DataFolder::isTemporaryName(name)) continue;
        // The gallery's small copies are a cache written without a sync: a torn one fails its
        // own checks when read and is cut again, so it may be anything here.
        if (name.starts_with('.') && name.ends_with(".small")) continue;
        EXPECT_TRUE(wholePicture(entry.path())) << name;
    }
    auto folder = tb::DataFolder::open(dir);
    ASSERT_TRUE(folder);
    const int moved = gallery::moveUnlistedPictures(*folder, prefs, "Tailorbird");
    if (lost) *lost += moved;
    // Afterwards every picture left in the folder is a listed record's.
    std::set<std::string> named;
    for (const auto& e : prefs.entries())
        if (e.type == tb::PreferenceStore::Type::String && e.key.find("Path") != std::string::npos)
            named.insert(e.stringValue);
    for (const std::string& path : folder->list("*")) {
        const std::string name = std::filesystem::path(path).filename().string();
        if (gallery::isPictureName(name, "Tailorbird")) {
            EXPECT_TRUE(named.count(name)) << name << " is not listed";
        }
    }
}

int countFiles(const std::filesystem::path& dir) {
    std::error_code ec;
    int n = 0;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

// Kills land in saves (keep 6 pictures) or, as often as in saves, in deletes (keep 1).
TEST(GalleryCrash, KilledWhileSavingOrDeletingLeavesWholeRecordsAndPictures) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 400000);
    for (int keep : {6, 1}) {
        SCOPED_TRACE("keep " + std::to_string(keep));
        tb::test::TempFolder tmp;
        int stored = 0, lost = 0, kills = 0;
        for (int round = 0; round < killRounds(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const bool started =
                tb::test::killMidway([&](int readyFd) { saveForever(tmp.path(), readyFd, keep); },
                                     std::chrono::microseconds(delayUs(rng)), 60000);
            ASSERT_TRUE(started) << "the child never finished its first save";
            ++kills;
            const int lostBefore = countFiles(tmp.path() / "lost+found");
            checkStore(tmp.path(), stored, &lost);
            // Nothing that was moved aside is ever taken away again.
            EXPECT_GE(countFiles(tmp.path() / "lost+found"), lostBefore);
        }
        EXPECT_GT(stored, 0);
        std::printf("keep %d: %d kills, %d listed records seen, %d unlisted pictures moved to lost+found\n",
                    keep, kills, stored, lost);
    }
}

// Kills land in a first start: creating the store, its first writes, the first save.
TEST(GalleryCrash, KilledDuringTheFirstStartLeavesAStoreThatOpens) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 200000);
    int stored = 0, folders = 0, kills = 0;
    for (int round = 0; round < killRounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        tb::test::TempFolder tmp;
        const bool started =
            tb::test::killMidway([&](int readyFd) { startFreshForever(tmp.path(), readyFd); },
                                 std::chrono::microseconds(delayUs(rng)), 60000);
        ASSERT_TRUE(started) << "the child never finished its first start";
        ++kills;
        for (const auto& e : std::filesystem::directory_iterator(tmp.path())) {
            SCOPED_TRACE(e.path().filename().string());
            ++folders;
            checkStore(e.path(), stored);
        }
    }
    std::printf("first start: %d kills, %d folders checked, %d listed records seen\n", kills, folders,
                stored);
}

TEST(GalleryCrash, RendererCaptureBecomesTheSavedPicture) {
    GalleryFixture f;
    gallery::screenCaptureOverride(f.rt) = nullptr;  // the renderer's own capture
    tb::SoftwareRenderer renderer(f.rt, 320, 180);
    f.cc->character = 1;
    ScreenShotTake::checker = true;
    f.g.shot->TakeScreenShot();
    f.nameField().setText("Real");
    f.g.shot->TakeScreenShotWithName();
    // The picture is written off the main thread; the record waits for it.
    for (int i = 0; i < 100000 && !f.has("GirlPath1"); ++i) f.rt.step(1.0 / 60);
    ASSERT_TRUE(f.has("GirlPath1"));
    auto image = tb::loadPng(f.pictureOf("Girl", 1, "Real"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 320);
    EXPECT_EQ(image->height(), 180);
    EXPECT_TRUE(f.has("Girl1BackGColor"));
}

}  // namespace

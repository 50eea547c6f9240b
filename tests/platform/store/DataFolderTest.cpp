/*
 * Checks the data folder and the file functions beneath it, on real files in temporary folders.
 * The folder half covers joining paths, choosing and creating the root, listing by pattern, and
 * clearing temporaries left behind by interrupted writes. The file half checks that a write
 * replaces a file as a whole: a failed one leaves no temporary, and a reader running alongside
 * sees either the old content or the new.
 */
#include "platform/store/DataFolder.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/store/TempFolder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using test::folderNames;
using test::TempFolder;

void touch(const fs::path& p, const std::string& text = "x") {
    std::ofstream(p) << text;
}

std::string text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Sets an environment variable for one scope and puts the old value back.
class EnvOverride {
  public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        // old_ stays empty when the variable was unset, so the destructor can tell that from an
        // empty value. name_ keeps only the pointer, so the name must outlive this object; string
        // literals do.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvOverride() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, JoinPutsOneSlashBetween) {
    // A slash on either side is not doubled, and an empty folder adds none, so the name stays
    // relative. The question mark is an ordinary character in these names.
    struct Case {
        const char* dir;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/data", "a.png", "/data/a.png"},
        {"/data/", "a.png", "/data/a.png"},
        {"/data", "/a.png", "/data/a.png"},
        {"", "a.png", "a.png"},
        {"/data", "TailorbirdGirl3?Anna", "/data/TailorbirdGirl3?Anna"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataFolder::join(c.dir, c.name), c.joined) << c.dir << " + " << c.name;
}

TEST(DataFolder, DefaultRootFollowsXdgDataHome) {
    EnvOverride home("HOME", "/home/player");
    {
        EnvOverride xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(DataFolder::defaultRoot(), fs::path("/xdg/data/tailorbird"));
    }
    {
        EnvOverride xdg("XDG_DATA_HOME", "relative/data");  // not absolute: ignored
        EXPECT_EQ(DataFolder::defaultRoot(), fs::path("/home/player/.local/share/tailorbird"));
    }
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataFolder::defaultRoot(), fs::path("/home/player/.local/share/tailorbird"));
}

TEST(DataFolder, OpenCreatesTheFolderOrSaysWhyNot) {
    TempFolder tmp;
    // None of the three levels exists yet, so open must create the parents too.
    auto folder = DataFolder::open(tmp / "a/b/tailorbird");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::is_directory(tmp / "a/b/tailorbird"));
    EXPECT_EQ(folder->path("x.png"), (tmp / "a/b/tailorbird/x.png").string());

    touch(tmp / "plainfile");
    LogCapture cap;
    // A regular file already has this name, so no folder can be made; open returns nothing and the
    // error names the path.
    EXPECT_FALSE(DataFolder::open(tmp / "plainfile"));
    EXPECT_TRUE(cap.containsError((tmp / "plainfile").string()));
}

TEST(DataFolder, ListMatchesFilesInTheRootOnlySorted) {
    TempFolder tmp;
    auto folder = DataFolder::open(tmp.path());
    ASSERT_TRUE(folder);
    // The names cover the listing's edge cases: an extension in capitals, a leftover temporary and
    // names with a leading dot. A folder called sub.png is added below, which must neither be
    // listed nor searched.
    for (const char* name : {"b.png", "a.png", "c.PNG", "notes.txt", "TailorbirdGirl1?Anna",
                             ".b.png.tmp-12-3", ".lock", ".hidden.png"})
        touch(tmp / name);
    fs::create_directories(tmp / "sub.png");
    touch(tmp / "sub.png/inner.png");

    EXPECT_EQ(folder->list("*.png"),
              (std::vector<std::string>{folder->path("a.png"), folder->path("b.png")}));
    // The order goes by character code, so the capital T comes before the small letters. A plain
    // star skips names with a leading dot.
    EXPECT_EQ(
        folder->list("*"),
        (std::vector<std::string>{folder->path("TailorbirdGirl1?Anna"), folder->path("a.png"),
                                  folder->path("b.png"), folder->path("c.PNG"), folder->path("notes.txt")}));
    EXPECT_TRUE(folder->list("*.jpg").empty());
    // A pattern that itself starts with a dot does match hidden files, yet the leftover
    // .b.png.tmp-12-3 still stays out of the list.
    EXPECT_EQ(folder->list(".*"),
              (std::vector<std::string>{folder->path(".hidden.png"), folder->path(".lock")}));
}

TEST(DataFolder, RemovesOnlyOurLeftoverTemporaries) {
    TempFolder tmp;
    auto folder = DataFolder::open(tmp.path());
    ASSERT_TRUE(folder);
    for (const char* name : {".a.png.tmp-123-1", ".TailorbirdGirl1?Anna.tmp-9-77"}) touch(tmp / name);
    // Each name misses the pattern of a temporary by one detail: b.tmp-1-2 has no leading dot,
    // .c.tmp-1- lacks the second number, .d.tmp-x-2 has a letter for the first, and .tmp-1-2 has
    // no file name before the suffix. All must survive, as must the ordinary files.
    for (const char* name : {"a.png", ".hidden", "b.tmp-1-2", ".c.tmp-1-", ".d.tmp-x-2", ".tmp-1-2"})
        touch(tmp / name);

    LogCapture cap;
    EXPECT_EQ(folder->removeLeftoverTemporaries(), 2);
    EXPECT_TRUE(cap.contains(".a.png.tmp-123-1"));
    EXPECT_EQ(folderNames(tmp.path()), (std::vector<std::string>{".c.tmp-1-", ".d.tmp-x-2", ".hidden",
                                                                 ".tmp-1-2", "a.png", "b.tmp-1-2"}));
}

TEST(Files, WriteReadExistsRemove) {
    TempFolder tmp;
    const fs::path file = tmp / "TailorbirdGirl3?Anna";
    EXPECT_FALSE(files::exists(file));
    ASSERT_TRUE(files::writeAll(file, std::string_view("first")));
    // The second text is longer than the first, and the read below must return it whole with
    // nothing of the first left.
    ASSERT_TRUE(files::writeAll(file, std::string_view("second, longer")));
    EXPECT_TRUE(files::exists(file));
    EXPECT_FALSE(files::exists(tmp.path()));  // a folder is not a file
    auto bytes = files::readAll(file);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(text(*bytes), "second, longer");

    ASSERT_TRUE(files::writeAll(file, std::string_view()));
    // An empty file gives a result that holds zero bytes, which callers can tell from the empty
    // result of a failed read.
    ASSERT_TRUE(files::readAll(file));
    EXPECT_TRUE(files::readAll(file)->empty());

    EXPECT_TRUE(files::remove(file));
    EXPECT_FALSE(files::exists(file));
    LogCapture cap;
    // False here means only that nothing was removed; no error is logged.
    EXPECT_FALSE(files::remove(file));  // already gone: not an error
    EXPECT_EQ(cap.errorCount(), 0);
    EXPECT_EQ(folderNames(tmp.path()), std::vector<std::string>{});
}

TEST(Files, FailuresReturnFalseLogThePathAndLeaveNoTemporary) {
    TempFolder tmp;
    fs::create_directories(tmp / "taken");
    // The two targets fail at different points: without the parent folder no temporary can be
    // created, while for an existing folder the data can be written but the final rename fails.
    // The second case is the one that could leave a temporary behind.
    struct Case {
        fs::path target;
        const char* reason;
    } cases[] = {
        {tmp / "missing/a.png", "No such file or directory"},
        {tmp / "taken", "Is a directory"},  // rename cannot replace a folder with a file
    };
    for (const auto& c : cases) {
        LogCapture cap;
        EXPECT_FALSE(files::writeAll(c.target, std::string_view("data")));
        EXPECT_TRUE(cap.containsError(c.target.string())) << c.target;
        EXPECT_TRUE(cap.containsError(c.reason)) << c.target;
    }
    // The folder is listed in full, so a stray temporary under any name would show up here.
    EXPECT_EQ(folderNames(tmp.path()), std::vector<std::string>{"taken"});

    LogCapture cap;
    EXPECT_FALSE(files::readAll(tmp / "nothing.png"));
    EXPECT_TRUE(cap.containsError((tmp / "nothing.png").string()));
    EXPECT_TRUE(cap.containsError("No such file or directory"));
    EXPECT_FALSE(files::readAll(tmp / "taken"));
}

TEST(Files, ReaderSeesOnlyWholeOldOrNewContent) {
    TempFolder tmp;
    const fs::path file = tmp / "big.png";
    const std::vector<std::uint8_t> a(1 << 20, 'a');
    // The versions differ in both length, 1 MiB against 1.5 MiB, and content, so a cut-off or
    // mixed read equals neither of them.
    const std::vector<std::uint8_t> b((1 << 20) + (1 << 19), 'b');
    ASSERT_TRUE(files::writeAll(file, a));

    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            auto got = files::readAll(file);
            // A failed read counts as torn as well, because the file must exist at every moment
            // while it is being replaced.
            if (!got || !(*got == a || *got == b)) ++torn;
            ++reads;
        }
    });
    // Starts with b, since a is already in place, so every write changes the content.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(files::writeAll(file, i % 2 ? a : b));
    // Let the reader see at least a few versions even on a fast disk.
    while (reads.load() < 10) std::this_thread::yield();
    // Set only after at least ten reads, so the check on torn reads cannot pass merely because the
    // reader never got to run.
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0) << "of " << reads.load() << " reads";
}

}  // namespace
}  // namespace tb

/*
 * Checks a store of int and string values under text keys, first against an in-memory and an
 * SQLite-file backend alike, then against what can happen only to a file. The parameterised tests
 * get a store from make() and pass it through reopen(), which flushes and, for the file, opens it
 * afresh, so a value is seen both while pending and once stored. The plain tests work on a file in
 * their own TempFolder and cover damage, a held lock, a missing folder and reverting. LogCapture
 * objects are created just before the call whose errors matter, so earlier setup doesn't count.
 */
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/TempFolder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using Type = PreferenceStore::Type;

// Gives each entry as key, type and value with tabs between. The store's own order is kept, so a
// comparison with a literal list also demands that entries come out sorted by key.
std::vector<std::string> lines(const PreferenceStore& store) {
    std::vector<std::string> out;
    for (const auto& e : store.entries()) out.push_back(e.line());
    return out;
}

// The same behaviour is asked of both backends; reopen() is what a restart looks like to each.
class PreferenceStoreBackends : public ::testing::TestWithParam<bool> {
  protected:
    bool onDisk() const { return GetParam(); }
    PreferenceStore make() {
        return onDisk() ? PreferenceStore::open(tmp_ / "prefs.db") : PreferenceStore::inMemory();
    }
    // The flush has to come first: the new store is opened while the old one still exists, and
    // would read the file without the pending changes. A failed ASSERT here leaves only this
    // helper, not the calling test.
    void reopen(PreferenceStore& store) {
        ASSERT_TRUE(store.flush());
        if (onDisk()) store = PreferenceStore::open(tmp_ / "prefs.db");
    }
    // Belongs to the fixture, so it outlives the stores that are local to a test body and the
    // folder is removed after they have closed.
    TempFolder tmp_;
};

TEST_P(PreferenceStoreBackends, TypedReadsDefaultsAndTypeChange) {
    PreferenceStore store = make();
    EXPECT_EQ(store.isPersistent(), onDisk());

    // The expected answers of one key to every way of reading it. A missing key and a key of the
    // other type read alike, as 0 or "" or the caller's default; only hasKey() tells them apart.
    struct Read {
        const char* key;
        bool has;
        int asInt;
        int asIntWithDefault;  // default 42
        const char* asString;
        const char* asStringWithDefault;  // default "d"
    };
    // Captures the store by reference, so after reopen() has assigned a new store the same lambda
    // reads that one.
    auto check = [&](std::initializer_list<Read> reads, const char* when) {
        for (const auto& r : reads) {
            SCOPED_TRACE(std::string(when) + ": " + r.key);
            EXPECT_EQ(store.hasKey(r.key), r.has);
            EXPECT_EQ(store.getInt(r.key), r.asInt);
            EXPECT_EQ(store.getInt(r.key, 42), r.asIntWithDefault);
            EXPECT_EQ(store.getString(r.key), r.asString);
            EXPECT_EQ(store.getString(r.key, "d"), r.asStringWithDefault);
        }
    };

    check({{"Tator", false, 0, 42, "", "d"}}, "missing");

    store.setInt("Tator", 1);
    // Digits in a string are not converted: getInt() on this key gives 0, or 42 with the default.
    store.setString("BaseColor", "229172154");
    // Zero and the empty string equal the built-in fallbacks, so only the reads with a default
    // show that a present value wins: 0 rather than 42, "" rather than "d".
    store.setInt("Zero", 0);
    store.setString("Empty", "");
    const std::initializer_list<Read> set = {
        {"Tator", true, 1, 1, "", "d"},
        {"BaseColor", true, 0, 42, "229172154", "229172154"},
        {"Zero", true, 0, 0, "", "d"},
        {"Empty", true, 0, 42, "", ""},
    };
    check(set, "pending");
    reopen(store);
    check(set, "stored");

    // Setting a key with the other type changes its type, both ways.
    store.setString("Tator", "yes");
    store.setInt("BaseColor", 7);
    const std::initializer_list<Read> changed = {
        {"Tator", true, 0, 42, "yes", "yes"},
        {"BaseColor", true, 7, 7, "", "d"},
    };
    check(changed, "changed, pending");
    reopen(store);
    check(changed, "changed, stored");
    // Still four entries: a type change replaces the entry instead of adding a second one under
    // the same key.
    EXPECT_EQ(lines(store), (std::vector<std::string>{"BaseColor\tint\t7", "Empty\tstring\t",
                                                      "Tator\tstring\tyes", "Zero\tint\t0"}));
}

TEST_P(PreferenceStoreBackends, DeletesReachTheStore) {
    PreferenceStore store = make();
    for (const char* k : {"a", "b", "c"}) store.setInt(k, 1);
    // Gets all three keys stored first, so the deletes below must remove saved entries and not
    // just cancel pending writes.
    reopen(store);

    store.deleteKey("b");
    store.deleteKey("never-there");
    reopen(store);
    EXPECT_EQ(lines(store), (std::vector<std::string>{"a\tint\t1", "c\tint\t1"}));

    // Delete-all and new writes in the same frame: only the new writes survive.
    store.deleteAll();
    EXPECT_FALSE(store.hasKey("a"));
    // Key "a" was stored as 1 and is set again after the delete-all, so it must come back as 2,
    // while "c", which is not written again, must be gone.
    store.setString("d", "new");
    store.setInt("a", 2);
    reopen(store);
    EXPECT_EQ(lines(store), (std::vector<std::string>{"a\tint\t2", "d\tstring\tnew"}));

    store.deleteAll();
    reopen(store);
    EXPECT_TRUE(store.entries().empty());
}

TEST_P(PreferenceStoreBackends, PendingOnlyWhenSomethingChanged) {
    PreferenceStore store = make();
    EXPECT_FALSE(store.hasPendingChanges());
    // Deleting a key that isn't there changes nothing, so it must not cause a write.
    store.deleteKey("missing");
    EXPECT_FALSE(store.hasPendingChanges());
    store.setInt("k", 3);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingChanges());
    store.setInt("k", 3);  // same value and type
    EXPECT_FALSE(store.hasPendingChanges());
    store.setString("k", "3");  // same text, other type
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_TRUE(store.flush());
    store.deleteAll();
    EXPECT_TRUE(store.hasPendingChanges());
}

// The empty prefix and the name function give readable names such as
// PreferenceStoreBackends.DeletesReachTheStore/InMemory. The parameter is what onDisk() returns.
INSTANTIATE_TEST_SUITE_P(, PreferenceStoreBackends, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SqliteFile" : "InMemory"; });

TEST(PreferenceStore, ValuesSurviveReopeningExactly) {
    TempFolder tmp;
    const fs::path file = tmp / "prefs.db";
    // The length is passed because the text holds a nul: built from the pointer alone, the string
    // would end after 23 bytes and the later characters would go untested.
    const std::string odd("tab\there, new\nline, nul\0byte, \xc3\xa9, quote ' \" ; DROP TABLE prefs;--", 60);
    {
        PreferenceStore store = PreferenceStore::open(file);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        store.setString("odd", odd);
        store.setString("TailorbirdGirl3?Anna", "path");
        store.setInt("", 5);  // even an empty key is a key
        // No explicit flush: closing writes what is pending.
    }
    PreferenceStore store = PreferenceStore::open(file);
    EXPECT_EQ(store.getInt("min"), INT_MIN);
    EXPECT_EQ(store.getInt("max"), INT_MAX);
    EXPECT_EQ(store.getString("odd"), odd);
    EXPECT_EQ(store.getString("TailorbirdGirl3?Anna"), "path");
    EXPECT_EQ(store.getInt(""), 5);
    // Five entries were written, the one with the empty key among them, so none may be lost or
    // merged with another.
    EXPECT_EQ(store.entries().size(), 5u);
}

// A file that can't be read gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> fileBytes(const fs::path& p) {
    return files::readAll(p).value_or(std::vector<std::uint8_t>{});
}

// The stream is a temporary, so the file is closed, and its bytes written out, by the end of the
// statement. Content already there is replaced.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// A real store whose table pages were overwritten: the header is fine, the content is not.
void smashPages(const fs::path& p) {
    {
        // The values alone come to 2000 * 40 = 80,000 bytes, so the file reaches well past the
        // region overwritten below. The inner scope closes the store before the file is changed
        // behind its back.
        PreferenceStore store = PreferenceStore::open(p);
        for (int i = 0; i < 2000; ++i) store.setString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // Opening for both reading and writing keeps the existing content; for writing alone it would
    // empty the file.
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    // Skips the first 8192 bytes, which include SQLite's header, then overwrites 12,288 bytes, up
    // to offset 20,480.
    f.seekp(4096 * 2);
    const std::string junk(4096 * 3, '\xa5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST(PreferenceStore, UnreadableFileIsMovedAsideAndAFreshStoreUsed) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    } cases[] = {
        {"garbage bytes",
         [](const fs::path& p) { writeBytes(p, std::string(5000, '\x7f') + "not a database"); }},
        {"smashed pages with a log file",
         [](const fs::path& p) {
             smashPages(p);
             // A stale log must not leak into the fresh store.
             writeBytes(p.string() + "-wal", "junk wal");
             writeBytes(p.string() + "-shm", "junk shm");
         }},
        {"smashed pages", smashPages},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        const fs::path file = tmp / "prefs.db";
        c.spoil(file);
        // Taken after the damage and before the open, since these are the bytes the moved file
        // must still have.
        const auto before = fileBytes(file);

        LogCapture cap;
        {
            PreferenceStore store = PreferenceStore::open(file);
            EXPECT_TRUE(cap.containsError("moved it aside"));
            EXPECT_TRUE(cap.containsError(file.string()));
            EXPECT_TRUE(store.isPersistent());
            EXPECT_TRUE(store.entries().empty());
            // Left pending on purpose: closing at the end of this scope saves it, and the second
            // open below looks for it.
            store.setInt("fresh", 1);
        }
        // The old file is kept whole under its new name, beside the fresh store.
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(tmp.path()))
            if (e.path().filename().string().starts_with("prefs.db.corrupt-")) aside.push_back(e.path());
        // A name sorts ahead of longer names that begin with it, so front() is the database itself
        // even if a log file was moved along under the same name plus a suffix.
        std::sort(aside.begin(), aside.end());
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(fileBytes(aside.front()), before);
        // Only the length is compared, because the 15-character time stamp differs from run to
        // run.
        EXPECT_EQ(aside.front().filename().string().size(),
                  std::string("prefs.db.corrupt-20250101-120000").size());
        cap.clear();
        // The replacement must open without a single error, or each start would move another file
        // aside.
        PreferenceStore again = PreferenceStore::open(file);
        EXPECT_EQ(cap.errorCount(), 0);
        EXPECT_EQ(again.getInt("fresh"), 1);
    }
}

TEST(PreferenceStore, FailedFlushKeepsChangesPending) {
    TempFolder tmp;
    const fs::path file = tmp / "prefs.db";
    PreferenceStore store = PreferenceStore::open(file);
    store.setInt("kept", 1);

    // Another connection holding the write lock makes the flush fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write.
    // The lock is held until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture cap;
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(cap.containsError("Could not save preferences"));
        EXPECT_TRUE(store.hasPendingChanges());
        EXPECT_EQ(store.getInt("kept"), 1);
        EXPECT_FALSE(store.canKeepChanges());
        EXPECT_NE(store.problem(), "");
        // Retried every frame, told once.
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        // Three flushes failed, but only the first was logged.
        EXPECT_EQ(cap.errorCount(), 1);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The same pending change goes through once the lock is gone, and success also clears the
    // problem text.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_TRUE(store.canKeepChanges());
    EXPECT_EQ(store.problem(), "");
    store = PreferenceStore::open(file);
    EXPECT_EQ(store.getInt("kept"), 1);
}

TEST(PreferenceStore, MissingFolderRunsInMemoryAndCreatesNothing) {
    TempFolder tmp;
    LogCapture cap;
    PreferenceStore store = PreferenceStore::open(tmp / "gone/prefs.db");
    EXPECT_TRUE(cap.containsError("will not be saved"));
    EXPECT_FALSE(store.isPersistent());
    store.setInt("k", 2);
    EXPECT_EQ(store.getInt("k"), 2);
    // The change lives for this run, and nobody is told it was kept.
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.canKeepChanges());
    EXPECT_NE(store.problem(), "");
    // Neither open() nor flush() may create the absent parent folder.
    EXPECT_FALSE(fs::exists(tmp / "gone"));
}

// A store whose keys are out of order passes SQLite's quick check and reads fine, but a write to
// it goes astray; the full check at open finds it.
TEST(PreferenceStore, KeysOutOfOrderCountAsDamage) {
    TempFolder tmp;
    const fs::path file = tmp / "prefs.db";
    {
        PreferenceStore store = PreferenceStore::open(file);
        // Padding to four digits makes all keys seven bytes long and their text order the same as
        // their number order.
        for (int i = 0; i < 20; ++i) store.setInt(fmt::format("key{:04}", i), i);
    }
    auto bytes = fileBytes(file);
    const std::string from = "key0005", to = "key0015";
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    // Both keys have the same length, so record sizes stay right and only the order breaks:
    // key0015 now stands where key0005 was, while the real key0015 is still in its place.
    std::copy(to.begin(), to.end(), at);
    ASSERT_TRUE(files::writeAll(file, bytes));

    LogCapture cap;
    PreferenceStore store = PreferenceStore::open(file);
    EXPECT_TRUE(cap.containsError("integrity check"));
    EXPECT_TRUE(cap.containsError("moved it aside"));
    EXPECT_TRUE(store.entries().empty());
    // The damaged file has been replaced by a fresh one on disk, so changes can be saved again.
    EXPECT_TRUE(store.canKeepChanges());
}

TEST(PreferenceStore, RevertPutsBackWhatTheFileHolds) {
    TempFolder tmp;
    PreferenceStore store = PreferenceStore::open(tmp / "prefs.db");
    store.setInt("n", 1);
    store.setString("s", "old");
    ASSERT_TRUE(store.flush());

    store.setInt("n", 2);
    // A second change before the flush: revert() must go back to the stored 1, not to the 2 in
    // between.
    store.setInt("n", 3);
    store.setString("s", "new");
    store.setInt("added", 4);
    store.deleteKey("s");
    store.setInt("other", 5);
    // Covers a changed key, one changed and then deleted, one the file never had, which
    // disappears, and one unknown to both, which is left alone.
    for (const char* k : {"n", "s", "added", "never"}) store.revert(k);
    EXPECT_EQ(store.getInt("n"), 1);
    EXPECT_EQ(store.getString("s"), "old");
    EXPECT_FALSE(store.hasKey("added"));
    EXPECT_EQ(store.getInt("other"), 5);  // not reverted: still pending
    ASSERT_TRUE(store.flush());

    // After a delete-all, a reverted key is written back.
    store.deleteAll();
    // The delete-all is still pending, so the file still holds n = 1 and revert() can take it from
    // there. The flush must then save "n" although everything else is removed.
    store.revert("n");
    ASSERT_TRUE(store.flush());
    store = PreferenceStore::open(tmp / "prefs.db");
    EXPECT_EQ(store.getInt("n"), 1);
    EXPECT_FALSE(store.hasKey("s"));
    EXPECT_EQ(store.typeOf("n"), Type::Int);
    EXPECT_EQ(store.typeOf("s"), std::nullopt);
}

}  // namespace
}  // namespace tb

// The asset folder's check: every way a folder can be unusable gives one message naming it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AssetFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives a test its own folder under the system's temporary one. The process ID keeps parallel runs
// apart, and clearing it first removes what an interrupted run with the same ID left.
class AssetFolderTest : public testing::Test {
  protected:
    AssetFolderTest() : dir_(fs::temp_directory_path() / ("tb-assets-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "art");
    }
    ~AssetFolderTest() override { fs::remove_all(dir_); }
    // Replaces an existing file but creates no folders, which is why the constructor makes art
    // first.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    fs::path dir_;
};

TEST_F(AssetFolderTest, NamesTheFolderAndWhatIsWrongWithIt) {
    struct Case {
        const char* what;
        const char* manifest;  // nullptr: none
        const char* expected;  // empty: the folder is usable
    };
    // Lines starting with # and blank lines are not counted as files: the third manifest has four
    // lines and reports 1 of 3 missing.
    const Case cases[] = {
        {"no manifest", nullptr, "it has no MANIFEST"},
        {"an empty manifest", "# nothing\n\n", "lists no files"},
        {"one file gone", "# made by the build\nart/a.png\nart/gone.png\nart/b.png\n",
         "incomplete: 1 of 3 files are missing, the first art/gone.png"},
        {"everything there", "art/a.png\nart/b.png\n", ""},
    };
    write("art/a.png", "a");
    write("art/b.png", "b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed in each round so that the case without a manifest does not find the previous
        // one.
        fs::remove(dir_ / "MANIFEST");
        if (c.manifest) write("MANIFEST", c.manifest);
        const std::string problem = tb::checkAssetFolder(dir_);
        if (*c.expected == '\0') {
            EXPECT_EQ(problem, "");
            continue;
        }
        EXPECT_NE(problem.find(c.expected), std::string::npos) << problem;
        EXPECT_NE(problem.find(dir_.string()), std::string::npos) << problem;
    }
    const std::string missing = tb::checkAssetFolder(dir_ / "nowhere");
    EXPECT_NE(missing.find("there is no folder " + (dir_ / "nowhere").string()), std::string::npos)
        << missing;
}

TEST_F(AssetFolderTest, PrefersTheInstalledFolderAndNamesItWhenNoneExists) {
    const fs::path bin = dir_ / "prefix" / "bin";
    const auto candidates = tb::assetFolderCandidates(bin);
    // Fatal, because the lines below index both candidates.
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(tb::findAssetFolder(bin), candidates[0]);
    // An empty folder is enough to be chosen; its contents are checkAssetFolder's concern. The
    // second candidate wins only while the first does not exist.
    fs::create_directories(candidates[1]);
    EXPECT_EQ(tb::findAssetFolder(bin), candidates[1]);
    fs::create_directories(candidates[0]);
    EXPECT_EQ(tb::findAssetFolder(bin), candidates[0]);
}

}  // namespace

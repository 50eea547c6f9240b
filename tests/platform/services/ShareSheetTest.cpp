/*
 * Checks that sharing copies the picture into a folder and hands the copy's file address to a URL
 * opener. The opener is a recording one, so nothing is launched and the tests can read which
 * addresses were passed on. Other cases cover failed shares, the choice of the default folder from
 * the environment and a user configuration file, and the recording share sheet.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/TempDir.h"

using namespace tb;
using tb::test::readFile;
using tb::test::ScopedEnv;
using tb::test::TempDir;

TEST(ShareSheet, CopiesThePictureAndOpensTheCopy) {
    TempDir dir;
    // The name holds colons and a space on purpose: in the address expected below the space
    // becomes %20 while the colons stay.
    auto picture = dir.write("data/07-03-2024_09:05:03_0 screenshot.png", "PNGDATA");
    RecordingUrlOpener opener;
    DesktopShareSheet sheet(opener, dir.path() / "Pictures" / "Tailorbird");
    LogCapture cap;
    ShareRequest request{picture.string(), "Test text", "Test subject.",     "",
                         "image/png",      true,        "Select sharing app"};

    ASSERT_TRUE(sheet.share(request));
    // The second copy gets -2 before its extension, and the opener is called once for each share.
    ASSERT_TRUE(sheet.share(request));  // the same name again keeps the first copy

    auto folder = dir.path() / "Pictures" / "Tailorbird";
    EXPECT_EQ(readFile(folder / "07-03-2024_09:05:03_0 screenshot.png"), "PNGDATA");
    EXPECT_EQ(readFile(folder / "07-03-2024_09:05:03_0 screenshot-2.png"), "PNGDATA");
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], "file://" + folder.string() + "/07-03-2024_09:05:03_0%20screenshot.png");
    EXPECT_TRUE(cap.contains("Test subject."));
    EXPECT_TRUE(cap.contains("image/png"));
}

TEST(ShareSheet, MissingFileIsReportedAndNothingOpens) {
    TempDir dir;
    RecordingUrlOpener opener;
    DesktopShareSheet sheet(opener, dir.path() / "out");
    LogCapture cap;
    EXPECT_FALSE(sheet.share({.filePath = (dir.path() / "nope.png").string()}));
    // A path to an absent file and an empty path each fail with one error, which makes the two
    // counted below.
    EXPECT_FALSE(sheet.share({}));
    EXPECT_EQ(cap.errorCount(), 2);
    EXPECT_TRUE(opener.opened.empty());
}

TEST(ShareSheet, DefaultFolderFollowsThePicturesDirectory) {
    TempDir dir;
    // HOME points into the temporary folder and XDG_CONFIG_HOME is unset, so the lookup reads
    // .config/user-dirs.dirs from there and not from the account running the tests.
    ScopedEnv home("HOME", dir.path().c_str());
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    {
        ScopedEnv pictures("XDG_PICTURES_DIR", "/srv/pics");
        EXPECT_EQ(DesktopShareSheet::defaultFolder(), "/srv/pics/Tailorbird");
    }
    ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(DesktopShareSheet::defaultFolder(), dir.path() / "Pictures" / "Tailorbird");
    // Written only after the fallback to Pictures was checked, so the same call now changes its
    // answer. The comment line must be skipped and $HOME expanded.
    dir.write(".config/user-dirs.dirs", "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(DesktopShareSheet::defaultFolder(), dir.path() / "Bilder" / "Tailorbird");
}

TEST(ShareSheet, RecorderKeepsEveryField) {
    RecordingShareSheet sheet;
    sheet.share({"/p.png", "body", "subj", "", "image/png", true, "title"});
    ASSERT_EQ(sheet.shared.size(), 1u);
    EXPECT_EQ(sheet.shared[0].chooserTitle, "title");
    EXPECT_TRUE(sheet.shared[0].showChooser);
}

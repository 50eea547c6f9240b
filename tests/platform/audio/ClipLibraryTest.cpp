/*
 * Checks that a folder of WAV files loads into a library keyed by file stem, and that a broken
 * file costs one error line without stopping the rest. Lookup comes in two forms: find returns
 * null quietly, while get also logs the missing name.
 */
#include "platform/audio/ClipLibrary.h"

#include <gtest/gtest.h>

#include "platform/audio/TestWav.h"
#include "platform/core/Log.h"

namespace {

TEST(ClipLibrary, LoadsEveryWavByStemAndSkipsBrokenOnes) {
    tbtest::ScratchDir dir;
    dir.write("hit.wav", tbtest::makeWav(44100, 1, 16, {0, 10, 0}));
    dir.write("Jump.WAV", tbtest::makeWav(22050, 1, 16, {0, -10, 0, 5}));
    dir.write("broken.wav", {'R', 'I', 'F', 'F', 0, 0});
    dir.write("notes.txt", {'h', 'i'});
    // A directory named like a WAV must add neither to the count nor to the errors.
    std::filesystem::create_directory(dir.path() / "sub.wav");

    tb::ClipLibrary library;
    tb::LogCapture cap;
    EXPECT_EQ(library.loadFolder(dir.path()), 2);
    // The extension matches in either case, and the capital J sorts before the lowercase h.
    EXPECT_EQ(library.names(), (std::vector<std::string>{"Jump", "hit"}));
    EXPECT_EQ(cap.errorCount(), 1);
    EXPECT_TRUE(cap.containsError("broken"));
    ASSERT_NE(library.find("Jump"), nullptr);
    EXPECT_EQ(library.find("Jump")->sampleRate(), 22050);
    EXPECT_EQ(library.get("hit")->name(), "hit");
}

TEST(ClipLibrary, AbsentClipsAndFoldersAreLogged) {
    tb::ClipLibrary library;
    tb::LogCapture cap;
    EXPECT_EQ(library.loadFolder("/nonexistent/sound"), 0);
    EXPECT_TRUE(cap.containsError("/nonexistent/sound"));
    EXPECT_EQ(library.find("menuMusic"), nullptr);
    EXPECT_EQ(cap.errorCount(), 1);  // find is quiet
    EXPECT_EQ(library.get("menuMusic"), nullptr);
    EXPECT_TRUE(cap.containsError("menuMusic"));
}

}  // namespace

/*
 * Checks which addresses may be opened and how they reach the external program. A small shell
 * script takes the program's place and records its arguments in a file, which the test waits for
 * because the result may appear after open returns. The recording opener is held to the same
 * rules, sorting addresses into opened and refused.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/core/Log.h"
#include "platform/services/TempDir.h"
#include "platform/services/UrlOpener.h"

using namespace tb;
using tb::test::readFile;
using tb::test::TempDir;

namespace {

// Stands in for xdg-open: writes its argument count and arguments, one a line.
std::string writeArgvScript(const TempDir& dir) {
    // The script writes to a .tmp file and then renames it to .out, so .out is complete as soon as
    // it exists. waitForFile relies on this and checks only for existence.
    auto script = dir.write("opener.sh",
                            "#!/bin/sh\n"
                            "printf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
    chmod(script.c_str(), 0755);
    return script.string();
}

bool waitForFile(const std::filesystem::path& p) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(p)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace

TEST(UrlOpener, AddressReachesTheOpenerAsOneArgument) {
    TempDir dir;
    std::string script = writeArgvScript(dir);
    DesktopUrlOpener opener(script);
    // A shell would split this at the semicolon and the spaces. The expected output starts with an
    // argument count of 1, followed by the address unchanged.
    const std::string url = "https://x.test/a;rm -rf b";
    ASSERT_TRUE(opener.open(url));
    ASSERT_TRUE(waitForFile(script + ".out"));
    EXPECT_EQ(readFile(script + ".out"), "1\n" + url + "\n");
}

TEST(UrlOpener, OnlyWebAndFileAddressesAreOpened) {
    for (const char* ok : {"http://a.test/", "HTTPS://a.test/x?y=1&z", "file:///tmp/p.png"})
        EXPECT_TRUE(isOpenableUrl(ok)) << ok;
    // Besides other schemes, the refused forms include an address with no host, one with a line
    // break inside, one preceded by an option, and a file address without the slashes. The
    // accepted HTTPS above shows that the scheme's case does not matter.
    for (const char* bad : {"javascript:alert(1)", "", "https://", "ftp://a.test/", "data:text/html,x",
                            "https://a.test/\nb", "-e http://a.test/", "file:relative"})
        EXPECT_FALSE(isOpenableUrl(bad)) << bad;

    TempDir dir;
    std::string script = writeArgvScript(dir);
    DesktopUrlOpener opener(script);
    LogCapture cap;
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_TRUE(cap.containsError("Refused to open \"javascript:alert(1)\""));

    RecordingUrlOpener recorder;
    EXPECT_TRUE(recorder.open("https://store.test/app"));
    EXPECT_FALSE(recorder.open("javascript:alert(1)"));
    EXPECT_EQ(recorder.opened, std::vector<std::string>{"https://store.test/app"});
    EXPECT_EQ(recorder.refused, std::vector<std::string>{"javascript:alert(1)"});
}

TEST(UrlOpener, MissingOpenerIsLoggedNotThrown) {
    LogCapture cap;
    DesktopUrlOpener opener("/nonexistent/opener-program");
    // The failed start must already show in open's return value, not only later in the log.
    EXPECT_FALSE(opener.open("https://a.test/"));
    EXPECT_TRUE(cap.containsError("starting /nonexistent/opener-program failed"));
}

/*
 * Checks how settings are loaded from JSON and where the file is looked for. The rule throughout
 * is that loading returns usable settings whatever the input: a value that cannot be used is
 * logged and its default stays, while good values beside it still apply. Log captures show which
 * inputs are reported and which pass silently. The path tests change environment variables through
 * ScopedEnv, which restores them at the end of each scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "platform/services/TempDir.h"

using namespace tb;
using tb::test::ScopedEnv;
using tb::test::TempDir;

TEST(Settings, DefaultsUseTestIdentifiersAndNoAddresses) {
    Settings s;
    EXPECT_TRUE(s.ads.useTestIds);
    EXPECT_DOUBLE_EQ(s.ads.latencySeconds, 1.0);
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 1.0);
    EXPECT_FALSE(s.ads.interstitialId().empty());
    EXPECT_FALSE(s.ads.rewardedId().empty());
    EXPECT_FALSE(s.ads.mediatorInterstitialId().empty());
    EXPECT_EQ(s.versionFileUrl, "");  // no update check unless configured
}

TEST(Settings, FileOverridesEveryMember) {
    TempDir dir;
    auto file = dir.write("settings.json", R"({
      "ads": { "useTestIds": false, "latencySeconds": 0.5, "fillRate": 0, "seed": 42,
               "interstitialTest": "it", "interstitialProduction": "ip",
               "rewardedTest": "rt", "rewardedProduction": "rp",
               "mediatorInterstitialTest": "mt", "mediatorInterstitialProduction": "mp" },
      "versionFileUrl": "https://v.test/version.json", "storePage": "https://store.test/app",
      "connectivityProbeUrl": "https://probe.test/", "promotedAppPage": "https://store.test/other"
    })");
    // A file with only known members and valid values must log nothing at all, not merely no
    // errors.
    LogCapture cap;
    Settings s = Settings::load(file);
    EXPECT_EQ(cap.lines().size(), 0u);
    EXPECT_FALSE(s.ads.useTestIds);
    EXPECT_DOUBLE_EQ(s.ads.latencySeconds, 0.5);
    // Zero differs from the default of 1.0, so this shows that the value was read and that 0 is
    // accepted.
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.0);
    EXPECT_EQ(s.ads.seed, 42);
    // With useTestIds false the accessors return the production identifiers; the test ones are
    // still loaded, as rewardedTest shows below.
    EXPECT_EQ(s.ads.interstitialId(), "ip");
    EXPECT_EQ(s.ads.rewardedId(), "rp");
    EXPECT_EQ(s.ads.mediatorInterstitialId(), "mp");
    EXPECT_EQ(s.ads.rewardedTest, "rt");
    EXPECT_EQ(s.versionFileUrl, "https://v.test/version.json");
    EXPECT_EQ(s.storePage, "https://store.test/app");
    EXPECT_EQ(s.connectivityProbeUrl, "https://probe.test/");
    EXPECT_EQ(s.promotedAppPage, "https://store.test/other");
}

TEST(Settings, BadInputIsReportedAndTheRestStillApplies) {
    TempDir dir;
    LogCapture cap;
    EXPECT_EQ(Settings::load(dir.path() / "absent.json").ads.fillRate, 1.0);
    EXPECT_EQ(cap.lines().size(), 0u);  // a missing file is normal

    Settings broken = Settings::load(dir.write("bad.json", "{ \"ads\": "));
    EXPECT_TRUE(cap.containsError("not a JSON object"));
    // The text breaks off after "ads", so nothing in it is applied and the identifiers equal those
    // of a fresh Settings.
    EXPECT_EQ(broken.ads.interstitialId(), Settings{}.ads.interstitialId());

    cap.clear();
    // Five members are bad and each logs one error: fillRate is above 1, latencySeconds is a
    // string, storePage is a number, and colour and extra are unknown. The valid seed and
    // promotedAppPage must survive beside them.
    Settings s = Settings::load(dir.write("mixed.json", R"({
      "ads": { "fillRate": 1.5, "latencySeconds": "slow", "colour": 1, "seed": 7 },
      "storePage": 3, "promotedAppPage": "https://p.test/", "extra": true })"));
    EXPECT_TRUE(cap.containsError("unknown member \"extra\""));
    EXPECT_TRUE(cap.containsError("unknown member \"colour\""));
    EXPECT_TRUE(cap.containsError("fillRate"));
    EXPECT_TRUE(cap.containsError("\"latencySeconds\""));
    EXPECT_TRUE(cap.containsError("\"storePage\""));
    EXPECT_EQ(cap.errorCount(), 5);
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 1.0);
    EXPECT_DOUBLE_EQ(s.ads.latencySeconds, 1.0);
    EXPECT_EQ(s.ads.seed, 7);
    EXPECT_EQ(s.storePage, "");
    EXPECT_EQ(s.promotedAppPage, "https://p.test/");
}

TEST(Settings, OnlyRegularFilesOfASettingsFileSizeAreRead) {
    TempDir dir;
    LogCapture cap;
    // Larger than any settings file, though valid JSON: refused, not read into memory.
    const std::string padded =
        std::string(Settings::kMaxFileBytes, ' ') + R"({"storePage": "https://big.test/"})";
    // The spaces alone fill kMaxFileBytes, so the object after them takes the file over the limit.
    // Leading whitespace is legal JSON, so only the size can be the reason for the refusal.
    EXPECT_EQ(Settings::load(dir.write("big.json", padded)).storePage, "");
    EXPECT_TRUE(cap.containsError("a settings file may have"));

    EXPECT_EQ(Settings::load(dir.path()).storePage, "");  // a folder
    EXPECT_TRUE(cap.containsError("not a regular file"));

    // A named pipe: reading it would wait for a writer for ever. This writer offers one whenever a
    // reader opens the pipe, so a reader that waited would get a value instead of the defaults.
    cap.clear();
    const auto fifo = dir.path() / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // If the reader closed the pipe between the writer's open and its write, SIGPIPE would end the
    // whole test process. Ignored, the write just fails.
    std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop) {
            // With O_NONBLOCK, opening a pipe for writing fails at once when no reader has it
            // open. The thread can therefore keep trying and still notice the stop flag, where a
            // blocking open would hang and the join with it.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                const std::string_view json = R"({"storePage": "https://pipe.test/"})";
                (void)!::write(fd, json.data(), json.size());
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const Settings s = Settings::load(fifo);
    // Must come before the join: when load never opens the pipe, this flag is the only thing that
    // ends the writer's loop.
    stop = true;
    writer.join();
    EXPECT_EQ(s.storePage, "");
    EXPECT_TRUE(cap.containsError("not a regular file"));
}

TEST(Settings, DefaultPathFollowsXdgConfigHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(Settings::defaultPath(), "/cfg/tailorbird/settings.json");
    }
    // Unset, relative and empty values all fall back to .config under HOME. The cast gives the
    // list one element type, and ScopedEnv takes a null value as a request to unset the variable.
    for (const char* ignored : {static_cast<const char*>(nullptr), "relative/cfg", ""}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(Settings::defaultPath(), "/home/player/.config/tailorbird/settings.json");
    }
}

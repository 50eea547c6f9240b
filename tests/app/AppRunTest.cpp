// The game executable run as a player or a bug report would run it: headless scripts, their exit
// codes and captures, and a clear refusal when there is no display for the window.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/FrameRecorder.h"
#include "platform/render/Png.h"
#include "platform/store/DataFolder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string err;  // stderr and stdout together
};

class AppRun : public testing::Test {
  protected:
    AppRun() : dir_(fs::temp_directory_path() / ("tb-app-run-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~AppRun() override { fs::remove_all(dir_); }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // Runs the game with a script (when given) in its own data folder; `env` entries replace
    // or (with an empty value after '-') remove variables of this process's environment.
    Outcome game(std::vector<std::string> args, const std::string& script = {},
                 const std::vector<std::string>& env = {}) {
        const fs::path data = dir_ / ("data" + std::to_string(++runs_));
        if (!script.empty()) {
            const fs::path file = dir_ / ("script" + std::to_string(runs_) + ".txt");
            std::ofstream(file) << script;
            args.insert(args.begin(), {"--script", file.string()});
        }
        args.insert(args.begin(),
                    {TB_TAILORBIRD_EXE, "--data-dir", data.string(), "--settings", TB_OFFLINE_SETTINGS});
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e) {
            const std::string kv = *e;
            const std::string key = kv.substr(0, kv.find('='));
            bool replaced = false;
            for (const auto& x : env)
                if (x.substr(0, x.find('=')) == key || x == "-" + key) replaced = true;
            if (!replaced) envs.push_back(kv);
        }
        for (const auto& x : env)
            if (x.empty() || x[0] != '-') envs.push_back(x);

        const fs::path out = dir_ / ("out" + std::to_string(runs_) + ".txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        Outcome r;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
        return r;
    }

  private:
    fs::path dir_;
    int runs_ = 0;
};

// Headless, in the placeholder scene (the one the app shows when the build has no game scenes),
// so that these runs see the same objects whichever folders are built.
const std::vector<std::string> kPlaceholder = {"--headless", "--scene", "Placeholder"};

}  // namespace

TEST_F(AppRun, AHeadlessScriptCapturesAPictureThatIsNotOneColour) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
    } cases[] = {
        {{"--headless"}, 1280, 720},  // the build's first scene
        {{"--headless", "--scene", "Placeholder", "--size", "640x480"}, 640, 480},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path shot = path("shot" + std::to_string(++n) + ".png");
        const Outcome r =
            game(c.args, "# a look at the first screen\nwait 1\nframes 3\ncapture " + shot.string() + "\n");
        ASSERT_EQ(r.code, 0) << r.err;
        auto bytes = tb::files::readAll(shot);
        ASSERT_TRUE(bytes) << r.err;
        auto image = tb::decodePng(*bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        std::set<std::uint32_t> colours;
        for (int y = 0; y < image->height(); y += 7)
            for (int x = 0; x < image->width(); x += 7) {
                const auto p = image->pixel(x, y);
                colours.insert(p.r << 16 | p.g << 8 | p.b);
            }
        EXPECT_GT(colours.size(), 2u);
    }
}

TEST_F(AppRun, ScriptExitCodesSayWhatWentWrongAndWhere) {
    struct Case {
        const char* script;
        int code;
        const char* says;
    } cases[] = {
        {"wait 0.2\nexpect-shown Title\nexpect-text Title Tailorbird\nquit\nclick Nobody\n", 0, ""},
        {"wait 0.2\nexpect-text Title Something else\n", 3, "line 2"},
        {"expect-hidden Title\n", 3, "line 1"},
        {"wait 0.1\nclick Nobody\n", 2, "no object 'Nobody'"},
        {"wait 0.1\njump 3\n", 2, "line 2: unknown command 'jump'"},
        // The band lies over the middle of the backdrop, so a tap there lands on the band.
        {"click Background\n", 2, "covered by 'Canvas/Band'"},
    };
    for (const auto& c : cases) {
        const Outcome r = game(kPlaceholder, c.script);
        EXPECT_EQ(r.code, c.code) << c.script << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.script << r.err;
    }
}

TEST_F(AppRun, WithoutADisplayTheWindowIsRefusedWithAHint) {
    // X11 asked for explicitly, with nothing to connect to: no fallback to a driver that draws nowhere.
    const Outcome r = game({"--frames", "3"}, {}, {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(AppRun, BadCommandLineValuesAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--size", "1280"}, "WIDTHxHEIGHT"},
        {{"--size", "0x720"}, "WIDTHxHEIGHT"},
        {{"--size", "12x"}, "WIDTHxHEIGHT"},
        {{"--size", "99999x10"}, "WIDTHxHEIGHT"},
        // Larger than the gallery keeps: a headless save would be refused later.
        {{"--size", "8193x100"}, "at most 8192 pixels"},
        {{"--size", "100x16384"}, "at most 8192 pixels"},
        {{"--scene", "Nowhere"}, "no scene named \"Nowhere\""},
    };
    for (auto c : cases) {
        c.args.insert(c.args.begin(), {"--headless", "--frames", "1"});
        const Outcome r = game(c.args);
        EXPECT_NE(r.code, 0) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(AppRun, FrameStatsRecordEveryFrameAndASummary) {
    const fs::path stats = path("frames.jsonl");
    const Outcome r =
        game({"--headless", "--scene", "Placeholder", "--frames", "30", "--frame-stats", stats.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(stats);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 31u) << r.err;
    // The first frame is drawn whole; nothing moves in the placeholder after that.
    EXPECT_NE(lines[0].find("\"area\":921600"), std::string::npos) << lines[0];
    EXPECT_NE(lines[5].find("\"area\":0"), std::string::npos) << lines[5];
    for (const char* key : {"\"time\":", "\"step_ms\":", "\"draw_ms\":", "\"presented\":false"})
        EXPECT_NE(lines[5].find(key), std::string::npos) << key;
    for (const char* key : {"\"summary\":true", "\"frames\":30", "\"p50_ms\":", "\"p99_ms\":", "\"max_ms\":",
                            "\"over_16_7_ms\":", "\"over_33_ms\":"})
        EXPECT_NE(lines.back().find(key), std::string::npos) << key;

    // A file that cannot be written is logged and the game still runs.
    const Outcome bad = game({"--headless", "--scene", "Placeholder", "--frames", "3", "--frame-stats",
                              (path("no-such-folder") / "f.jsonl").string()});
    EXPECT_EQ(bad.code, 0);
    EXPECT_NE(bad.err.find("frame statistics not recorded"), std::string::npos) << bad.err;
}

TEST(FrameRecorderSummary, PercentilesAndSlowFrames) {
    std::vector<double> costs;
    for (int i = 1; i <= 100; ++i) costs.push_back(i);  // 1 .. 100 ms
    const auto s = tb::FrameRecorder::summarise(costs);
    EXPECT_EQ(s.frames, 100u);
    EXPECT_DOUBLE_EQ(s.p50, 50);
    EXPECT_DOUBLE_EQ(s.p99, 99);
    EXPECT_DOUBLE_EQ(s.max, 100);
    EXPECT_EQ(s.over16, 84u);
    EXPECT_EQ(s.over33, 67u);
    EXPECT_EQ(tb::FrameRecorder::summarise({}).frames, 0u);
}

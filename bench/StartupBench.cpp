// bench_startup [FRAMES [SCRIPT [DATADIR]]]: the game started headless as `tailorbird --headless`
// would be (running SCRIPT on DATADIR, a copy of a data folder, when given), timing each frame on
// the wall clock. Prints the first frame's time after main() began, the loading
// screen's slowest frame and how many took over 33 ms, when "Main" became the scene, and when
// the pictures the home screen asked for were in place (the home screen then answers taps). Times
// are wall seconds since main() began; "game" times are the virtual clock's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include "app/App.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteLibrary.h"
#include "scenes/Scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    Clock::time_point start = Clock::now();
    Clock::time_point last;
    double firstFrame = -1, loadingMax = 0, mainReady = -1, mainReadyGame = -1, homeReady = -1,
           homeReadyGame = -1;
    int frames = 0, loadingFrames = 0, loadingOver33 = 0;
    double mainMax = 0;
    int mainFrames = 0, mainOver16 = 0, mainOver33 = 0;
};

double since(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main(int argc, char** argv) {
    static Figures f;
    const long long frames = argc > 1 ? std::atoll(argv[1]) : 300;
    // A data folder and settings of its own, with no address to reach.
    const auto dir = std::filesystem::temp_directory_path() / ("tb-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "xdg");
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::ofstream(dir / "settings.json") << R"({ "connectivityProbeUrl": "", "versionFileUrl": "" })"
                                         << "\n";

    tb::AppOptions options;
    options.headless = true;
    options.frames = frames;
    options.dataDir = (dir / "data").string();
    options.assetDir = TB_BENCH_ASSET_DIR;  // the build's art: the binary is not where the game's is
    if (argc > 2 && *argv[2]) options.scriptFile = argv[2];
    if (argc > 3) std::filesystem::copy(argv[3], dir / "data", std::filesystem::copy_options::recursive);
    options.settingsFile = (dir / "settings.json").string();
    tb::App app(options);
    app.setSceneRegistrar([](tb::Runtime& rt) {
        scenes::registerScenes(rt);
        f.last = f.start;
        rt.addFrameHook(tb::FramePhase::PostFrame, [&rt] {
            const auto now = Clock::now();
            const double frame = since(f.last, now);
            f.last = now;
            if (f.frames++ == 0) f.firstFrame = since(f.start, now);
            const std::string& scene = rt.activeScene().name();
            if (scene == "Loading") {
                // The first frame also carries the process's start-up; it is reported apart.
                if (f.frames > 1) {
                    ++f.loadingFrames;
                    f.loadingMax = std::max(f.loadingMax, frame);
                    if (frame > 0.033) ++f.loadingOver33;
                }
            } else if (scene == "Main") {
                if (f.mainReady >= 0) {
                    ++f.mainFrames;
                    f.mainMax = std::max(f.mainMax, frame);
                    if (frame > 1.0 / 60) ++f.mainOver16;
                    if (frame > 0.033) ++f.mainOver33;
                }
                if (f.mainReady < 0) f.mainReady = since(f.start, now), f.mainReadyGame = rt.time().time;
                auto* sprites = rt.services().get<tb::SpriteLibrary>();
#ifdef TB_BENCH_EAGER_ART
                (void)sprites;  // a build that loads all art with the scene has nothing pending
                if (f.homeReady < 0)
#else
                if (f.homeReady < 0 && (!sprites || sprites->pendingPictures() == 0))
#endif
                    f.homeReady = since(f.start, now), f.homeReadyGame = rt.time().time;
            }
        });
    });
    const int code = app.run();
    std::printf("first frame            %8.1f ms after start\n", f.firstFrame * 1e3);
    std::printf("loading screen frames  %8d, slowest %.1f ms, %d over 33 ms\n", f.loadingFrames,
                f.loadingMax * 1e3, f.loadingOver33);
    std::printf("\"Main\" ready           %8.3f s wall, %.3f s game\n", f.mainReady, f.mainReadyGame);
    std::printf("home screen art ready  %8.3f s wall, %.3f s game\n", f.homeReady, f.homeReadyGame);
    std::printf("frames after \"Main\"   %8d, slowest %.1f ms, %d over 16.7 ms, %d over 33 ms\n",
                f.mainFrames, f.mainMax * 1e3, f.mainOver16, f.mainOver33);
    std::printf("whole run              %8.3f s wall, %d frames\n", since(f.start, Clock::now()), f.frames);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("peak resident          %8.1f MiB\n", use.ru_maxrss / 1024.0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return code;
}

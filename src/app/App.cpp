#include "app/App.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <thread>

#include <SDL.h>

#include "app/AssetFolder.h"
#include "app/FrameRecorder.h"
#include "app/GameScriptHost.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/SdlInput.h"
#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"
#include "platform/core/BrowserLoop.h"
#endif
#include "platform/core/Log.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/WindowRenderer.h"
#include "platform/store/DataFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"

namespace tb {
namespace {

std::atomic<bool> quitRequested{false};

// The game's fullscreen switch: the window when there is one, else only the stored choice.
class AppDisplayMode : public DisplayMode {
  public:
    AppDisplayMode(std::function<bool()> get, std::function<void(bool)> set)
        : get_(std::move(get)), set_(std::move(set)) {}
    bool fullscreen() const override { return get_(); }
    void setFullscreen(bool on) override { set_(on); }

  private:
    std::function<bool()> get_;
    std::function<void(bool)> set_;
};

void onSignal(int) {
    quitRequested = true;
}

// Headless frames and script frames are always this long, so a script plays the same everywhere.
constexpr double kFixedFrame = 1.0 / 60.0;
// Without a target frame rate the window runs at this one (vsync may hold it lower).
[[maybe_unused]] constexpr int kDefaultFrameRate = 60;  // the browser paces itself

// SDL falls back to drivers that draw nowhere when there is no display; those do not count.
bool displayAvailable(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        why = "no X11 or Wayland display could be opened";
        return false;
    }
    return true;
}

}  // namespace

namespace {

// Both sides as numbers of at least 1; false when the text is not WxH.
bool readSize(const std::string& text, long long& width, long long& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto number = [](std::string_view s, long long& out) {
        if (s.empty()) return false;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        return r.ec == std::errc{} && r.ptr == s.data() + s.size() && out >= 1;
    };
    const std::string_view all(text);
    return number(all.substr(0, x), width) && number(all.substr(x + 1), height);
}

}  // namespace

std::string sizeProblem(const std::string& text) {
    long long w = 0, h = 0;
    if (!readSize(text, w, h)) return "expected WIDTHxHEIGHT, e.g. 1280x720";
    if (w > kMaxSizeSide || h > kMaxSizeSide)
        return "each side of WIDTHxHEIGHT must be at most " + std::to_string(kMaxSizeSide) +
               " pixels: the gallery keeps no larger picture";
    return {};
}

bool parseSize(const std::string& text, int& width, int& height) {
    long long w = 0, h = 0;
    if (!readSize(text, w, h) || w > kMaxSizeSide || h > kMaxSizeSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    frameStats_.reset();
    // The store writes what the last frame changed; then the scene goes before its services, and
    // the renderer (which finishes queued captures) before the runtime it draws. The sprite
    // library signs itself off the runtime's services, so it too goes before the runtime.
    if (prefs_) prefs_->flush();
    notifications_.reset();
    if (runtime_) {
        renderer_.reset();
        sprites_.reset();
        runtime_.reset();
    }
    http_.reset();
}

bool App::openDataFolder() {
    const auto root =
        options_.dataDir.empty() ? DataFolder::defaultRoot() : std::filesystem::path(options_.dataDir);
    data_ = DataFolder::open(root);
    if (!data_) {
        std::fprintf(stderr, "tailorbird: cannot use the data folder %s\n", root.c_str());
        return false;
    }
    if (!data_->writable())
        std::fprintf(stderr,
                     "tailorbird: %s: saved characters can be looked at, but nothing new can be kept\n",
                     data_->problem().c_str());
    bool inUse = false;
    lock_ = InstanceLock::acquire(data_->root(), &inUse);
    if (!lock_) {
        if (inUse)
            std::fprintf(stderr,
                         "tailorbird: another Tailorbird is already running with the data folder %s\n",
                         data_->root().c_str());
        else
            std::fprintf(stderr, "tailorbird: cannot lock the data folder %s (see the log)\n",
                         data_->root().c_str());
        return false;
    }
    if (data_->writable()) data_->removeLeftoverTemporaries();
    prefs_ = PreferenceStore::open(data_->root() / "prefs.sqlite");
    if (!prefs_->canKeepChanges() && data_->writable())
        std::fprintf(stderr, "tailorbird: changes cannot be kept this run: %s\n", prefs_->problem().c_str());
    // --prefs only looks.
    if (tidy_ && !options_.printPrefs && data_->writable() && prefs_->canKeepChanges())
        tidy_(*data_, *prefs_);
    return true;
}

int App::run() {
    // Past a file size limit a write fails with EFBIG, which every writer handles; the signal
    // would instead kill the game in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!openDataFolder()) return 1;

    if (options_.hasDataCommands()) {
        int code = 2;
        if (dataCommands_)
            code = dataCommands_(*data_, *prefs_, options_);
        else
            std::fprintf(stderr, "tailorbird: this build cannot import, back up or restore characters\n");
        if (options_.scriptFile.empty()) return code;
    }
    if (options_.printPrefs) {
        for (const auto& e : prefs_->entries()) std::printf("%s\n", e.line().c_str());
        return 0;
    }
    // Without all of its art and sounds the game would be a screen of placeholders: say so once.
    assets_ = options_.assetDir.empty() ? findAssetFolder(executableFolder())
                                        : std::filesystem::path(options_.assetDir);
    if (const std::string problem = checkAssetFolder(assets_); !problem.empty()) {
        std::fprintf(stderr, "tailorbird: %s\n", problem.c_str());
        return 1;
    }

    runtime_ = std::make_unique<Runtime>();
    // The window first: without a display there is nothing else to start.
    if (!startRenderer()) return 1;
    runtime_->services().set<PreferenceStore>(&*prefs_);
    runtime_->services().set<DataFolder>(&*data_);
    startServices();
    // One transaction per frame that changed something.
    runtime_->addFrameHook(FramePhase::PostFrame, [this] {
        if (prefs_->hasPendingChanges()) prefs_->flush();
    });

    started_ = Clock::now();
    if (!options_.frameStats.empty()) frameStats_ = std::make_unique<FrameRecorder>(options_.frameStats);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    if (!loadFirstScene()) return 1;
    // The first frame shows the first scene whole: its few pictures decode in a few milliseconds.
    sprites_->finishLoads();
    if (options_.notification) {
        if (!runtime_->hasScene("Main"))
            Log::infof("The notification waits for the scene \"Main\", which this build does not have");
        notifications_->deliverWhenSceneRuns("Main", std::string(kNotificationReceiver),
                                             std::string(kLocalNotificationOperation),
                                             *options_.notification);
    }

    if (!options_.scriptFile.empty()) return runScript();
    if (window_) return runWindow();
    runHeadless();
    return 0;
}

void App::startServices() {
    settings_ = options_.settingsFile.empty() ? Settings::load(Settings::defaultPath())
                                              : Settings::load(options_.settingsFile);
    appInfo_.dataFolder = data_->root();
    clock_ = std::make_unique<SystemClock>();
    analytics_ = std::make_unique<FileAnalytics>(data_->root(), *clock_);
    urlOpener_ = std::make_unique<UrlOpenerBackend>();
    shareSheet_ = std::make_unique<ShareSheetBackend>(*urlOpener_);
    http_ = std::make_unique<HttpBackend>(runtime_->mainThread());
    // Headless runs are for scripts and tests: no sound device, no noise from the sound system.
    if (options_.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio_ = std::make_unique<SdlMixerBackend>();
    clips_.loadFolder(assets_ / "sound");
    // Art is loaded on demand by the scenes, relative to the same folder.
    sprites_ = std::make_unique<SpriteLibrary>(*runtime_);
    sprites_->setRoot(assets_);
    // Item art decodes on two workers as it is first shown, and what has not been seen for a
    // while goes once the decoded art passes the budget.
    sprites_->setWorkers(2);
    sprites_->setMemoryBudget(std::size_t{48} << 20, 20.0);
    notifications_ = std::make_unique<Notifications>(*runtime_);

    auto& s = runtime_->services();
    s.set<Settings>(&settings_);
    s.set<AppInfo>(&appInfo_);
    s.set<IClock>(clock_.get());
    s.set<IAnalytics>(analytics_.get());
    s.set<IUrlOpener>(urlOpener_.get());
    s.set<IShareSheet>(shareSheet_.get());
    s.set<IHttpClient>(http_.get());
    s.set<AudioBackend>(audio_.get());
    s.set<ClipLibrary>(&clips_);
    s.set<Notifications>(notifications_.get());
    s.set<StateProviders>(&state_);
    display_ = std::make_unique<AppDisplayMode>(
        [this] {
            if (window_) return window_->fullscreen();
            return prefs_ && prefs_->getInt(std::string(kFullscreenKey)) == 1;
        },
        [this](bool on) { setFullscreen(on); });
    s.set<DisplayMode>(display_.get());
    // Every screen can be played from the keyboard.
    FocusManager::of(*runtime_);
}

bool App::startRenderer() {
    if (options_.headless) {
        renderer_ = std::make_unique<SoftwareRenderer>(*runtime_, options_.width, options_.height);
        if (!renderer_->ok()) {
            std::fprintf(stderr, "tailorbird: the offscreen renderer did not start (see the log)\n");
            return false;
        }
        return true;
    }
    std::string why;
    if (!displayAvailable(why)) {
        std::fprintf(stderr,
                     "tailorbird: cannot open the game window: no display is available (%s).\n"
                     "Run with --headless to play without a window (for example with --script).\n",
                     why.c_str());
        return false;
    }
    WindowOptions w;
    w.width = options_.width;
    w.height = options_.height;
    w.fullscreen = options_.fullscreen || (prefs_ && prefs_->getInt(std::string(kFullscreenKey)) == 1);
    w.vsync = options_.vsync;
    auto window = std::make_unique<WindowRenderer>(*runtime_, w);
    if (!window->ok()) {
        std::fprintf(stderr,
                     "tailorbird: cannot open the game window: no display is available.\n"
                     "Run with --headless to play without a window (for example with --script).\n");
        return false;
    }
    window_ = window.get();
    renderer_ = std::move(window);
    clipboard_ = std::make_unique<SdlClipboard>();
    runtime_->services().set<Clipboard>(clipboard_.get());
    SDL_StartTextInput();
    return true;
}

namespace {

// Something to look at (and to capture) until the game's scenes are registered.
void buildPlaceholder(SceneBuild& build) {
    Runtime& rt = build.runtime;
    Canvas& canvas = Canvas::create(rt, "Canvas");
    canvas.gameObject().addComponent<CanvasScaler>();

    auto& background = rt.createObject("Background", &canvas.gameObject());
    RectTransform::of(background).stretch();
    background.addComponent<UiImage>().setColor({0.98f, 0.90f, 0.86f, 1});

    auto& band = rt.createObject("Band", &canvas.gameObject());
    RectTransform::of(band).place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {1280, 220});
    band.addComponent<UiImage>().setColor({0.36f, 0.55f, 0.50f, 1});

    auto& title = rt.createObject("Title", &band);
    RectTransform::of(title).place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 25}, {1000, 110});
    auto& titleText = title.addComponent<Text>();
    titleText.setText("Tailorbird");
    titleText.setFontSize(80);
    titleText.setAlignment(TextAnchor::MiddleCenter);
    titleText.setColor({1, 1, 1, 1});

    auto& status = rt.createObject("Status", &band);
    RectTransform::of(status).place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {1000, 50});
    auto& statusText = status.addComponent<Text>();
    statusText.setText("The game's scenes are not part of this build.");
    statusText.setFontSize(28);
    statusText.setAlignment(TextAnchor::MiddleCenter);
    statusText.setColor({0.93f, 0.97f, 0.95f, 1});
}

}  // namespace

bool App::loadFirstScene() {
    // Build index -1: never the first scene of a build that has its own.
    runtime_->registerScene(kPlaceholderScene, -1, buildPlaceholder);
    if (registrar_) registrar_(*runtime_);
    if (!options_.scene.empty()) {
        if (!runtime_->hasScene(options_.scene)) {
            std::fprintf(stderr, "tailorbird: there is no scene named \"%s\"\n", options_.scene.c_str());
            return false;
        }
        return runtime_->loadScene(options_.scene);
    }
    if (runtime_->hasScene(0)) return runtime_->loadScene(0);
    return runtime_->loadScene(kPlaceholderScene);
}

int App::runScript() {
    auto bytes = files::readAll(options_.scriptFile);
    if (!bytes) {
        std::fprintf(stderr, "tailorbird: cannot read the script %s\n", options_.scriptFile.c_str());
        return static_cast<int>(ScriptExit::ScriptError);
    }
    auto parsed = parseScript(std::string(bytes->begin(), bytes->end()));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tailorbird: %s\n", parsed.error.c_str());
        return static_cast<int>(ScriptExit::ScriptError);
    }
    GameScriptHost host(*runtime_);
    ScriptRunner runner(*runtime_, host, kFixedFrame);
    if (window_) {
        // In the window a script plays in real time, one fixed frame per paced frame.
        nextFrame_ = Clock::now();
        runner.setFrameStepper([this] {
            if (!pumpEvents()) return false;
            step(kFixedFrame);
            pace(kFixedFrame);  // game time and real time stay together whatever the frame rate
            return true;
        });
    } else {
        runner.setFrameStepper([this] {
            if (quitRequested) return false;
            step(kFixedFrame);
            return true;
        });
    }
    return runner.run(parsed.commands);
}

void App::runHeadless() {
    // Headless runs on the virtual clock: as fast as the machine allows.
    for (long long frame = 0; !quitRequested; ++frame) {
        if (options_.frames >= 0 && frame >= options_.frames) break;
        step(kFixedFrame);
    }
}

int App::runWindow() {
#ifdef __EMSCRIPTEN__
    // The page calls each frame; sounds that arrive after the start join the library.
    webpage::attach(*runtime_, [this](const std::string& folder) {
        if (folder == "sound") clips_.loadFolder(assets_ / "sound");
    });
    runBrowserLoop([this, last = Clock::now()]() mutable {
        if (!pumpEvents()) return false;
        const auto now = Clock::now();
        step(std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.25));
        last = now;
        return true;
    });
    return 0;
#else
    auto last = Clock::now();
    nextFrame_ = last;
    for (long long frame = 0; options_.frames < 0 || frame < options_.frames; ++frame) {
        if (!pumpEvents()) break;
        const auto now = Clock::now();
        // A stall (the window dragged, the machine asleep) is not a jump in game time.
        const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.25);
        last = now;
        step(dt);
        const int fps = runtime_->targetFrameRate > 0 ? runtime_->targetFrameRate : kDefaultFrameRate;
        pace(1.0 / fps);
    }
    return 0;
#endif
}

void App::toggleFullscreen() {
    setFullscreen(!window_->fullscreen());
}

void App::setFullscreen(bool on) {
    if (window_) window_->setFullscreen(on);
    // Remembered for the next start.
    if (prefs_) prefs_->setInt(std::string(kFullscreenKey), on ? 1 : 0);
}

void App::step(double dt) {
    if (!frameStats_ || !frameStats_->ok()) {
        runtime_->step(dt);
        return;
    }
    const Renderer::DrawStats before = renderer_->drawStats();
    const auto t0 = Clock::now();
    runtime_->step(dt);
    // Headless frames are drawn only when read; here each is drawn as the window would draw it.
    if (!window_) renderer_->drawIfNeeded();
    const auto t1 = Clock::now();
    const Renderer::DrawStats& after = renderer_->drawStats();
    const double drawMs = (after.seconds - before.seconds) * 1000.0;
    const double allMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double presentMs = (after.presentSeconds - before.presentSeconds) * 1000.0;
    frameStats_->add(std::chrono::duration<double>(t1 - started_).count(),
                     std::max(0.0, allMs - drawMs - presentMs), drawMs, presentMs,
                     after.pixels - before.pixels, after.presents > before.presents);
}

bool App::pumpEvents() {
    InputState& input = Input::of(*runtime_);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_->window(), &ww, &wh);
    const Vec2 frame{static_cast<float>(runtime_->screen.width), static_cast<float>(runtime_->screen.height)};
    const SdlWindowScale scale{
        {ww > 0 ? frame.x / static_cast<float>(ww) : 1.0f, wh > 0 ? frame.y / static_cast<float>(wh) : 1.0f},
        frame};
    if (!sdlInput_) sdlInput_ = std::make_unique<SdlInput>(input);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (window_->handleEvent(e)) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        } else if (e.type == SDL_QUIT) {
            open = false;
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
            toggleFullscreen();
        } else if (e.type == SDL_DROPFILE) {
            if (e.drop.file) {
                const std::string file = e.drop.file;
                SDL_free(e.drop.file);
                if (fileDrop_) fileDrop_(*runtime_, file);
            }
        } else {
            sdlInput_->feed(e, scale);
        }
    }
    return open && !quitRequested;
}

void App::pace(double seconds) {
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    nextFrame_ += period;
    const auto now = Clock::now();
    // Far behind (a slow frame, a stall): start again from now rather than rush to catch up.
    if (nextFrame_ + 2 * period < now)
        nextFrame_ = now;
    else
        std::this_thread::sleep_until(nextFrame_);
}

}  // namespace tb

#include "app/App.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/GameScriptHost.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"

namespace tb {
namespace {

std::atomic<bool> quitRequested{false};

void onSignal(int) { quitRequested = true; }

constexpr double kHeadlessFrame = 1.0 / 60.0;

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    // The store writes what the last frame changed; then the scene goes before its services.
    if (prefs_) prefs_->flush();
    runtime_.reset();
    http_.reset();
}

bool App::openDataFolder() {
    const auto root = options_.dataDir.empty() ? DataFolder::defaultRoot()
                                               : std::filesystem::path(options_.dataDir);
    data_ = DataFolder::open(root);
    if (!data_) {
        std::fprintf(stderr, "tailorbird: cannot use the data folder %s\n", root.c_str());
        return false;
    }
    lock_ = InstanceLock::acquire(data_->root());
    if (!lock_) {
        std::fprintf(stderr,
                     "tailorbird: another Tailorbird is already running with the data folder %s\n",
                     data_->root().c_str());
        return false;
    }
    data_->removeLeftoverTemporaries();
    prefs_ = PreferenceStore::open(data_->root() / "prefs.sqlite");
    return true;
}

int App::run() {
    if (!openDataFolder()) return 1;

    if (options_.printPrefs) {
        for (const auto& e : prefs_->entries()) std::printf("%s\n", e.line().c_str());
        return 0;
    }

    runtime_ = std::make_unique<Runtime>();
    runtime_->services().set<PreferenceStore>(&*prefs_);
    runtime_->services().set<DataFolder>(&*data_);
    startServices();
    // One transaction per frame that changed something.
    runtime_->addFrameHook(FramePhase::PostFrame, [this] {
        if (prefs_->hasPendingChanges()) prefs_->flush();
    });

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    if (!options_.headless)
        Log::info("The window is not available in this build yet; running headless.");
    if (!options_.scriptFile.empty()) return runScript();
    runHeadless();
    return 0;
}

void App::startServices() {
    settings_ = options_.settingsFile.empty() ? Settings::load(Settings::defaultPath())
                                              : Settings::load(options_.settingsFile);
    appInfo_.dataFolder = data_->root();
    clock_ = std::make_unique<SystemClock>();
    analytics_ = std::make_unique<FileAnalytics>(data_->root(), *clock_);
    urlOpener_ = std::make_unique<DesktopUrlOpener>();
    shareSheet_ = std::make_unique<DesktopShareSheet>(*urlOpener_);
    http_ = std::make_unique<CurlHttpClient>(runtime_->mainThread());
    // Headless runs are for scripts and tests: no sound device, no noise from the sound system.
    if (options_.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    audio_ = std::make_unique<SdlMixerBackend>();
    const std::filesystem::path assets =
        options_.assetDir.empty() ? std::filesystem::path(TB_DEFAULT_ASSET_DIR)
                                  : std::filesystem::path(options_.assetDir);
    clips_.loadFolder(assets / "sound");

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
}

int App::runScript() {
    auto bytes = files::readAll(options_.scriptFile);
    if (!bytes) return static_cast<int>(ScriptExit::ScriptError);
    auto parsed = parseScript(std::string(bytes->begin(), bytes->end()));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tailorbird: %s\n", parsed.error.c_str());
        return static_cast<int>(ScriptExit::ScriptError);
    }
    GameScriptHost host(*runtime_);
    ScriptRunner runner(*runtime_, host, kHeadlessFrame);
    return runner.run(parsed.commands);
}

void App::runHeadless() {
    // Headless runs on the virtual clock: as fast as the machine allows.
    for (long long frame = 0; !quitRequested; ++frame) {
        if (options_.frames >= 0 && frame >= options_.frames) break;
        runtime_->step(kHeadlessFrame);
    }
}

}  // namespace tb

#pragma once
// The game process: picks the backends, opens the data folder and the preference store, registers
// the scenes and runs the frame loop, in a window or headless on the virtual clock.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/AppOptions.h"
#include "app/Backends.h"
#include "platform/audio/AudioSources.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppInfo.h"
#include "platform/services/Clock.h"
#include "platform/services/DisplayMode.h"
#include "platform/services/Notifications.h"
#include "platform/services/Settings.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/StateProviders.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/DataFolder.h"
#include "platform/store/InstanceLock.h"
#include "platform/store/PreferenceStore.h"

namespace tb {

class FrameRecorder;
class Renderer;
class SdlInput;
class SdlClipboard;
class WindowRenderer;

// Shown when the build has no scene at build index 0; also loadable by name.
inline constexpr const char* kPlaceholderScene = "Placeholder";

// The preference that keeps the window's fullscreen choice (F11) across starts.
inline constexpr std::string_view kFullscreenKey = "Fullscreen";

class App {
  public:
    explicit App(AppOptions options);
    ~App();

    // Registers the game's scenes on the runtime before the first one loads. Without one (or
    // when it registers nothing at build index 0) the app shows the placeholder scene.
    void setSceneRegistrar(std::function<void(Runtime&)> registrar) { registrar_ = std::move(registrar); }

    // Runs once the data folder is ours and the store is open, before any scene; only when both
    // can be written (the game's tidying of its own files goes here).
    void setStartupTidy(std::function<void(const DataFolder&, PreferenceStore&)> tidy) {
        tidy_ = std::move(tidy);
    }

    // Does what the options ask of the saved characters (import, backup, restore) and returns
    // the exit code: 0 when all of it was done, 2 when some input was refused.
    using DataCommands = std::function<int(const DataFolder&, PreferenceStore&, const AppOptions&)>;
    void setDataCommands(DataCommands commands) { dataCommands_ = std::move(commands); }
    // A file dropped on the window.
    void setFileDrop(std::function<void(Runtime&, const std::string&)> drop) { fileDrop_ = std::move(drop); }

    // Returns the process exit code.
    int run();

  private:
    using Clock = std::chrono::steady_clock;

    bool openDataFolder();
    void startServices();
    bool startRenderer();
    bool loadFirstScene();
    void runHeadless();
    int runWindow();
    int runScript();
    // Hands the window's events to the renderer and the input layer; false once the player
    // closed the window (or the process was asked to stop).
    bool pumpEvents();
    void toggleFullscreen();  // F11
    void setFullscreen(bool on);
    // Sleeps until the next frame, `seconds` after the last one, is due.
    void pace(double seconds);
    // One game step (recorded with --frame-stats).
    void step(double dt);

    AppOptions options_;
    std::function<void(Runtime&)> registrar_;
    std::function<void(const DataFolder&, PreferenceStore&)> tidy_;
    DataCommands dataCommands_;
    std::function<void(Runtime&, const std::string&)> fileDrop_;
    std::optional<DataFolder> data_;
    std::optional<InstanceLock> lock_;
    std::optional<PreferenceStore> prefs_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Renderer> renderer_;
    WindowRenderer* window_ = nullptr;  // renderer_ when it is the window
    std::unique_ptr<SdlInput> sdlInput_;
    std::unique_ptr<SdlClipboard> clipboard_;  // the window's events as input, made with the first pump
    Clock::time_point nextFrame_{};
    std::filesystem::path assets_;  // the generated art and sounds, checked before the first frame
    std::unique_ptr<FrameRecorder> frameStats_;
    Clock::time_point started_{};

    // The backends, made once the data folder is ours; they outlive the scene.
    Settings settings_;
    AppInfo appInfo_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<FileAnalytics> analytics_;
    std::unique_ptr<UrlOpenerBackend> urlOpener_;
    std::unique_ptr<ShareSheetBackend> shareSheet_;
    std::unique_ptr<HttpBackend> http_;
    std::unique_ptr<SdlMixerBackend> audio_;
    std::unique_ptr<Notifications> notifications_;
    StateProviders state_;
    ClipLibrary clips_;
    std::unique_ptr<SpriteLibrary> sprites_;
    std::unique_ptr<DisplayMode> display_;  // the window's fullscreen switch, for the game
};

}  // namespace tb

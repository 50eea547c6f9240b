#pragma once
// The game process: picks the backends, opens the data folder and the preference store, registers
// the scenes and runs the frame loop.
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "platform/audio/AudioSources.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/core/Runtime.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppInfo.h"
#include "platform/services/Clock.h"
#include "platform/services/Settings.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/DataFolder.h"
#include "platform/store/InstanceLock.h"
#include "platform/store/PreferenceStore.h"

namespace tb {

class App {
public:
    explicit App(AppOptions options);
    ~App();

    // Returns the process exit code.
    int run();

private:
    bool openDataFolder();
    void startServices();
    void runHeadless();
    int runScript();

    AppOptions options_;
    std::optional<DataFolder> data_;
    std::optional<InstanceLock> lock_;
    std::optional<PreferenceStore> prefs_;
    std::unique_ptr<Runtime> runtime_;

    // Desktop backends, made once the data folder is ours; they outlive the scene.
    Settings settings_;
    AppInfo appInfo_;
    std::unique_ptr<SystemClock> clock_;
    std::unique_ptr<FileAnalytics> analytics_;
    std::unique_ptr<DesktopUrlOpener> urlOpener_;
    std::unique_ptr<DesktopShareSheet> shareSheet_;
    std::unique_ptr<CurlHttpClient> http_;
    std::unique_ptr<SdlMixerBackend> audio_;
    ClipLibrary clips_;
};

}  // namespace tb

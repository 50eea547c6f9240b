#pragma once
// The real "Main" scene for tests and benchmarks, built from the catalogue headless on the virtual
// clock, with recording services. The options choose which folders' objects it gets, where its
// data lives, whether the connectivity check finds a connection and how pictures are captured.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/CanvasController.h"
#include "editor/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppInfo.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/StateProviders.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/MainScene.h"
#include "support/CallRecorder.h"

namespace tb::test {

struct MainOptions {
    enum class Parts {
        Editor,     // the scene builder alone: editor, home and gallery panels, overlays, shell objects
        Recorders,  // the same, with call recorders standing in for the adverts' countdown and the big
                    // gallery, so a test sees the calls the editor makes to them
        Linked,     // as the game registers it, with the objects of every folder this build links
    };
    enum class Capture {
        None,      // no renderer; the gallery's captures go to the runtime as they would
        StandIn,   // a gallery capture is a small plain picture, written at once
        Renderer,  // an offscreen renderer draws real 1280 x 720 frames
    };
    Parts parts = Parts::Recorders;
    std::vector<scenes::MainSceneExtension> extensions{};  // run after those of `parts`, in order
    // Preferences in DIR/prefs.sqlite and the data folder DIR, flushed every frame as the game
    // does; empty: preferences in memory and no data folder.
    std::filesystem::path dataDir{};
    bool online = true;  // what the connectivity check answers, at once
    Capture capture = Capture::None;
    std::filesystem::path assets{};  // the generated art; empty: plain placeholders
    bool load = true;                // load "Main" in the constructor; otherwise call load()
    double settle = 1.0 / 60;        // game time run once "Main" is loaded
};

class MainFixture {
  public:
    explicit MainFixture(MainOptions options = {});
    ~MainFixture() = default;
    MainFixture(const MainFixture&) = delete;
    MainFixture& operator=(const MainFixture&) = delete;

    // Loads "Main", answers the connectivity check as the options say and runs the settle time.
    void load();

    tb::GameObject* find(std::string_view name);
    bool shown(std::string_view name);
    // What a player's tap on a button does.
    void press(std::string_view name);
    void press(tb::GameObject* o);
    static std::array<std::uint8_t, 4> tintOf(const tb::GameObject* o);
    bool eventLogged(std::string_view name) const;
    // Index of the first log line containing `text`, or -1.
    int lineOf(std::string_view text) const;

    const MainOptions options;
    tb::LogCapture log;
    tb::Runtime rt;
    tb::PreferenceStore prefs;
    std::optional<tb::DataFolder> folder;
    tb::AppInfo info;
    tb::RecordingAnalytics analytics;
    tb::RecordingShareSheet shares;
    tb::StateProviders providers;
    std::optional<tb::SpriteLibrary> sprites;
    std::unique_ptr<tb::SoftwareRenderer> renderer;

    GameManager* gm = nullptr;
    CanvasController* cc = nullptr;
    CallRecorder* delayedAd = nullptr;   // with Parts::Recorders: the countdown before an interstitial
    CallRecorder* bigGallery = nullptr;  // with Parts::Recorders: the big gallery
};

}  // namespace tb::test

#pragma once
// What the editor offers other folders, and the roles other folders play for it. Everything
// here is declared by the editor and header-only, so a folder that builds without the editor's
// library (adverts, shell, colour picker) can still implement a role or find the editor's
// controller by type through Runtime::findFirst.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {
class Behaviour;
class Runtime;
}  // namespace tb
class CanvasController;
class GameManager;

namespace editor {

// ---- offered by the editor's CanvasController

// Set by the adverts when an interstitial stands in for a rewarded video that was not ready, so
// opening it earns the reward; cleared once the reward is given.
class InterstitialRewardFlag {
  public:
    virtual ~InterstitialRewardFlag() = default;
    virtual bool interstitialReward() const = 0;
    virtual void setInterstitialReward(bool standsIn) = 0;
};

// Where a finished connectivity probe reports whether the network answered.
class ConnectivityResult {
  public:
    virtual ~ConnectivityResult() = default;
    virtual void setConnectivityResult(bool reachable) = 0;
};

// ---- roles other folders play for the editor
// The editor finds the behaviour by its role and calls the operations it registered by name;
// a scene without it gets a log line and nothing else. kName is the behaviour's class name, for
// those lines.
struct Role {
    virtual ~Role() = default;
};
struct SoundCues : Role {  // the shell's sound cues and music
    static constexpr std::string_view kName = "SoundController";
};
struct ReviewPrompt : Role {  // the shell's store-review request
    static constexpr std::string_view kName = "iOSReviewRequest";
};
struct Adverts : Role {  // the ad manager
    static constexpr std::string_view kName = "adManager";
};
struct DelayedAdvert : Role {  // the countdown before a timed interstitial
    static constexpr std::string_view kName = "Ads_withDelay";
};
struct PictureSaver : Role {  // saving a picture of the character
    static constexpr std::string_view kName = "ScreenShotTake";
};
struct SmallGallery : Role {  // the gallery strip on the home panel
    static constexpr std::string_view kName = "LoadGallery1";
};
struct BigGallery : Role {  // the full gallery
    static constexpr std::string_view kName = "LoadGallery";
};
struct Sharing : Role {  // sharing a picture
    static constexpr std::string_view kName = "Test";
};

// ---- per-runtime editor state (Runtime::service)

struct EditorHooks {
    // Starts one probe owned by `controller` and calls `done` with whether the network answered.
    // The connectivity check installs it; without one no probe runs and IsNet stays false.
    using ProbeStarter = std::function<void(tb::Behaviour& controller, std::function<void(bool)> done)>;
    ProbeStarter connectivityProbe;
    // Parts other folders add to every CanvasController when it wakes (the lock operations),
    // by name: adding a name again replaces its installer.
    using Installer = std::function<void(CanvasController&)>;
    std::vector<std::pair<std::string, Installer>> controllerParts;
    // The GameManager whose state the script mode's `state` command reports.
    const GameManager* stateOwner = nullptr;
    // Seeds the editor's dice (randomise), so a script gets the same outfits every run.
    std::optional<std::uint32_t> randomSeed;

    void addControllerPart(std::string name, Installer install) {
        for (auto& [n, i] : controllerParts)
            if (n == name) {
                i = std::move(install);
                return;
            }
        controllerParts.emplace_back(std::move(name), std::move(install));
    }
};

}  // namespace editor

#pragma once
// The desktop's advert network: our own demonstration, so every advert path of the game can be
// played. A load ends after a set latency and fills at a set rate (seedable, so a fill rate
// below 1 repeats run to run). Showing an advert puts a full-screen canvas above everything that
// takes all input until the advert is closed:
// - interstitial: a card naming the promoted app; its close button works after 2 seconds, and a
//   click on the card opens the promoted app's page (the player left the game);
// - rewarded: a 5-second countdown, then the reward ("Reward", 1), then the close button says
//   Close; closing before the end gives no reward.
// Events arrive on the main thread, from the frame loop, on the runtime's unscaled clock.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/Advertising.h"

namespace tb {

class GameObject;
class IUrlOpener;
class Runtime;
struct Settings;

// The promoted app's page when the settings name none (a reserved example address).
inline constexpr const char* kDefaultPromotedAppPage =
    "https://tailorbird.example/apps/details?id=com.tailorbird.threads&hl=en";

struct DemoAdOptions {
    double latencySeconds = 1.0;
    double fillRate = 1.0;  // 0: every load fails with "No fill"
    std::uint32_t seed = 0;
    std::string promotedAppName = "Tailorbird Threads";
    std::string promotedAppPage = kDefaultPromotedAppPage;  // empty: the card opens nothing
    double closeDelaySeconds = 2.0;
    double rewardSeconds = 5.0;

    // Latency, fill rate, seed and the promoted app's page (when set) from the settings.
    static DemoAdOptions fromSettings(const Settings& settings);
};

class DemoAdNetwork : public IAdNetwork {
  public:
    // Above every canvas the game makes.
    static constexpr int kOverlaySortingOrder = 32767;
    static constexpr const char* kOverlayName = "DemoAdvert";

    // opener may be null (the card then opens nothing, with a log line).
    DemoAdNetwork(Runtime& rt, DemoAdOptions options, IUrlOpener* opener = nullptr);
    ~DemoAdNetwork() override;
    DemoAdNetwork(const DemoAdNetwork&) = delete;
    DemoAdNetwork& operator=(const DemoAdNetwork&) = delete;

    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;

    // The advert on screen and its canvas object, or null.
    std::shared_ptr<Advert> advertOnScreen() const override;
    GameObject* overlay() const;
    const DemoAdOptions& options() const;

    struct Core;

  private:
    std::shared_ptr<Core> core_;
};

// The runtime's advert network: the one in its services, else a demonstration network made from
// the Settings service (built-in defaults without one) with the URL opener service, registered
// and kept until the runtime goes.
IAdNetwork& adNetworkOf(Runtime& rt);

}  // namespace tb

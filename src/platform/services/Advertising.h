#pragma once
// Interstitial and rewarded adverts as the game sees them: made for a unit identifier by an advert
// network, loaded with a plain request, asked whether they are loaded, shown once. Every event is
// delivered on the main thread.
//
// The game owns its advert objects. Dropping one that is not on screen cancels it: a load still
// under way reports nothing. An advert on screen is held by its network until it closes, so its
// remaining events (reward, closed) still arrive after the game has moved on to a new object.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Signal.h"

namespace tb {

// A plain request: no keywords, targeting, test devices or extras.
struct AdRequest {};

struct AdReward {
    std::string type;
    double amount = 0;
};

enum class AdKind { Interstitial, Rewarded };
std::string_view adKindName(AdKind kind);  // "interstitial", "rewarded"

class Advert {
  public:
    explicit Advert(std::string unitId) : unitId_(std::move(unitId)) {}
    virtual ~Advert() = default;
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;

    const std::string& unitId() const { return unitId_; }
    virtual AdKind kind() const = 0;

    // Starts a load; it ends in onAdLoaded or onAdFailedToLoad. Loading again starts over.
    virtual void loadAd(const AdRequest& request) = 0;
    // Loaded and not yet shown.
    virtual bool isLoaded() const = 0;
    // Shows a loaded advert (onAdOpening), or reports onAdFailedToShow.
    virtual void show() = 0;

    Signal<> onAdLoaded;
    Signal<std::string> onAdFailedToLoad;  // the network's message
    Signal<> onAdOpening;
    Signal<std::string> onAdFailedToShow;
    Signal<> onAdClosed;
    Signal<> onAdLeavingApplication;

  private:
    std::string unitId_;
};

class InterstitialAd : public Advert {
  public:
    using Advert::Advert;
    AdKind kind() const final { return AdKind::Interstitial; }
};

class RewardedAd : public Advert {
  public:
    using Advert::Advert;
    AdKind kind() const final { return AdKind::Rewarded; }

    Signal<AdReward> onUserEarnedReward;
};

class IAdNetwork {
  public:
    virtual ~IAdNetwork() = default;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) = 0;
    // The advert covering the game, when the network draws its own (null otherwise).
    virtual std::shared_ptr<Advert> advertOnScreen() const { return nullptr; }
};

}  // namespace tb

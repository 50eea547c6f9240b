#pragma once
// The single owner of the game's interstitial and rewarded adverts: loads them, says whether one
// is ready, shows them and answers the network's events. An earned reward goes to the editor
// controller's GiveReward. It keeps its object across scene loads; every other part reaches it
// through `adManager::Instance`.
#include <memory>
#include <string>

#include "editor/EditorPorts.h"
#include "platform/core/Runtime.h"
#include "platform/services/Advertising.h"

class Ads_withDelay;

class adManager : public tb::Behaviour, public editor::Adverts {
  public:
    adManager();

    // The one ad manager (the latest to wake); reads empty once it is destroyed.
    static inline tb::Ref<adManager> Instance;

    tb::Ref<tb::Behaviour> cc;              // the editor controller, found when this starts
    tb::Ref<Ads_withDelay> _Ads_withDelay;  // the countdown panel, set by the scene
    bool IsTestIds = true;                  // test or production unit identifiers
    std::string adUnitId_Interstitial;
    std::string adUnitId_R_Video;
    std::shared_ptr<tb::InterstitialAd> interstitial;  // the latest load's object
    std::shared_ptr<tb::RewardedAd> rewardedAd;        // the latest load's object
    bool isInterstitialReady = false;

    void awake() override;
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "adManager"; }

    // ---- interstitial
    void LoadAd();
    void ShowAd();
    bool isReadyIntersticial() const { return isInterstitialReady; }
    // ---- rewarded video
    void LoadRewardBasedVideoAd();
    bool IsRewardBasedVideoAdReady();
    void ShowRewardBasedVideoAd();
    void UserChoseToWatchAd();

    // ---- the network's events
    void HandleOn_Interstitial_AdLoaded();
    void HandleOn_Interstitial_AdFailedToLoad(const std::string& message);
    void HandleOn_Interstitial_AdOpened();
    void HandleOn_Interstitial_AdClosed();
    void HandleOn_Interstitial_AdLeavingApplication();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const tb::AdReward& reward);
    void HandleRewardedAdClosed();

  private:
    // The controller to reward: the one found at start, or, once that one went with its scene,
    // the current one.
    tb::Behaviour* controller();
    tb::IAdNetwork& network();
    void chooseUnitIds();
};

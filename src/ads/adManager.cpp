/*
 * Holds one interstitial and one rewarded video at a time, each the object of its latest load. A
 * load creates the advert with the unit chosen on waking and starting, connects the network's
 * events to the handlers below and then starts loading. The handlers keep isInterstitialReady,
 * start further video loads and pass an earned reward to the editor controller. An interstitial
 * earns that reward too when the controller's flag says it stands in for a video.
 */
#include "ads/adManager.h"

#include "ads/Ads_withDelay.h"
#include "ads/ControllerLink.h"
#include "ads/InterstitialHandlers.h"
#include "platform/core/Log.h"
#include "platform/services/DemoAdNetwork.h"
#include "platform/services/Settings.h"
#include "platform/services/StateProviders.h"

using tb::Log;

adManager::adManager() {
    ops_.add("LoadAd", [this] { LoadAd(); });
    ops_.add("ShowAd", [this] { ShowAd(); });
    ops_.add("LoadRewardBasedVideoAd", [this] { LoadRewardBasedVideoAd(); });
    ops_.add("ShowRewardBasedVideoAd", [this] { ShowRewardBasedVideoAd(); });
    ops_.add("UserChoseToWatchAd", [this] { UserChoseToWatchAd(); });
    // The answer is dropped here: a call by name leaves only the log line.
    ops_.add("IsRewardBasedVideoAdReady", [this] { IsRewardBasedVideoAdReady(); });
}

void adManager::awake() {
    Instance = this;
    runtime().keepAcrossLoads(&gameObject());
    // The editor asks for its first adverts when it starts, which may come before this starts:
    // the units are known from waking on.
    chooseUnitIds();
}

void adManager::start() {
    tb::Runtime& rt = runtime();
    cc = ads::findController(rt);
    Log::info(IsTestIds ? "UsingTest IDs" : "UsingActual IDs");
    // Read again, so a change to IsTestIds or the settings since waking counts for the loads that
    // follow.
    chooseUnitIds();
    // The constructor registers the operation under this same name; change both together.
    invoke("LoadRewardBasedVideoAd", 3);

    // What the script mode's state dump shows of the adverts.
    if (auto* providers = rt.services().get<tb::StateProviders>()) {
        tb::Ref<adManager> self(this);
        providers->add("adManager", [self](nlohmann::json& out) {
            adManager* m = self.get();
            if (!m) return;
            out["isInterstitialReady"] = m->isInterstitialReady;
            out["rewardedLoaded"] = m->rewardedAd && m->rewardedAd->isLoaded();
            out["interstitialUnit"] = m->adUnitId_Interstitial;
            out["rewardedUnit"] = m->adUnitId_R_Video;
            auto* net = m->runtime().services().get<tb::IAdNetwork>();
            auto shown = net ? net->advertOnScreen() : nullptr;
            out["advertOnScreen"] = shown ? std::string(tb::adKindName(shown->kind())) : std::string();
        });
    }
}

// An Instance that still reads as alive is taken for another manager, so this relies on the handle
// to the destroyed one already reading empty.
void adManager::onDestroy() {
    // A later manager's entry stays.
    if (Instance) return;
    if (auto* providers = runtime().services().get<tb::StateProviders>()) providers->remove("adManager");
}

// Without a Settings service the units are those of a default AdSettings.
void adManager::chooseUnitIds() {
    const tb::Settings* settings = runtime().services().get<tb::Settings>();
    const tb::AdSettings ids = settings ? settings->ads : tb::AdSettings{};
    adUnitId_Interstitial = IsTestIds ? ids.interstitialTest : ids.interstitialProduction;
    adUnitId_R_Video = IsTestIds ? ids.rewardedTest : ids.rewardedProduction;
}

tb::IAdNetwork& adManager::network() {
    return tb::adNetworkOf(runtime());
}

tb::Behaviour* adManager::controller() {
    // While no controller is found the search repeats on each call, and the result can still be
    // null.
    if (!cc) cc = ads::findController(runtime());
    return cc.get();
}

// ---------------------------------------------------------------- interstitial

void adManager::LoadAd() {
    // Guards only an advert that has loaded and not been shown; the flag is still false during a
    // load, so a second call starts over.
    if (isInterstitialReady) return;
    Log::info("Interstitial Initialized");
    // A new object every time: one still loading is dropped, and with it its load.
    interstitial = network().createInterstitial(adUnitId_Interstitial);
    // Connected before loadAd, so that an outcome reported during that call is not missed.
    ads::connectInterstitialHandlers(*interstitial, tb::Ref<adManager>(this));
    interstitial->loadAd(tb::AdRequest{});
}

void adManager::ShowAd() {
    // Asks the advert itself, not the flag. A miss shows nothing, now or once a load ends: the
    // caller has to ask again.
    if (!interstitial || !interstitial->isLoaded()) {
        LoadAd();
        Log::error("Interstitial Not Ready");
        return;
    }
    Log::info("Interstitial Show");
    interstitial->show();
    // Cleared without waiting for the opened event, so that a LoadAd straight after this call
    // passes its guard; the countdown in Ads_withDelay makes exactly that pair of calls.
    isInterstitialReady = false;
}

void adManager::HandleOn_Interstitial_AdLoaded() {
    isInterstitialReady = true;
    Log::info("HandleAdLoaded event received");
}

void adManager::HandleOn_Interstitial_AdFailedToLoad(const std::string& message) {
    // Nothing retries here; the next LoadAd, or a ShowAd that misses, starts a new load.
    isInterstitialReady = false;
    Log::info("HandleFailedToReceiveAd event received with message: " + message);
}

void adManager::HandleOn_Interstitial_AdOpened() {
    Log::error("Interstitial_Open_CallBack");
    isInterstitialReady = false;
    // The interstitial stood in for a rewarded video that was not ready: it earns the reward.
    tb::Behaviour* target = controller();
    // No controller, or one without the flag, means no reward. The reward comes on opening, not on
    // closing.
    if (auto* standsIn = ads::interstitialRewardFlagOf(target); standsIn && standsIn->interstitialReward()) {
        LoadRewardBasedVideoAd();
        ads::giveReward(target);
        // Looked up afresh, because GiveReward runs controller code that may have ended the old
        // one. Clearing comes after the reward, so that code still sees the flag set, and the next
        // ordinary interstitial earns nothing.
        if (auto* flag = ads::interstitialRewardFlagOf(controller())) flag->setInterstitialReward(false);
    }
    Log::info("HandleAdOpened event received");
}

void adManager::HandleOn_Interstitial_AdClosed() {
    // Renews the rewarded video only; the next interstitial waits for a LoadAd or a ShowAd.
    LoadRewardBasedVideoAd();
    Log::error("Interstitial_Closed_CallBack");
    Log::info("HandleAdClosed event received");
}

void adManager::HandleOn_Interstitial_AdLeavingApplication() {
    Log::info("HandleAdLeavingApplication event received");
}

// ---------------------------------------------------------------- rewarded video

void adManager::LoadRewardBasedVideoAd() {
    // No guard: a loaded, unshown video is replaced as well.
    rewardedAd = network().createRewarded(adUnitId_R_Video);
    // The handlers hold a handle instead of this, so an event after the manager is gone does
    // nothing. They do not tell one video from another.
    tb::Ref<adManager> self(this);
    tb::RewardedAd& ad = *rewardedAd;
    ad.onAdLoaded.connect([self] {
        if (auto* m = self.get()) m->HandleRewardedAdLoaded();
    });
    ad.onAdFailedToLoad.connect([self](const std::string& message) {
        if (auto* m = self.get()) m->HandleRewardedAdFailedToLoad(message);
    });
    ad.onAdOpening.connect([self] {
        if (auto* m = self.get()) m->HandleRewardedAdOpening();
    });
    ad.onAdFailedToShow.connect([self](const std::string& message) {
        if (auto* m = self.get()) m->HandleRewardedAdFailedToShow(message);
    });
    ad.onUserEarnedReward.connect([self](const tb::AdReward& reward) {
        if (auto* m = self.get()) m->HandleUserEarnedReward(reward);
    });
    ad.onAdClosed.connect([self] {
        if (auto* m = self.get()) m->HandleRewardedAdClosed();
    });
    ad.loadAd(tb::AdRequest{});
    Log::info("Request_R_Video");
}

bool adManager::IsRewardBasedVideoAdReady() {
    // Also false before the first load, while rewardedAd is still null.
    const bool loaded = rewardedAd && rewardedAd->isLoaded();
    Log::error(loaded ? "R_VideoLoad_Status=True" : "R_VideoLoad_Status=False");
    return loaded;
}

void adManager::ShowRewardBasedVideoAd() {
    UserChoseToWatchAd();
}

void adManager::UserChoseToWatchAd() {
    // Unlike ShowAd, a miss here neither logs nor starts a load.
    if (!rewardedAd || !rewardedAd->isLoaded()) return;
    Log::error("Showing_R_Video");
    rewardedAd->show();
}

void adManager::HandleRewardedAdLoaded() {
    Log::error("R_Video_Load_Callback");
    Log::info("HandleRewardedAdLoaded event received");
}

// Only logged: the next video load comes from another event or a caller.
void adManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    Log::info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void adManager::HandleRewardedAdOpening() {
    Log::info("HandleRewardedAdOpening event received");
}

void adManager::HandleRewardedAdFailedToShow(const std::string& message) {
    Log::info("HandleRewardedAdFailedToShow event received with message: " + message);
}

void adManager::HandleUserEarnedReward(const tb::AdReward& reward) {
    // The network's type and amount decide nothing: the editor knows what was asked for.
    ads::giveReward(controller());
    LoadRewardBasedVideoAd();
    // Seven significant digits, trailing zeros dropped: an amount of 10.0 is logged as 10, and
    // 2.50 as 2.5.
    Log::infof("HandleRewardedAdRewarded event received for {:.7g} {}", reward.amount, reward.type);
}

void adManager::HandleRewardedAdClosed() {
    // Covers a video closed without a reward; after an earned one, this replaces the load that
    // HandleUserEarnedReward began.
    LoadRewardBasedVideoAd();
    Log::info("HandleRewardedAdClosed event received");
}

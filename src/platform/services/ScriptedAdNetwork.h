#pragma once
// An advert network for tests: nothing happens by itself. The test finds the adverts the code
// under test made and decides, call by call, how each load ends and what happens on screen.
// Events fire at once, inside the test's call (the test is the main thread).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/services/Advertising.h"

namespace tb {

// How a scripted load answers when loadAd is called.
enum class ScriptedLoadReply { Pending, Fill, NoFill };

template <typename Base>
class ScriptedAdvert : public Base {
  public:
    explicit ScriptedAdvert(std::string unitId) : Base(std::move(unitId)) {}

    void loadAd(const AdRequest&) override {
        ++loadRequests;
        loaded_ = false;
        loading_ = true;
        if (reply == ScriptedLoadReply::Fill)
            completeLoad();
        else if (reply == ScriptedLoadReply::NoFill)
            failLoad("No fill");
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        ++showCalls;
        if (!loaded_) {
            this->onAdFailedToShow.emit("The advert is not loaded");
            return;
        }
        loaded_ = false;
        showing_ = true;
        this->onAdOpening.emit();
    }

    // ---- what the test makes happen
    void completeLoad() {
        loading_ = false;
        loaded_ = true;
        this->onAdLoaded.emit();
    }
    void failLoad(const std::string& message) {
        loading_ = false;
        loaded_ = false;
        this->onAdFailedToLoad.emit(message);
    }
    void failShow(const std::string& message) { this->onAdFailedToShow.emit(message); }
    void leaveApplication() { this->onAdLeavingApplication.emit(); }
    void close() {
        showing_ = false;
        this->onAdClosed.emit();
    }
    void earnReward(const std::string& type = "Reward",
                    double amount = 1) requires std::is_base_of_v<RewardedAd, Base> {
        this->onUserEarnedReward.emit(AdReward{type, amount});
    }

    bool loading() const { return loading_; }
    bool showing() const { return showing_; }

    ScriptedLoadReply reply = ScriptedLoadReply::Pending;
    int loadRequests = 0;
    int showCalls = 0;

  private:
    bool loaded_ = false;
    bool loading_ = false;
    bool showing_ = false;
};

using ScriptedInterstitial = ScriptedAdvert<InterstitialAd>;
using ScriptedRewarded = ScriptedAdvert<RewardedAd>;

class ScriptedAdNetwork : public IAdNetwork {
  public:
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& unitId) override;

    // How loads of adverts made from now on answer.
    ScriptedLoadReply interstitialReply = ScriptedLoadReply::Pending;
    ScriptedLoadReply rewardedReply = ScriptedLoadReply::Pending;

    // Every advert made, oldest first; an entry reads empty once the code dropped it.
    std::vector<std::weak_ptr<ScriptedInterstitial>> interstitials;
    std::vector<std::weak_ptr<ScriptedRewarded>> rewardeds;
    std::vector<std::string> unitIds;  // of every advert made, in order

    // The newest advert of each kind, while something still holds it.
    std::shared_ptr<ScriptedInterstitial> latestInterstitial() const;
    std::shared_ptr<ScriptedRewarded> latestRewarded() const;
    // How many adverts of each kind are still held by someone.
    int liveInterstitials() const;
    int liveRewardeds() const;
};

}  // namespace tb

/*
 * Makes adverts on request and keeps a weak pointer to each, so the code that asked for an advert
 * alone decides how long it lives. The reply set on the network is copied into the advert at
 * creation, so changing it later leaves existing adverts as they were. The lookups read those weak
 * pointers without removing expired ones.
 */
#include "platform/services/ScriptedAdNetwork.h"

#include <algorithm>

namespace tb {

std::shared_ptr<InterstitialAd> ScriptedAdNetwork::createInterstitial(const std::string& unitId) {
    auto ad = std::make_shared<ScriptedInterstitial>(unitId);
    ad->reply = interstitialReply;
    interstitials.push_back(ad);
    unitIds.push_back(unitId);
    return ad;
}

std::shared_ptr<RewardedAd> ScriptedAdNetwork::createRewarded(const std::string& unitId) {
    auto ad = std::make_shared<ScriptedRewarded>(unitId);
    ad->reply = rewardedReply;
    rewardeds.push_back(ad);
    unitIds.push_back(unitId);
    return ad;
}

// Gives null when the newest advert has been dropped, even if an older one is still held.
std::shared_ptr<ScriptedInterstitial> ScriptedAdNetwork::latestInterstitial() const {
    return interstitials.empty() ? nullptr : interstitials.back().lock();
}

std::shared_ptr<ScriptedRewarded> ScriptedAdNetwork::latestRewarded() const {
    return rewardeds.empty() ? nullptr : rewardeds.back().lock();
}

int ScriptedAdNetwork::liveInterstitials() const {
    return static_cast<int>(std::count_if(interstitials.begin(), interstitials.end(),
                                          [](const auto& w) { return !w.expired(); }));
}

int ScriptedAdNetwork::liveRewardeds() const {
    return static_cast<int>(
        std::count_if(rewardeds.begin(), rewardeds.end(), [](const auto& w) { return !w.expired(); }));
}

}  // namespace tb

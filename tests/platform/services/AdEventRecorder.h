#pragma once
// Writes down every event of an advert as a short word, so a test compares whole sequences.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/Advertising.h"

namespace tbtest {

struct AdEventRecorder {
    std::vector<std::string> events;

    void watch(tb::Advert& ad) {
        ad.onAdLoaded.connect([this] { events.push_back("loaded"); });
        ad.onAdFailedToLoad.connect([this](const std::string& m) { events.push_back("failedToLoad:" + m); });
        ad.onAdOpening.connect([this] { events.push_back("opening"); });
        ad.onAdFailedToShow.connect([this](const std::string& m) { events.push_back("failedToShow:" + m); });
        ad.onAdClosed.connect([this] { events.push_back("closed"); });
        ad.onAdLeavingApplication.connect([this] { events.push_back("left"); });
        if (auto* r = dynamic_cast<tb::RewardedAd*>(&ad))
            r->onUserEarnedReward.connect([this](const tb::AdReward& w) {
                events.push_back(fmt::format("reward:{} {}", w.type, w.amount));
            });
    }
    // What arrived since the last call.
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

}  // namespace tbtest

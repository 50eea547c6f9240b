/*
 * Checks the advert network that tests script themselves: a chosen reply or a direct call decides
 * what happens to an advert, with no runtime or clock involved. Events arrive during the call that
 * causes them, so each step can be compared at once.
 */
#include <gtest/gtest.h>

#include "platform/services/AdEventRecorder.h"
#include "platform/services/ScriptedAdNetwork.h"

using namespace tb;
using tbtest::AdEventRecorder;
using Events = std::vector<std::string>;

TEST(ScriptedAdNetwork, LoadRepliesAndShowing) {
    struct Case {
        const char* name;
        ScriptedLoadReply reply;
        Events afterLoad;
        bool loaded;
        Events afterShow;
    };
    // A pending load reports nothing, yet showing it fails with the same message as an advert that
    // got no fill.
    const Case cases[] = {
        {"fill", ScriptedLoadReply::Fill, {"loaded"}, true, {"opening"}},
        {"no fill",
         ScriptedLoadReply::NoFill,
         {"failedToLoad:No fill"},
         false,
         {"failedToShow:The advert is not loaded"}},
        {"pending", ScriptedLoadReply::Pending, {}, false, {"failedToShow:The advert is not loaded"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAdNetwork net;
        net.rewardedReply = c.reply;
        auto ad = net.createRewarded("unit-r");
        AdEventRecorder rec;
        rec.watch(*ad);
        ad->loadAd(AdRequest{});
        EXPECT_EQ(rec.take(), c.afterLoad);
        EXPECT_EQ(ad->isLoaded(), c.loaded);
        ad->show();
        EXPECT_EQ(rec.take(), c.afterShow);
        // A successful show uses the advert up, so the filled case also ends unloaded.
        EXPECT_FALSE(ad->isLoaded());  // shown or never loaded: nothing to show again
    }
}

TEST(ScriptedAdNetwork, TestDrivesAWatchedRewardAndTracksDroppedAdverts) {
    ScriptedAdNetwork net;
    auto first = net.createRewarded("unit-r");
    AdEventRecorder rec;
    rec.watch(*first);
    first->loadAd(AdRequest{});
    EXPECT_EQ(net.latestRewarded()->loadRequests, 1);
    net.latestRewarded()->completeLoad();
    first->show();
    // Holding the scripted object lets the test play the user's part: earning the reward, then
    // closing.
    auto scripted = net.latestRewarded();
    scripted->earnReward();
    scripted->close();
    EXPECT_EQ(rec.take(), (Events{"loaded", "opening", "reward:Reward 1", "closed"}));

    auto second = net.createInterstitial("unit-i");
    EXPECT_EQ(net.unitIds, (std::vector<std::string>{"unit-r", "unit-i"}));
    EXPECT_EQ(net.liveInterstitials(), 1);
    // The network does not keep a dropped advert alive: the live count falls from 1 to 0 and the
    // latest one becomes null.
    second.reset();
    EXPECT_EQ(net.liveInterstitials(), 0);
    EXPECT_EQ(net.latestInterstitial(), nullptr);
}

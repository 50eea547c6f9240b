#include "ads/AdsFixture.h"
#include "platform/services/AdEventRecorder.h"
#include "platform/ui/Selectable.h"

using namespace tb;
using tbtest::AdsTest;

namespace {

class AdManagerTest : public AdsTest {
  protected:
    // Building here gives each test a manager that has already started. Its own video load comes 3
    // s later, so it shows up only in tests that move the clock that far.
    AdManagerTest() { build(); }

    // Returns an advert that is ready to show. The shared pointer keeps it alive after the manager
    // has moved on, so a test can still close it.
    std::shared_ptr<ScriptedInterstitial> loadedInterstitial() {
        manager().LoadAd();
        auto ad = net.latestInterstitial();
        ad->completeLoad();
        return ad;
    }
    // Each call requests a new video, so tests that count requests take their starting number
    // after calling this.
    std::shared_ptr<ScriptedRewarded> loadedRewarded() {
        manager().LoadRewardBasedVideoAd();
        auto ad = net.latestRewarded();
        ad->completeLoad();
        return ad;
    }
};

}  // namespace

TEST(AdManagerStart, UnitIdsFollowIsTestIdsAndTheVideoLoadsThreeSecondsLater) {
    struct Case {
        bool testIds;
        const char* line;
        const char* interstitial;
        const char* rewarded;
    };
    for (const Case& c : {Case{true, "UsingTest IDs", "test-interstitial", "test-rewarded"},
                          Case{false, "UsingActual IDs", "prod-interstitial", "prod-rewarded"}}) {
        SCOPED_TRACE(c.line);
        // A fresh world for each case keeps the log, the requests and the manager of the first out
        // of the second.
        tbtest::AdsWorld s;
        // The flag is set inside the build callback because the unit ids and the log line are
        // expected as soon as build returns.
        s.build([&](ads::AdsObjects& o) { o.manager->IsTestIds = c.testIds; });
        adManager& m = s.manager();
        EXPECT_TRUE(s.log.contains(c.line));
        EXPECT_EQ(m.adUnitId_Interstitial, c.interstitial);
        EXPECT_EQ(m.adUnitId_R_Video, c.rewarded);
        EXPECT_EQ(adManager::Instance.get(), &m);
        EXPECT_EQ(m.cc.get(), s.controller);

        // The two steps end at 2.9 s and 3.1 s, one on either side of the 3 s mark, so the test
        // does not depend on the exact frame in which the load happens.
        s.rt.advance(2.9);
        EXPECT_TRUE(s.net.unitIds.empty()) << "nothing is loaded by the manager itself before 3 s";
        s.rt.advance(0.2);
        EXPECT_EQ(s.net.unitIds, std::vector<std::string>{c.rewarded});
        EXPECT_TRUE(s.log.contains("Request_R_Video"));
    }
}

TEST(AdManagerStart, SceneBuilderTakesIsTestIdsFromTheSettings) {
    tbtest::AdsWorld s;
    // Other tests here get the test units without setting anything, so false is the value that
    // proves the setting was carried over.
    s.settings.ads.useTestIds = false;
    s.build();
    EXPECT_FALSE(s.manager().IsTestIds);
    EXPECT_EQ(s.manager().adUnitId_Interstitial, "prod-interstitial");
}

TEST_F(AdManagerTest, ShowAdBeforeAnyLoadStartsALoadThatTheCallersLoadAdReplaces) {
    manager().ShowAd();
    EXPECT_TRUE(log.containsError("Interstitial Not Ready"));
    EXPECT_EQ(log.count("Interstitial Initialized"), 1);
    ASSERT_EQ(net.interstitials.size(), 1u);
    auto first = net.latestInterstitial();
    EXPECT_EQ(first->loadRequests, 1);
    EXPECT_EQ(first->showCalls, 0);
    // The test's own pointer has to go, or the first advert would stay alive and the expired()
    // check below would fail.
    first.reset();

    manager().LoadAd();  // what every caller does next
    ASSERT_EQ(net.interstitials.size(), 2u);
    EXPECT_TRUE(net.interstitials[0].expired()) << "the first load is dropped";
    EXPECT_EQ(net.liveInterstitials(), 1);
    EXPECT_FALSE(log.contains("Interstitial Show"));
}

TEST_F(AdManagerTest, LoadAdDoesNothingWhileLoadedAndReplacesWhileLoading) {
    manager().LoadAd();
    manager().LoadAd();  // the first is still loading: a new one replaces it
    EXPECT_EQ(net.interstitials.size(), 2u);
    EXPECT_EQ(net.liveInterstitials(), 1);

    net.latestInterstitial()->completeLoad();
    EXPECT_TRUE(manager().isReadyIntersticial());
    EXPECT_TRUE(log.contains("HandleAdLoaded event received"));
    // Both earlier loads logged "Interstitial Initialized", so the log is emptied to make its
    // absence after the third call mean something.
    log.clear();
    manager().LoadAd();
    EXPECT_EQ(net.interstitials.size(), 2u);
    EXPECT_FALSE(log.contains("Interstitial Initialized"));
}

TEST_F(AdManagerTest, ShownInterstitialLoadsTheNextAndItsCloseReloadsTheVideo) {
    auto shown = loadedInterstitial();
    manager().ShowAd();
    EXPECT_TRUE(log.contains("Interstitial Show"));
    EXPECT_EQ(shown->showCalls, 1);
    EXPECT_FALSE(manager().isReadyIntersticial());
    EXPECT_TRUE(log.containsError("Interstitial_Open_CallBack"));
    EXPECT_TRUE(log.contains("HandleAdOpened event received"));

    manager().LoadAd();
    EXPECT_EQ(net.interstitials.size(), 2u) << "the next interstitial loads at once";
    // Counted just before the close, so the one extra video found afterwards can only come from
    // closing. The interstitial count stays at 2: the one shown and the one already loading.
    const auto videos = net.rewardeds.size();
    shown->leaveApplication();
    shown->close();  // still reported: it was on screen when the manager moved on
    EXPECT_TRUE(log.contains("HandleAdLeavingApplication event received"));
    EXPECT_TRUE(log.containsError("Interstitial_Closed_CallBack"));
    EXPECT_TRUE(log.contains("HandleAdClosed event received"));
    EXPECT_EQ(net.rewardeds.size(), videos + 1) << "closing reloads the rewarded video";
    EXPECT_EQ(net.interstitials.size(), 2u);
    EXPECT_EQ(controller->rewards, 0);
}

TEST_F(AdManagerTest, FailedLoadsAreLoggedAndNotRetried) {
    manager().LoadAd();
    net.latestInterstitial()->failLoad("No fill");
    manager().LoadRewardBasedVideoAd();
    net.latestRewarded()->failLoad("Timeout");
    EXPECT_FALSE(manager().isReadyIntersticial());
    EXPECT_TRUE(log.contains("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_TRUE(log.contains("HandleRewardedAdFailedToLoad event received with message: Timeout"));
    // Ten seconds give a retry time to appear. They also pass the 3 s mark, which is why a second
    // video is expected but no second interstitial.
    rt.advance(10);
    EXPECT_EQ(net.interstitials.size(), 1u);
    EXPECT_EQ(net.rewardeds.size(), 2u);  // the one at 3 s after start, and ours
}

TEST_F(AdManagerTest, VideoNotLoadedShowsNothingAndSaysNothing) {
    manager().LoadRewardBasedVideoAd();
    auto video = net.latestRewarded();
    // Requesting the video may have logged something; after clearing, an empty log speaks for the
    // show call alone.
    log.clear();
    manager().ShowRewardBasedVideoAd();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(video->showCalls, 0);
    EXPECT_EQ(net.rewardeds.size(), 1u);

    // The readiness query writes its answer to the log at error level, so both the return value
    // and the line are checked, before and after the load completes.
    EXPECT_FALSE(manager().IsRewardBasedVideoAdReady());
    EXPECT_TRUE(log.containsError("R_VideoLoad_Status=False"));
    video->completeLoad();
    EXPECT_TRUE(manager().IsRewardBasedVideoAdReady());
    EXPECT_TRUE(log.containsError("R_VideoLoad_Status=True"));
    EXPECT_TRUE(log.containsError("R_Video_Load_Callback"));
}

TEST_F(AdManagerTest, VideoWatchedToTheEndRewardsOnceAndRequestsTwoReloads) {
    // The network may report the reward and the close in either order, and both orders must lead
    // to one reward and two new requests.
    for (bool rewardFirst : {true, false}) {
        SCOPED_TRACE(rewardFirst ? "reward, then closed" : "closed, then reward");
        controller->rewards = 0;
        auto video = loadedRewarded();
        // Taken after the video was requested, so it already includes that one. If it was the
        // first request, before is 1 and the count ends at 3.
        const auto before = net.rewardeds.size();
        log.clear();
        manager().ShowRewardBasedVideoAd();
        EXPECT_TRUE(log.containsError("Showing_R_Video"));
        EXPECT_TRUE(log.contains("HandleRewardedAdOpening event received"));
        if (rewardFirst) {
            video->earnReward("Reward", 1);
            video->close();
        } else {
            video->close();
            video->earnReward("Reward", 1);
        }
        EXPECT_EQ(controller->rewards, 1);
        EXPECT_EQ(net.rewardeds.size(), before + 2);
        // Three videos are involved: the one held by this test, the first reload and the second.
        // The second reload pushes out the first, which leaves two alive.
        EXPECT_EQ(net.liveRewardeds(), 2) << "the latest request replaced the earlier (ours is the other)";
        EXPECT_EQ(manager().rewardedAd, net.latestRewarded());
        EXPECT_TRUE(log.contains("HandleRewardedAdRewarded event received for 1 Reward"));
        EXPECT_TRUE(log.contains("HandleRewardedAdClosed event received"));
    }
}

TEST_F(AdManagerTest, VideoFailingToShowGivesNoRewardAndNoReload) {
    auto video = loadedRewarded();
    const auto before = net.rewardeds.size();
    // The failure is raised on the advert itself, without going through ShowRewardBasedVideoAd, so
    // only the manager's handling of the report is tested.
    video->failShow("Screen busy");
    EXPECT_TRUE(log.contains("HandleRewardedAdFailedToShow event received with message: Screen busy"));
    EXPECT_EQ(net.rewardeds.size(), before);
    EXPECT_EQ(controller->rewards, 0);
}

TEST_F(AdManagerTest, InterstitialOpeningRewardsOnlyWhileItStandsInForAVideo) {
    for (bool standsIn : {true, false}) {
        SCOPED_TRACE(standsIn ? "stands in" : "plain interstitial");
        controller->rewards = 0;
        controller->isInterstitialReward = standsIn;
        auto ad = loadedInterstitial();
        const auto videos = net.rewardeds.size();
        manager().ShowAd();
        EXPECT_EQ(controller->rewards, standsIn ? 1 : 0);
        // Opening the advert uses the flag up, so a later interstitial gives nothing unless the
        // flag is set again.
        EXPECT_FALSE(controller->isInterstitialReward);
        // Read before the close, because closing an interstitial requests a video too and would
        // add one to both cases.
        EXPECT_EQ(net.rewardeds.size(), videos + (standsIn ? 1 : 0));
        ad->close();
        EXPECT_EQ(controller->rewards, standsIn ? 1 : 0) << "closing gives nothing more";
    }
}

TEST_F(AdManagerTest, ControllerGoneWithItsSceneIsFoundAgain) {
    // The new "Main" brings a controller of its own, so the one the manager found at the start
    // disappears with the old scene.
    rt.registerScene("Main", 1, [](SceneBuild& b) {
        b.runtime.createObject("CanvasController").addComponent<tbtest::StandInController>();
    });
    rt.loadScene("Main");
    rt.step(1.0 / 60);
    auto video = loadedRewarded();
    manager().ShowRewardBasedVideoAd();
    video->earnReward();
    // The fixture's `controller` belonged to the old scene, so the reward is looked for on the one
    // that is there now.
    auto* now = rt.findObjectOfType<tbtest::StandInController>();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->rewards, 1);
    EXPECT_EQ(adManager::Instance.get(), &manager()) << "the manager outlives the scene";
}

// The same paths on the demonstration network, as a player meets them.
class AdManagerDemoTest : public AdsTest {
  protected:
    // Passing true selects the demo network. Adverts then load as the clock advances, and the
    // tests press the real overlay buttons.
    AdManagerDemoTest() : AdsTest(true) { build(); }
    // Gives null when no advert is on screen, or when the overlay has no button of that name.
    Button* overlayButton(const char* name) {
        GameObject* o = demo->overlay() ? demo->overlay()->findDescendant(name) : nullptr;
        return o ? o->getComponent<Button>() : nullptr;
    }
};

TEST_F(AdManagerDemoTest, EditorStartLoadsBothThenAWatchedVideoRewardsOnce) {
    manager().LoadAd();
    manager().LoadRewardBasedVideoAd();
    EXPECT_FALSE(manager().isReadyIntersticial());
    // In the demo tests 1.1 s is enough for a requested advert to finish loading.
    rt.advance(1.1);
    EXPECT_TRUE(manager().isReadyIntersticial());
    EXPECT_TRUE(manager().IsRewardBasedVideoAdReady());

    manager().ShowRewardBasedVideoAd();
    // The reward must fall between 4 s and 5.2 s of watching: none is given after this step, and
    // one after the further 1.2 s.
    rt.advance(4);
    EXPECT_EQ(controller->rewards, 0);
    const auto dump = state.collect()["adManager"];
    EXPECT_EQ(dump["advertOnScreen"], "rewarded");
    EXPECT_EQ(dump["rewardedUnit"], "test-rewarded");
    rt.advance(1.2);
    EXPECT_EQ(controller->rewards, 1);
    ASSERT_NE(overlayButton("CloseButton"), nullptr);
    overlayButton("CloseButton")->press();
    // Gives the video requested on closing time to load, and shows that closing adds no second
    // reward.
    rt.advance(1.1);
    EXPECT_EQ(controller->rewards, 1);
    EXPECT_EQ(demo->overlay(), nullptr);
    EXPECT_TRUE(manager().IsRewardBasedVideoAdReady()) << "the reload after closing has loaded";
}

TEST_F(AdManagerDemoTest, SavedPictureInterstitialShowsThenTheNextLoads) {
    manager().ShowAd();  // nothing loaded yet
    manager().LoadAd();
    EXPECT_TRUE(log.containsError("Interstitial Not Ready"));
    rt.advance(1.1);
    // The first ShowAd and its load have filled the log; clearing it ties the lines checked next
    // to the second show.
    log.clear();
    manager().ShowAd();
    manager().LoadAd();
    rt.step(1.0 / 60);
    EXPECT_TRUE(log.contains("Interstitial Show"));
    EXPECT_TRUE(log.contains("HandleAdOpened event received"));
    ASSERT_NE(demo->overlay(), nullptr);
    overlayButton("CloseButton")->press();
    EXPECT_FALSE(log.contains("HandleAdClosed event received")) << "not before 2 s";
    // Two more seconds pass the point from which closing is accepted, and they also cover the
    // loading time of the interstitial requested behind the advert.
    rt.advance(2);
    overlayButton("CloseButton")->press();
    EXPECT_TRUE(log.contains("HandleAdClosed event received"));
    EXPECT_TRUE(manager().isReadyIntersticial()) << "the next one loaded behind the advert";
}

TEST_F(AdManagerDemoTest, NoFillLeavesEveryAdvertNotReady) {
    demo = std::make_unique<DemoAdNetwork>(rt, DemoAdOptions{.fillRate = 0}, &opener);
    // The service slot takes a plain pointer and the old network has just been replaced, so the
    // new one is registered before any load. The manager then uses it although it started with the
    // other, as the "No fill" line shows.
    rt.services().set<IAdNetwork>(demo.get());
    manager().LoadAd();
    manager().LoadRewardBasedVideoAd();
    rt.advance(1.1);
    EXPECT_FALSE(manager().isReadyIntersticial());
    EXPECT_FALSE(manager().IsRewardBasedVideoAdReady());
    EXPECT_TRUE(log.contains("HandleFailedToReceiveAd event received with message: No fill"));
    manager().ShowAd();
    manager().ShowRewardBasedVideoAd();
    // An overlay gets one frame to appear before its absence is checked.
    rt.step(1.0 / 60);
    EXPECT_EQ(demo->overlay(), nullptr);
}

TEST(AdManagerStart, EditorAskingBeforeTheManagerStartsGetsTheRightUnits) {
    tbtest::AdsWorld s;
    {
        // The scope ends before the first step, so both objects are complete when their start
        // methods run.
        Runtime::BuildScope scope(s.rt);
        Canvas& canvas = Canvas::create(s.rt, "Canvas");
        // Made first, so it starts first, as the editor does in "Main".
        struct EarlyCaller : Behaviour {
            // Relies on Instance being set before any start method runs, since the manager's own
            // start comes after this one.
            void start() override { adManager::Instance->LoadAd(); }
        };
        s.rt.createObject("GameManager").addComponent<EarlyCaller>();
        ads::buildAdsObjects(s.rt, canvas.gameObject());
    }
    s.rt.step(1.0 / 60);
    // The list must hold exactly this id: a load made with an id not yet chosen would show here.
    // One frame is far short of 3 s, so the manager's own video request is not in it.
    EXPECT_EQ(s.net.unitIds, std::vector<std::string>{"test-interstitial"});
}

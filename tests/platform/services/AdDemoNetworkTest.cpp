/*
 * Runs the demo advert network on the runtime's clock and checks each advert's life from load
 * through show to close. Tests advance time or frames, tap parts of the overlay through the UI,
 * then compare the words the event recorder collected since its last take(). Loading needs time to
 * pass, and showing reports its result from the frame loop, so a test must step the runtime before
 * it looks for those events.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/AdEventRecorder.h"
#include "platform/services/DemoAdNetwork.h"
#include "platform/services/Settings.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiQuery.h"

using namespace tb;
using tbtest::AdEventRecorder;
using Events = std::vector<std::string>;

namespace {

// Owns one network at a time with helpers to load an advert and reach into its overlay. Helpers
// that use the overlay need network() called first.
class DemoAdNetworkTest : public tbtest::UiTest {
  protected:
    // The echo setting is global to the log, so the destructor switches it on again for tests that
    // run later in the same process.
    DemoAdNetworkTest() { Log::setEchoToStderr(false); }
    ~DemoAdNetworkTest() override { Log::setEchoToStderr(true); }

    // Each call replaces the network, so a reference from an earlier call must not be used
    // afterwards. The promoted page is set here whatever options are passed in, and the opener
    // records addresses instead of opening them.
    DemoAdNetwork& network(DemoAdOptions o = {}) {
        o.promotedAppPage = "https://x.test/app?id=demo&hl=en";
        net = std::make_unique<DemoAdNetwork>(rt, o, &opener);
        return *net;
    }
    // Brings an advert to the loaded state and returns it. Advancing 1.05 seconds passes the
    // default latency, and take() throws away "loaded", so the caller's next comparison starts
    // from an empty record. The shared recorder is attached here; watching the advert again would
    // record its events twice.
    template <typename Ad>
    std::shared_ptr<Ad> loaded(std::shared_ptr<Ad> ad) {
        rec.watch(*ad);
        ad->loadAd(AdRequest{});
        rt.advance(1.05);
        EXPECT_TRUE(ad->isLoaded());
        rec.take();
        return ad;
    }
    GameObject* overlayPart(const char* name) {
        return net->overlay() ? net->overlay()->findDescendant(name) : nullptr;
    }
    // An object without a screen rectangle gives (-1, -1), a point outside the screen, so a tap
    // there hits nothing.
    Vec2 centreOf(GameObject* o) {
        auto r = ui::screenRectOf(*o);
        return r ? Vec2{r->x + r->width / 2, r->y + r->height / 2} : Vec2{-1, -1};
    }
    void tapOn(const char* part) { tap(centreOf(overlayPart(part))); }
    std::string closeText() {
        auto* label = overlayPart("CloseButton")->findDescendant("Label");
        return label->getComponent<Text>()->text();
    }

    RecordingUrlOpener opener;
    AdEventRecorder rec;
    // Declared last, so it is also destroyed before the opener it holds a pointer to.
    std::unique_ptr<DemoAdNetwork> net;  // after the runtime: it goes first
};

}  // namespace

TEST_F(DemoAdNetworkTest, LoadEndsAfterTheLatencyAsTheFillRateAndUnitSay) {
    struct Case {
        const char* name;
        double fillRate;
        const char* unit;
        Events events;
        bool loaded;
    };
    // The "no unit" case keeps a fill rate of 1.0, which shows that an empty unit id fails the
    // load even when every request would be filled.
    const Case cases[] = {
        {"fills", 1.0, "unit", {"loaded"}, true},
        {"no fill", 0.0, "unit", {"failedToLoad:No fill"}, false},
        {"no unit", 1.0, "", {"failedToLoad:No advert unit identifier"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DemoAdOptions o;
        o.fillRate = c.fillRate;
        auto ad = network(o).createInterstitial(c.unit);
        AdEventRecorder r;
        r.watch(*ad);
        ad->loadAd(AdRequest{});
        // The two steps bracket the default latency: nothing at 0.95 seconds, the result by 1.05.
        // Failures wait just as long as fills.
        rt.advance(0.95);
        EXPECT_TRUE(r.take().empty()) << "before the latency";
        rt.advance(0.1);
        EXPECT_EQ(r.take(), c.events);
        EXPECT_EQ(ad->isLoaded(), c.loaded);
    }
}

TEST_F(DemoAdNetworkTest, SeededFillRateRepeatsRunToRun) {
    // Makes a fresh network from the seed and writes 24 loads as a string of F and -. With zero
    // latency one frame settles each load, so every request has its answer before the next is
    // made.
    auto outcomes = [&](std::uint32_t seed) {
        DemoAdOptions o;
        o.fillRate = 0.5;
        o.seed = seed;
        o.latencySeconds = 0;
        auto& n = network(o);
        std::string out;
        for (int i = 0; i < 24; ++i) {
            auto ad = n.createRewarded("unit");
            ad->loadAd(AdRequest{});
            frame();
            out += ad->isLoaded() ? 'F' : '-';
        }
        return out;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(outcomes(7), first);
    // Both outcomes must occur; a network that always filled would also repeat itself and pass the
    // equality check.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(DemoAdNetworkTest, DroppedOrReloadedAdvertReportsOnlyTheLatestLoad) {
    auto& n = network();
    auto dropped = n.createInterstitial("unit");
    AdEventRecorder droppedRec;
    droppedRec.watch(*dropped);
    dropped->loadAd(AdRequest{});
    // Dropped while its load is still running. Its own recorder must stay empty to the end, even
    // though time later passes the moment the load would have finished.
    dropped.reset();

    auto ad = n.createInterstitial("unit");
    rec.watch(*ad);
    ad->loadAd(AdRequest{});
    rt.advance(0.5);
    // The first load would end at about 1.0 second, but the restart at 0.5 moves that to about
    // 1.5. At 1.1 there is still no event, and at 1.6 there is exactly one "loaded", not two.
    ad->loadAd(AdRequest{});  // starts over
    rt.advance(0.6);
    EXPECT_TRUE(rec.take().empty());
    rt.advance(0.5);
    EXPECT_EQ(rec.take(), Events{"loaded"});
    EXPECT_TRUE(droppedRec.events.empty());
}

TEST_F(DemoAdNetworkTest, ShowingWhatCannotBeShownFailsOnTheNextFrame) {
    auto& n = network();
    auto unloaded = n.createInterstitial("unit");
    rec.watch(*unloaded);
    unloaded->show();
    EXPECT_TRUE(rec.events.empty()) << "events come from the frame loop";
    frame();
    EXPECT_EQ(rec.take(), Events{"failedToShow:The advert is not loaded"});
    EXPECT_EQ(n.overlay(), nullptr);

    auto first = loaded(n.createInterstitial("unit"));
    auto second = loaded(n.createRewarded("unit"));
    // Both calls come before the next frame, so the first must claim the screen at once for the
    // second to be refused. The shared recorder watches both adverts, which is why one list holds
    // both results in order.
    first->show();
    second->show();
    frame();
    EXPECT_EQ(rec.take(), (Events{"opening", "failedToShow:Another advert is on screen"}));
    EXPECT_EQ(n.advertOnScreen(), first);
    EXPECT_TRUE(second->isLoaded()) << "a refused show keeps the advert for later";
}

TEST_F(DemoAdNetworkTest, InterstitialCoversTheGameAndClosesAfterTwoSeconds) {
    // The game behind: a button filling the screen in a canvas of its own with a high order.
    auto& gameButtonImage = imageAt("GameButton", {640, 360}, {1280, 720}, tbtest::rgb(0, 200, 0));
    auto& gameButton = gameButtonImage.gameObject().addComponent<Button>();
    int gameClicks = 0;
    gameButton.onClick.connect([&] { ++gameClicks; });
    // A high order for the game's canvas makes the test strict: the overlay must cover it and take
    // its input even so.
    canvas->setSortingOrder(1000);

    auto& n = network();
    auto ad = loaded(n.createInterstitial("unit"));
    ASSERT_EQ(px(20, 700), tbtest::rgb(0, 200, 0));
    ad->show();
    frame();
    EXPECT_EQ(rec.take(), Events{"opening"});
    ASSERT_NE(n.overlay(), nullptr);
    EXPECT_EQ(n.overlay()->getComponent<Canvas>()->sortingOrder(), DemoAdNetwork::kOverlaySortingOrder);
    EXPECT_NE(px(20, 700), tbtest::rgb(0, 200, 0)) << "the advert's backdrop covers the game";

    // This corner shows the game's button before the advert opens. The click count staying at zero
    // proves the backdrop swallows the tap rather than passing it on.
    tap({20, 700});        // on the backdrop, over the game's button
    tapOn("CloseButton");  // too early
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(closeText(), "Close in 2");

    rt.advance(2.0);
    EXPECT_EQ(closeText(), "Close");
    tapOn("CloseButton");
    EXPECT_EQ(rec.take(), Events{"closed"});
    // The overlay is checked a frame after "closed" is reported, and only then is the game tapped
    // again.
    frame();
    EXPECT_EQ(n.overlay(), nullptr);
    EXPECT_EQ(n.advertOnScreen(), nullptr);
    tap({20, 700});
    EXPECT_EQ(gameClicks, 1) << "the game takes input again";
}

TEST_F(DemoAdNetworkTest, CardClickOpensThePromotedAppPage) {
    auto& n = network();
    auto ad = loaded(n.createInterstitial("unit"));
    ad->show();
    frame();
    rec.take();
    // Leaving for the app page is not closing: "left" arrives without "closed", and the overlay
    // stays.
    tapOn("Card");
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://x.test/app?id=demo&hl=en"});
    EXPECT_EQ(rec.take(), Events{"left"});
    EXPECT_NE(n.overlay(), nullptr) << "the advert stays until it is closed";
}

TEST_F(DemoAdNetworkTest, RewardedWatchedToTheEndRewardsOnceThenCloses) {
    auto& n = network();
    auto ad = loaded(n.createRewarded("unit"));
    ad->show();
    frame();
    auto* countdown = overlayPart("Countdown")->getComponent<Text>();
    EXPECT_EQ(countdown->text(), "Reward in 5 s");
    rt.advance(2.0);
    EXPECT_EQ(countdown->text(), "Reward in 3 s");
    EXPECT_EQ(rec.take(), Events{"opening"});

    // The game moves on to a new object at the reward; the one on screen still reports.
    std::weak_ptr<RewardedAd> onScreen = ad;
    ad.reset();
    // The clock stands at about 5.1 seconds after this, just past the 5 second countdown. The test
    // has given up its own pointer, so the network must be what keeps the advert alive to report
    // the reward.
    rt.advance(3.1);
    EXPECT_EQ(rec.take(), Events{"reward:Reward 1"});
    rt.advance(5);
    EXPECT_TRUE(rec.events.empty()) << "one reward only";
    EXPECT_EQ(closeText(), "Close");
    tapOn("CloseButton");
    EXPECT_EQ(rec.take(), Events{"closed"});
    EXPECT_TRUE(onScreen.expired()) << "the network lets go once it closed";
}

TEST_F(DemoAdNetworkTest, RewardedClosedEarlyGivesNoReward) {
    auto& n = network();
    auto ad = loaded(n.createRewarded("unit"));
    ad->show();
    // Three seconds is short of the five needed, yet closing is allowed and the label warns of the
    // cost.
    rt.advance(3);
    EXPECT_EQ(closeText(), "Skip (no reward)");
    tapOn("CloseButton");
    // Runs past the moment the reward was due, so a countdown that survived the close would be
    // caught.
    rt.advance(5);
    EXPECT_EQ(rec.take(), (Events{"opening", "closed"}));
}

TEST_F(DemoAdNetworkTest, ServiceLookupMakesADemoNetworkFromTheSettings) {
    Settings settings;
    settings.ads.fillRate = 0;
    // Registered before the first adNetworkOf() call, since that call builds the network. The fill
    // rate of 0 then shows up as a "No fill" failure, which proves these settings were used.
    rt.services().set<Settings>(&settings);
    IAdNetwork& n = adNetworkOf(rt);
    EXPECT_EQ(&adNetworkOf(rt), &n) << "made once";
    auto ad = n.createInterstitial("unit");
    rec.watch(*ad);
    ad->loadAd(AdRequest{});
    rt.advance(1.1);
    EXPECT_EQ(rec.take(), Events{"failedToLoad:No fill"});
}

/*
 * Runs the countdown panel on simulated time and checks what the player reads and when the advert
 * is asked for. A countdown activates the panel, rewrites its label once a second and, a second
 * after the 0, hides the panel and has the ad manager show its interstitial. The fixture loads
 * that interstitial beforehand and keeps hold of it, so its show count tells whether and how often
 * the countdown got to its end. Starting again, quitting or hiding the canvas must each stop an
 * earlier countdown from reaching that point.
 */
#include "ads/AdsFixture.h"

using namespace tb;
using tbtest::AdsTest;

namespace {

class AdsWithDelayTest : public AdsTest {
  protected:
    AdsWithDelayTest() {
        build();
        // An interstitial ready to show, so "asked for the advert" shows as a show call.
        manager().LoadAd();
        net.latestInterstitial()->completeLoad();
        // Held separately because the manager loads another advert after a show; from then on
        // latestInterstitial() gives the new one, whose show count is 0.
        ready = net.latestInterstitial();
    }

    // The label as the player sees it: its text while shown, "" while hidden.
    std::string seen() { return label().gameObject().activeInHierarchy() ? label().text() : std::string(); }
    // What the label showed at each moment it changed, stepping at 60 frames a second.
    std::vector<std::pair<double, std::string>> watch(double seconds) {
        // The text already showing at the start is not reported, so a caller checks it first.
        std::vector<std::pair<double, std::string>> out;
        std::string last = seen();
        const double start = rt.time().time;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            rt.step(1.0 / 60);
            if (seen() != last) {
                last = seen();
                // Rounding to a tenth hides a frame of lateness: a change seen at 1.017 s is
                // reported as 1.0.
                out.emplace_back(std::round((rt.time().time - start) * 10) / 10, last);
            }
        }
        return out;
    }
    // The editor reaches the panel by the role it plays, whether it is shown or not.
    void callAsTheEditorDoes(const char* op) {
        // The role interface is not itself a behaviour, so it is cast across to reach call(). With
        // no such panel in the scene this does nothing, and the test's later checks have to show
        // it.
        if (auto* b = dynamic_cast<Behaviour*>(rt.findFirst<editor::DelayedAdvert>())) b->call(op);
    }

    std::shared_ptr<ScriptedInterstitial> ready;
};

}  // namespace

TEST_F(AdsWithDelayTest, CountsDownFourToZeroThenAsksForTheAdvertASecondLater) {
    EXPECT_FALSE(countdown().gameObject().activeSelf()) << "hidden until a countdown runs";
    callAsTheEditorDoes("Show_Ad_In_Few_Seconds");
    EXPECT_TRUE(countdown().gameObject().activeSelf());
    EXPECT_EQ(seen(), "Ad will be display in 4 seconds.");

    // 4.5 s ends between the 0 at 4 s and the request at 5 s, so the show count must still be 0;
    // the further 0.55 s crosses that second mark.
    const auto shown = watch(4.5);
    using Seen = std::vector<std::pair<double, std::string>>;
    EXPECT_EQ(shown, (Seen{{1.0, "Ad will be display in 3 seconds."},
                           {2.0, "Ad will be display in 2 seconds."},
                           {3.0, "Ad will be display in 1 seconds."},
                           {4.0, "Ad will be display in 0 seconds."}}));
    EXPECT_EQ(ready->showCalls, 0);
    rt.advance(0.55);
    EXPECT_EQ(ready->showCalls, 1) << "one second after the 0";
    EXPECT_TRUE(log.contains("Interstitial Show"));
    EXPECT_FALSE(countdown().gameObject().activeSelf());
    EXPECT_EQ(net.interstitials.size(), 2u) << "and the next one is loading";
}

TEST_F(AdsWithDelayTest, LongerTimerShowsOnlyTheLastSixValues) {
    countdown().Ads_Timer = 8;
    countdown().Show_Ad_In_Few_Seconds();
    EXPECT_EQ(seen(), "");
    // The first text is one below the timer, and it is written even while the label is hidden.
    // With 8 the label holds 7, then 6, and comes into view at 5.
    EXPECT_EQ(label().text(), "Ad will be display in 7 seconds.");
    rt.advance(1.0);
    EXPECT_EQ(seen(), "") << "6 is not shown";
    rt.advance(1.0);
    EXPECT_EQ(seen(), "Ad will be display in 5 seconds.");
    // Brings the total to 8.1 s, just past the request at 8 s.
    rt.advance(6.1);
    EXPECT_EQ(ready->showCalls, 1);
}

TEST_F(AdsWithDelayTest, ZeroTimerAsksAtOnceAndTheFirstTextIsTheCapitalisedOne) {
    countdown().Ads_Timer = 0;
    countdown().Show_Ad_In_Few_Seconds();
    EXPECT_EQ(label().text(), "Ad will Be display in 0 seconds.");
    // No time has been advanced, so the request is made inside the call itself.
    EXPECT_EQ(ready->showCalls, 1);
    EXPECT_FALSE(countdown().gameObject().activeSelf());
}

TEST_F(AdsWithDelayTest, RestartedCountdownNeverShowsTheEarlierAdvert) {
    countdown().Show_Ad_In_Few_Seconds();
    rt.advance(2.5);
    countdown().Show_Ad_In_Few_Seconds();
    EXPECT_EQ(seen(), "Ad will be display in 4 seconds.");
    // The first countdown would have asked 2.5 s after the restart and the second asks after 5 s.
    // 4.4 s lies between the two, and the next 0.7 s passes the second.
    rt.advance(4.4);  // past where the first would have asked
    EXPECT_EQ(ready->showCalls, 0);
    rt.advance(0.7);
    EXPECT_EQ(ready->showCalls, 1);
    rt.advance(10);
    EXPECT_EQ(ready->showCalls, 1);
    EXPECT_EQ(log.count("Interstitial Show"), 1);
}

TEST_F(AdsWithDelayTest, LeavingEditModeHidesThePanelAndNoAdvertComes) {
    callAsTheEditorDoes("Quit_Coorutine");  // before any countdown: nothing to stop
    EXPECT_FALSE(countdown().gameObject().activeSelf());

    countdown().Show_Ad_In_Few_Seconds();
    rt.advance(3.2);
    callAsTheEditorDoes("Quit_Coorutine");
    EXPECT_FALSE(countdown().gameObject().activeSelf());
    rt.advance(10);
    EXPECT_EQ(ready->showCalls, 0);
    // The panel going away is not enough: the missing log line shows that the manager was not
    // asked and did not turn the request down either.
    EXPECT_FALSE(log.contains("Interstitial Not Ready"));
}

TEST_F(AdsWithDelayTest, AdvertNotReadyAtTheEndStartsALoadInstead) {
    manager().ShowAd();  // uses up the loaded one
    // This load is left uncompleted, so the manager has an advert but not a ready one. The count
    // is taken afterwards so that it measures the countdown's own requests.
    manager().LoadAd();
    const auto made = net.interstitials.size();
    countdown().Show_Ad_In_Few_Seconds();
    rt.advance(5.1);
    EXPECT_TRUE(log.containsError("Interstitial Not Ready"));
    EXPECT_EQ(net.interstitials.size(), made + 2) << "ShowAd's load, then LoadAd's replacing it";
    EXPECT_FALSE(countdown().gameObject().activeSelf());
}

TEST_F(AdsWithDelayTest, UnderAHiddenCanvasNoPanelIsLeftBehind) {
    canvas->gameObject().setActive(false);
    countdown().Show_Ad_In_Few_Seconds();
    EXPECT_FALSE(countdown().gameObject().activeSelf());
    // Showing the canvas again would reveal a panel that had stayed active under it, and 6 s is
    // longer than the whole default countdown.
    canvas->gameObject().setActive(true);
    rt.advance(6);
    EXPECT_FALSE(countdown().gameObject().activeSelf());
    EXPECT_EQ(ready->showCalls, 0);
}

/*
 * Drives the mediator singleton, its event calls, its own interstitial and its in-house advert
 * against a scripted network and recording services. A test obtains the mediator through the
 * static access, which makes it on first need, then acts on it and reads the outcome from the log,
 * the recorded analytics events, the ad requests or the opened pages. Loads, closes and analytics
 * checks finish when the test says so, which lets it look at the state before and after. The scene
 * is not built, so what a test needs beyond a bare runtime, such as the object templates, it
 * registers before its first access.
 */
#include "ads/AdsFixture.h"
#include "ads/Ads_Mediator.h"
#include "ads/Inhouse_Ads.h"

using namespace tb;

namespace {

class AdsMediatorTest : public tbtest::AdsTest {
  protected:
    // Steps a bare runtime and leaves out build(), so the objects behind manager(), countdown()
    // and label() are not there and these tests must not call them.
    AdsMediatorTest() { rt.step(1.0 / 60); }

    // Goes through the same static access as game code, then lets a frame pass so that what the
    // mediator does on starting has happened before a test looks. Calling Instance directly skips
    // that frame.
    Ads_Mediator& mediator() {
        Ads_Mediator* m = Ads_Mediator::Instance(rt);
        EXPECT_NE(m, nullptr);
        rt.step(1.0 / 60);  // start
        return *m;
    }
    int mediators() { return static_cast<int>(rt.findObjectsOfType<Ads_Mediator>(true).size()); }
};

}  // namespace

TEST_F(AdsMediatorTest, InstanceWithoutTheTemplateMakesAPlainOneOnce) {
    Ads_Mediator& m = mediator();
    EXPECT_TRUE(log.containsError(
        "The object template \"Ads_Mediator\" did not give a mediator; making a plain one"));
    // With no template registered the access logs an error and still returns a usable mediator, so
    // callers need not handle a missing template.
    EXPECT_EQ(m.gameObject().name(), "Ads_Mediator");
    EXPECT_EQ(m.gameObject().scene(), &rt.keptScene()) << "it survives scene loads";
    EXPECT_EQ(Ads_Mediator::Instance(rt), &m);
    EXPECT_EQ(mediators(), 1);
    EXPECT_TRUE(log.contains("UsingTest IDs"));
    // The mediator has a unit ID of its own. The fixture gives the ad manager's test unit a
    // different value, \"test-interstitial\", so a mix-up of the two would fail here.
    EXPECT_EQ(m.adUnitId_Interstitial, "test-mediator");
    EXPECT_TRUE(net.unitIds.empty()) << "it requests nothing by itself";
}

TEST_F(AdsMediatorTest, InstanceComesFromTheTemplateOrAnExistingMediator) {
    // Must come before the first access, because that access is what makes the object; registered
    // later, the plain one would already be in place.
    ads::registerAdsTemplates(rt);
    Ads_Mediator& m = mediator();
    EXPECT_FALSE(log.containsError("did not give a mediator"));
    EXPECT_TRUE(m.In_House_Ad_Panel);
    EXPECT_FALSE(m.In_House_Ad_Panel->activeSelf());
    EXPECT_TRUE(m.Canvas_Prompts && m.No_Internet_Panel && m.Review_Panel && m.Fading_Panel);

    // A mediator from an earlier run of the access is found again rather than made anew.
    Ads_Mediator::instantiated = false;
    EXPECT_EQ(Ads_Mediator::Instance(rt), &m);
    EXPECT_EQ(mediators(), 1);
}

TEST_F(AdsMediatorTest, SecondMediatorDestroysItself) {
    Ads_Mediator& first = mediator();
    auto& second = rt.createObject("Ads_Mediator (2)");
    second.addComponent<Ads_Mediator>();
    // The duplicate is noticed while the component is being added, before a frame has run; the
    // object itself is looked for after the next step, when its destruction has taken effect.
    EXPECT_TRUE(log.contains("Destroying Ads_Mediator_instance, already exists..."));
    rt.step(1.0 / 60);
    EXPECT_EQ(rt.findByName("Ads_Mediator (2)"), nullptr);
    EXPECT_EQ(Ads_Mediator::Instance(rt), &first);
    EXPECT_EQ(mediators(), 1);
}

TEST_F(AdsMediatorTest, EventsAreDroppedBeforeAnalyticsIsReadyAndLoggedAfter) {
    Ads_Mediator& m = mediator();
    struct Case {
        const char* event;
        std::function<void(Ads_Mediator&)> fire;
    };
    // Pairs the name analytics must record with the call that sends it. Level_01_Event has no
    // fixed name: its argument is the event name.
    const std::vector<Case> cases = {
        {"Showpoint_Interstitial", [](Ads_Mediator& x) { x.Show_Interstitial_Ad_Event(); }},
        {"InHouse_Ad_Showpoint", [](Ads_Mediator& x) { x.Show_InHouse_Ad_ShowPoint_Event(); }},
        {"InHouse_Ad_Showpoint_OnClick", [](Ads_Mediator& x) { x.Show_InHouse_Ad_OnClick_Event(); }},
        {"InHouse_Ad_Showpoint_OnClose", [](Ads_Mediator& x) { x.Show_InHouse_Ad_OnClose_Event(); }},
        {"InHouse_Ad_Showpoint_Pause", [](Ads_Mediator& x) { x.Show_InHouse_Ad_ShowPoint_Event_Pause(); }},
        {"Custom_Level_Text", [](Ads_Mediator& x) { x.Level_01_Event("Custom_Level_Text"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        c.fire(m);
        EXPECT_TRUE(analytics.events.empty()) << "dropped";
        EXPECT_EQ(analytics.pendingChecks.size(), 1u) << "and initialisation started";
        // Emptied so that the count of one in the next round belongs to that round's call alone.
        analytics.pendingChecks.clear();
    }
    // Level events neither log nor start initialisation while not ready.
    m.LevelStart_Event(7, 2);
    m.LevelComplete_Event(7, 2);
    EXPECT_TRUE(analytics.pendingChecks.empty());

    m.InitializeFirebase();
    // A failed check leaves the mediator not ready but does not block it: the next
    // InitializeFirebase starts another check, which can succeed.
    analytics.completeChecks(DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(m.FireBase_ReadyTo_Use());
    EXPECT_TRUE(log.containsError("Could not resolve all analytics dependencies: UnavailableMissing"));
    m.InitializeFirebase();
    analytics.completeChecks(DependencyStatus::Available);
    ASSERT_TRUE(m.FireBase_ReadyTo_Use());

    std::vector<std::string> expected;
    for (const auto& c : cases) {
        c.fire(m);
        expected.push_back(c.event);
    }
    m.LevelStart_Event(7, 2);
    m.LevelComplete_Event(7, 2);
    // No name is pushed for this call, because it records nothing even when analytics is ready;
    // the exact comparison below would catch an extra entry. The arguments of the other two are
    // level, then routine: (7, 2) gives Routine_2_Level_7_Start.
    m.LevelFail_Event(7);
    expected.push_back("Routine_2_Level_7_Start");
    expected.push_back("Routine_2_Level_7_Completed");
    EXPECT_EQ(analytics.events, expected);
    EXPECT_TRUE(analytics.pendingChecks.empty()) << "no more checks once ready";

    // Readiness goes one way: a later check that fails does not take it back.
    m.InitializeFirebase();
    analytics.completeChecks(DependencyStatus::UnavailableOther);
    EXPECT_TRUE(m.FireBase_ReadyTo_Use()) << "stays ready";
}

TEST_F(AdsMediatorTest, DispatchWithUnhandledValuesDoesNothing) {
    Ads_Mediator& m = mediator();
    // The two dispatchers handle different values. Of the 22 values from -1 to 20, Call_AbMob is
    // tried with 20 and Call_FireBase with 16; 5, for instance, goes to the first and is skipped
    // for the second. A newly handled value has to be added to its list.
    const std::vector<int> abMobHandled = {1, 2}, fireBaseHandled = {5, 10, 13, 14, 15, 16};
    auto handled = [](const std::vector<int>& list, int v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    };
    // Starting the mediator has already logged lines, which would spoil the check for an empty
    // log.
    log.clear();
    for (int v = -1; v <= 20; ++v) {
        SCOPED_TRACE(v);
        if (!handled(abMobHandled, v)) m.Call_AbMob(static_cast<Enum_Plugins>(v));
        if (!handled(fireBaseHandled, v)) m.Call_FireBase(static_cast<Enum_Plugins>(v), 3);
    }
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(net.unitIds.empty());
    EXPECT_TRUE(analytics.pendingChecks.empty());
    EXPECT_TRUE(analytics.events.empty());

    // Handled values do act, so the silence above comes from the values and not from a dispatcher
    // that does nothing.
    m.Call_AbMob(Enum_Plugins::Request_Interstitial);
    EXPECT_EQ(net.unitIds, std::vector<std::string>{"test-mediator"});
    m.Call_FireBase(Enum_Plugins::Initialize_FireBase, 0);
    EXPECT_EQ(analytics.pendingChecks.size(), 1u);
}

TEST_F(AdsMediatorTest, OwnInterstitialLogsItsEventsAndNeverReloadsByItself) {
    Ads_Mediator& m = mediator();
    m.Show_Interstitial();
    EXPECT_TRUE(log.containsError("Interstitial Not Ready"));
    EXPECT_TRUE(net.unitIds.empty()) << "no request from a failed show";

    m.Call_AbMob(Enum_Plugins::Request_Interstitial);
    EXPECT_TRUE(log.contains("Interstitial Initialized"));
    auto ad = net.latestInterstitial();
    ad->failLoad("No fill");
    EXPECT_TRUE(log.contains("HandleFailedToReceiveAd event received with message: No fill"));
    m.RequestInterstitial();
    // The second request makes a new advert object, so the pointer to the failed one must be
    // replaced before completing the load.
    ad = net.latestInterstitial();
    ad->completeLoad();
    EXPECT_TRUE(log.contains("HandleAdLoaded event received"));

    m.Call_AbMob(Enum_Plugins::Show_Interstitial);
    EXPECT_TRUE(log.contains("Interstitial Show"));
    EXPECT_EQ(ad->showCalls, 1);
    EXPECT_EQ(analytics.pendingChecks.size(), 1u) << "its show event started initialisation";
    EXPECT_TRUE(log.contains("HandleAdOpened event received"));
    ad->leaveApplication();
    ad->close();
    EXPECT_TRUE(log.contains("HandleAdLeavingApplication event received"));
    EXPECT_TRUE(log.contains("HandleAdClosed event received"));
    // Two adverts in total, the failed one and the shown one: closing asks for no third.
    EXPECT_EQ(net.interstitials.size(), 2u);
    rt.advance(1.1);  // the unsettled in-house call after closing has no receiver
    EXPECT_TRUE(log.containsError("Show_In_House_Ads_At_level_Complete"));
    EXPECT_EQ(net.interstitials.size(), 2u);
}

TEST_F(AdsMediatorTest, InHouseAdvertOpensThePromotedAppPage) {
    settings.promotedAppPage = "https://x.test/store?id=com.example.game&hl=en";
    ads::registerAdsTemplates(rt);
    Ads_Mediator& m = mediator();
    auto* ad = m.In_House_Ad_Panel->getComponent<Inhouse_Ads>();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->AND_URL, settings.promotedAppPage);
    // The template's panel is inactive, so its advert has not started; activating it and stepping
    // a frame is what fills Ad_URL from AND_URL.
    m.In_House_Ad_Panel->setActive(true);  // as a scene that shows it would
    rt.step(1.0 / 60);
    EXPECT_EQ(ad->Ad_URL, ad->AND_URL);
    ad->Goto_URL();
    EXPECT_EQ(opener.opened, std::vector<std::string>{settings.promotedAppPage});

    // Goto_URL reads Ad_URL at the moment of the call, so changing the field is enough to try
    // another address. Both are turned down by the advert itself: the opener sees neither, and the
    // log gains one line for each.
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd"}) {
        ad->Ad_URL = bad;
        ad->Goto_URL();
    }
    EXPECT_EQ(opener.opened, std::vector<std::string>{settings.promotedAppPage});
    EXPECT_TRUE(opener.refused.empty()) << "refused before it reaches the opener";
    EXPECT_EQ(log.count("only http and https pages are opened"), 2);
}

/*
 * Keeps one mediator per runtime, which loads and shows interstitials and reports advert and level
 * events to analytics. Callers get it from Instance(), and start() picks the unit identifier that
 * RequestInterstitial() later uses; an advert must be requested and loaded before
 * Show_Interstitial() will show it. Analytics has its own readiness flag, set by a dependency
 * check that may finish on another thread. Events raised before then are not queued: some start
 * the check, others are simply dropped.
 */
#include "ads/Ads_Mediator.h"

#include <fmt/format.h>

#include "ads/InterstitialHandlers.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/DemoAdNetwork.h"
#include "platform/services/Settings.h"

using tb::Log;

namespace {
// Must equal the name registerAdsTemplates() uses. It also names the plain object made when the
// template fails.
constexpr const char* kTemplateName = "Ads_Mediator";
}

// Publishes the methods under text names, which is how buttons built elsewhere bind to them.
// Renaming an entry breaks those bindings without a compile error. The integer entries cast
// straight to Enum_Plugins, and values with no case in the switch are ignored.
Ads_Mediator::Ads_Mediator() {
    ops_.addInt("Call_AbMob", [this](int v) { Call_AbMob(static_cast<Enum_Plugins>(v)); });
    ops_.addInt("Call_FireBase", [this](int v) { Call_FireBase(static_cast<Enum_Plugins>(v), 0); });
    ops_.add("RequestInterstitial", [this] { RequestInterstitial(); });
    ops_.add("Show_Interstitial", [this] { Show_Interstitial(); });
    ops_.add("InitializeFirebase", [this] { InitializeFirebase(); });
    ops_.add("Show_Interstitial_Ad_Event", [this] { Show_Interstitial_Ad_Event(); });
    ops_.add("Show_InHouse_Ad_ShowPoint_Event", [this] { Show_InHouse_Ad_ShowPoint_Event(); });
    ops_.add("Show_InHouse_Ad_OnClick_Event", [this] { Show_InHouse_Ad_OnClick_Event(); });
    ops_.add("Show_InHouse_Ad_OnClose_Event", [this] { Show_InHouse_Ad_OnClose_Event(); });
    ops_.add("Show_InHouse_Ad_ShowPoint_Event_Pause", [this] { Show_InHouse_Ad_ShowPoint_Event_Pause(); });
    ops_.addString("Level_01_Event", [this](std::string d) { Level_01_Event(d); });
}

Ads_Mediator::~Ads_Mediator() = default;

// ---------------------------------------------------------------- the one instance

Ads_Mediator* Ads_Mediator::Instance(tb::Runtime& rt) {
    // A mediator of an earlier runtime (or one destroyed some other way) reads empty here.
    if (instantiated && Ads_Mediator_instance) return Ads_Mediator_instance.get();

    // Adopts a mediator already in the runtime, such as one a scene built itself, before making
    // another that awake() would destroy as a duplicate.
    if (auto* existing = rt.findObjectOfType<Ads_Mediator>(true)) {
        Ads_Mediator_instance = existing;
        instantiated = true;
        return existing;
    }

    Ads_Mediator* made = nullptr;
    if (rt.hasTemplate(kTemplateName)) {
        if (tb::GameObject* o = rt.instantiate(kTemplateName)) {
            made = o->getComponent<Ads_Mediator>();
            // An object without the component is of no use here, so it is removed before the plain
            // fallback is made.
            if (!made) rt.destroy(o);
        }
    }
    // Reached when the template is unregistered, fails to instantiate or lacks the component. The
    // plain mediator has none of the prompt panels that the template builder assigns.
    if (!made) {
        Log::errorf("The object template \"{}\" did not give a mediator; making a plain one", kTemplateName);
        tb::GameObject& o = rt.createObject(kTemplateName);
        made = &o.addComponent<Ads_Mediator>();
    }
    if (!made) {
        Log::error("Problem during the creation of Ads_Mediator_instance");
        return nullptr;
    }
    Ads_Mediator_instance = made;
    instantiated = true;
    return made;
}

void Ads_Mediator::awake() {
    // The search counts this object too, so more than one means another was here first. The
    // newcomer destroys its own object and returns before touching the shared instance.
    if (runtime().findObjectsOfType<Ads_Mediator>(true).size() > 1) {
        Log::info("Destroying Ads_Mediator_instance, already exists...");
        runtime().destroy(&gameObject());
        return;
    }
    // Only a persistent mediator survives scene loads and claims the instance here. The
    // instantiated flag stays as it was, so the next Instance() call may still go through its
    // search, which finds this object.
    if (IsPersistent) {
        runtime().keepAcrossLoads(&gameObject());
        Ads_Mediator_instance = this;
    }
}

// Chooses the identifier once. Changing IsTestIds afterwards has no effect on it, and a request
// made before this runs would use whatever the field held until then.
void Ads_Mediator::start() {
    const tb::Settings* settings = runtime().services().get<tb::Settings>();
    const tb::AdSettings ids = settings ? settings->ads : tb::AdSettings{};
    if (IsTestIds) {
        Log::info("UsingTest IDs");
        adUnitId_Interstitial = ids.mediatorInterstitialTest;
    } else {
        Log::info("UsingActual IDs");
        adUnitId_Interstitial = ids.mediatorInterstitialProduction;
    }
}

void Ads_Mediator::onDestroy() {
    // The instance reads empty from here on; a duplicate going leaves the instance as it is.
    if (!Ads_Mediator_instance) instantiated = false;
}

// ---------------------------------------------------------------- dispatch

void Ads_Mediator::Call_AbMob(Enum_Plugins call_this) {
    switch (call_this) {
        case Enum_Plugins::Request_Interstitial:
            RequestInterstitial();
            break;
        case Enum_Plugins::Show_Interstitial:
            Show_Interstitial();
            break;
        default:
            break;
    }
}

// Routes analytics actions by value. When analytics is not ready, the event cases come back here
// through logWhenReady() with Initialize_FireBase, which logs no event, so the recursion stops
// after one step.
void Ads_Mediator::Call_FireBase(Enum_Plugins call_this, int /*Level_ID*/) {
    switch (call_this) {
        case Enum_Plugins::Initialize_FireBase:
            InitializeFirebase();
            break;
        case Enum_Plugins::Show_Interstitial_Event:
            Show_Interstitial_Ad_Event();
            break;
        case Enum_Plugins::InHouse_Ad_Show:
            Show_InHouse_Ad_ShowPoint_Event();
            break;
        case Enum_Plugins::InHouse_Ad_Clicked:
            Show_InHouse_Ad_OnClick_Event();
            break;
        case Enum_Plugins::InHouse_Ad_Closed:
            Show_InHouse_Ad_OnClose_Event();
            break;
        case Enum_Plugins::InHouse_Ad_At_Pause:
            Show_InHouse_Ad_ShowPoint_Event_Pause();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- the interstitial

void Ads_Mediator::RequestInterstitial() {
    Log::info("Interstitial Initialized");
    // Replaces the advert held before, so a second request drops the first even if it had loaded.
    interstitial = tb::adNetworkOf(runtime()).createInterstitial(adUnitId_Interstitial);
    // Connected before loadAd(), so a load that finishes or fails immediately still reaches the
    // handlers.
    ads::connectInterstitialHandlers(*interstitial, tb::Ref<Ads_Mediator>(this));
    interstitial->loadAd(tb::AdRequest{});
}

void Ads_Mediator::Show_Interstitial() {
    // Covers both no request yet and a load still running or failed. It does not start a load, so
    // the caller must request one and try again.
    if (!interstitial || !interstitial->isLoaded()) {
        Log::error("Interstitial Not Ready");
        return;
    }
    Log::info("Interstitial Show");
    // Recorded before show(), so the event counts attempts to show rather than adverts seen
    // through. The advert is shown whether or not analytics was ready.
    Show_Interstitial_Ad_Event();
    interstitial->show();
}

void Ads_Mediator::HandleOn_Interstitial_AdLoaded() {
    Log::info("HandleAdLoaded event received");
}

void Ads_Mediator::HandleOn_Interstitial_AdFailedToLoad(const std::string& message) {
    Log::info("HandleFailedToReceiveAd event received with message: " + message);
}

void Ads_Mediator::HandleOn_Interstitial_AdOpened() {
    Log::info("HandleAdOpened event received");
}

void Ads_Mediator::HandleOn_Interstitial_AdClosed() {
    Log::info("HandleAdClosed event received");
    // The in-house advert after a level was never settled: this call has no receiver, and the
    // runtime says so in the log when it comes due.
    invoke("Show_In_House_Ads_At_level_Complete", 1);
}

void Ads_Mediator::HandleOn_Interstitial_AdLeavingApplication() {
    Log::info("HandleAdLeavingApplication event received");
}

// ---------------------------------------------------------------- analytics

void Ads_Mediator::InitializeFirebase() {
    auto* analytics = runtime().services().get<tb::IAnalytics>();
    if (!analytics) {
        Log::error("Ads_Mediator: there is no analytics service to initialise");
        return;
    }
    // The check may end on another thread: it only sets the shared flag, or logs.
    analytics->checkDependencies([ready = ready_](tb::DependencyStatus status) {
        if (status == tb::DependencyStatus::Available)
            ready->store(true);
        else
            Log::errorf("Could not resolve all analytics dependencies: {}", tb::dependencyStatusName(status));
    });
}

// Sends the event if analytics is ready; otherwise starts the check and lets this event go. For
// example, the first interstitial shown before setup only triggers the check, and a show after it
// succeeds is the first one recorded.
void Ads_Mediator::logWhenReady(const std::string& event) {
    if (FireBase_ReadyTo_Use()) {
        if (auto* analytics = runtime().services().get<tb::IAnalytics>()) analytics->logEvent(event);
        return;
    }
    Call_FireBase(Enum_Plugins::Initialize_FireBase, 0);
}

// Unlike logWhenReady(), drops the event without starting the check, so something else must have
// initialised analytics.
void Ads_Mediator::logIfReady(const std::string& event) {
    if (!FireBase_ReadyTo_Use()) return;
    if (auto* analytics = runtime().services().get<tb::IAnalytics>()) analytics->logEvent(event);
}

void Ads_Mediator::Show_Interstitial_Ad_Event() {
    logWhenReady("Showpoint_Interstitial");
}
void Ads_Mediator::Show_InHouse_Ad_ShowPoint_Event() {
    logWhenReady("InHouse_Ad_Showpoint");
}
void Ads_Mediator::Show_InHouse_Ad_OnClick_Event() {
    logWhenReady("InHouse_Ad_Showpoint_OnClick");
}
void Ads_Mediator::Show_InHouse_Ad_OnClose_Event() {
    logWhenReady("InHouse_Ad_Showpoint_OnClose");
}
void Ads_Mediator::Show_InHouse_Ad_ShowPoint_Event_Pause() {
    logWhenReady("InHouse_Ad_Showpoint_Pause");
}

// The text passed in becomes the event name as it stands. When analytics is not ready, the call
// only starts the check and the text is not kept.
void Ads_Mediator::Level_01_Event(const std::string& _Dis) {
    if (FireBase_ReadyTo_Use())
        logIfReady(_Dis);
    else
        InitializeFirebase();
}

void Ads_Mediator::LevelStart_Event(int Level_ID, int Case_ID) {
    // The case comes first in the name although it is the second parameter: Level_ID 3 with
    // Case_ID 2 gives "Routine_2_Level_3_Start".
    logIfReady(fmt::format("Routine_{}_Level_{}_Start", Case_ID, Level_ID));
}

void Ads_Mediator::LevelComplete_Event(int Level_ID, int Case_ID) {
    // Keeps the same order as the start event, so the two names for one level differ only in their
    // ending.
    logIfReady(fmt::format("Routine_{}_Level_{}_Completed", Case_ID, Level_ID));
}

void Ads_Mediator::LevelFail_Event(int /*Level_ID*/) {}

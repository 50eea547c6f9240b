#pragma once
// A self-creating hub that survives scene loads: a second interstitial of its own, a dispatch by
// Enum_Plugins for scene bindings, and the analytics plumbing (it starts the analytics service's
// dependency check on demand and logs the show-point, in-house advert and level events once the
// check has passed).
#include <atomic>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/services/Advertising.h"

enum class Enum_Plugins {
    Initialze_AdMob = 0,
    Request_Interstitial = 1,
    Show_Interstitial = 2,
    Request_R_Ad = 3,
    Show_R_Ad = 4,
    Initialize_FireBase = 5,
    Level_Start_Event = 6,
    Level_Complete_Event = 7,
    Level_Fail_Event = 8,
    Tutorial_Completed_Event = 9,
    Show_Interstitial_Event = 10,
    Show_RewardedVideo_Event = 11,
    IOS_Review_Reques = 12,
    InHouse_Ad_Show = 13,
    InHouse_Ad_Clicked = 14,
    InHouse_Ad_Closed = 15,
    InHouse_Ad_At_Pause = 16,
};

class Ads_Mediator : public tb::Behaviour {
  public:
    Ads_Mediator();
    ~Ads_Mediator() override;

    // The one mediator: found among the scene objects, else made from the object template
    // "Ads_Mediator", else made on a new empty object. Null (with an error line) only when even
    // that failed.
    static Ads_Mediator* Instance(tb::Runtime& rt);
    static inline tb::Ref<Ads_Mediator> Ads_Mediator_instance;
    static inline bool instantiated = false;
    static inline bool IsPersistent = true;

    bool IsTestIds = true;
    std::string adUnitId_Interstitial;
    std::shared_ptr<tb::InterstitialAd> interstitial;
    // Set by the analytics dependency check, which may end on another thread.
    bool FireBase_ReadyTo_Use() const { return ready_->load(); }

    // What the template holds; no operation shows or hides them.
    tb::Ref<tb::GameObject> Canvas_Prompts, No_Internet_Panel, Review_Panel, In_House_Ad_Panel, Fading_Panel;

    void awake() override;
    void start() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "Ads_Mediator"; }

    void Call_AbMob(Enum_Plugins call_this);
    void Call_FireBase(Enum_Plugins call_this, int Level_ID);
    void RequestInterstitial();
    void Show_Interstitial();
    void InitializeFirebase();

    // ---- analytics events (dropped, with initialisation started, until analytics is ready)
    void Show_Interstitial_Ad_Event();
    void Show_InHouse_Ad_ShowPoint_Event();
    void Show_InHouse_Ad_OnClick_Event();
    void Show_InHouse_Ad_OnClose_Event();
    void Show_InHouse_Ad_ShowPoint_Event_Pause();
    void Level_01_Event(const std::string& _Dis);
    void LevelStart_Event(int Level_ID, int Case_ID);
    void LevelComplete_Event(int Level_ID, int Case_ID);
    void LevelFail_Event(int Level_ID);

    // ---- the interstitial's events
    void HandleOn_Interstitial_AdLoaded();
    void HandleOn_Interstitial_AdFailedToLoad(const std::string& message);
    void HandleOn_Interstitial_AdOpened();
    void HandleOn_Interstitial_AdClosed();
    void HandleOn_Interstitial_AdLeavingApplication();

  private:
    // Logs through the analytics service when ready; otherwise drops it and starts initialisation.
    void logWhenReady(const std::string& event);
    void logIfReady(const std::string& event);
    std::shared_ptr<std::atomic<bool>> ready_ = std::make_shared<std::atomic<bool>>(false);
};

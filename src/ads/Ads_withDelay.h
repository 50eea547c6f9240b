#pragma once
// The countdown panel before a timed interstitial: it announces the advert for a few seconds,
// then asks the ad manager to show it (and to load the next one). The editor starts it through
// the interstitial gate and stops it when it leaves edit mode.
#include "editor/EditorPorts.h"
#include "platform/core/Runtime.h"

namespace tb {
class Text;
}

class Ads_withDelay : public tb::Behaviour, public editor::DelayedAdvert {
  public:
    Ads_withDelay();

    tb::RoutineHandle countdown;  // the countdown started last
    tb::Ref<tb::Text> _IntructionText;
    int Ads_Timer = 5;  // seconds

    std::string_view typeName() const override { return "Ads_withDelay"; }

    void Show_Ad_In_Few_Seconds();
    void Quit_Coorutine();

  private:
    tb::Routine countdownRoutine();
    void setLabel(const char* lead, int seconds);
};

#include "ads/Ads_withDelay.h"

#include <string>

#include "ads/adManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

Ads_withDelay::Ads_withDelay() {
    ops_.add("Show_Ad_In_Few_Seconds", [this] { Show_Ad_In_Few_Seconds(); });
    ops_.add("Quit_Coorutine", [this] { Quit_Coorutine(); });
}

void Ads_withDelay::Show_Ad_In_Few_Seconds() {
    Quit_Coorutine();  // a countdown still running starts over
    gameObject().setActive(true);
    if (auto* label = _IntructionText.get()) label->gameObject().setActive(false);
    // Under a hidden parent the routine cannot run; leave no panel waiting there for ever.
    if (tb::RoutineHandle started = startRoutine(countdownRoutine()))
        countdown = started;
    else
        gameObject().setActive(false);
}

void Ads_withDelay::Quit_Coorutine() {
    if (!countdown) return;  // never started
    stopRoutine(countdown);
    gameObject().setActive(false);
}

void Ads_withDelay::setLabel(const char* lead, int seconds) {
    if (auto* label = _IntructionText.get()) label->setText(lead + std::to_string(seconds) + " seconds.");
}

tb::Routine Ads_withDelay::countdownRoutine() {
    int t = Ads_Timer;
    setLabel("Ad will Be display in ", t);
    while (t > 0) {
        --t;
        if (t <= 5 && _IntructionText) _IntructionText->gameObject().setActive(true);
        setLabel("Ad will be display in ", t);
        co_await tb::WaitSeconds{1};
    }
    // Hiding the panel stops this routine, but only once this step is over: the calls below run.
    gameObject().setActive(false);
    if (adManager* manager = adManager::Instance.get()) {
        manager->ShowAd();
        manager->LoadAd();
    } else {
        tb::Log::error("Ads_withDelay: no adManager to show the advert");
    }
}

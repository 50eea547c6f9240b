#pragma once
// The ad manager and the mediator answer an interstitial's events with handlers of the same
// names; this connects them once, through a handle, so an event that arrives after the
// behaviour is gone does nothing.

#include <string>

#include "platform/core/Object.h"
#include "platform/services/Advertising.h"

namespace ads {

template <typename Owner>
void connectInterstitialHandlers(tb::InterstitialAd& ad, tb::Ref<Owner> self) {
    ad.onAdLoaded.connect([self] {
        if (auto* m = self.get()) m->HandleOn_Interstitial_AdLoaded();
    });
    ad.onAdFailedToLoad.connect([self](const std::string& message) {
        if (auto* m = self.get()) m->HandleOn_Interstitial_AdFailedToLoad(message);
    });
    ad.onAdOpening.connect([self] {
        if (auto* m = self.get()) m->HandleOn_Interstitial_AdOpened();
    });
    ad.onAdClosed.connect([self] {
        if (auto* m = self.get()) m->HandleOn_Interstitial_AdClosed();
    });
    ad.onAdLeavingApplication.connect([self] {
        if (auto* m = self.get()) m->HandleOn_Interstitial_AdLeavingApplication();
    });
}

}  // namespace ads

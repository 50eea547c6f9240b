#pragma once
// The editor controller as the adverts reach it. The adverts build and run without the editor's
// library: the controller is found by its class name, rewarded through its "GiveReward" operation
// (which the lock part adds), and its isInterstitialReward flag is read through the editor's
// class declaration alone.
#include "platform/core/Runtime.h"

class CanvasController;

namespace ads {

// A stand-in controller (a test's, or a build without the editor) hands out its flag here.
struct InterstitialRewardFlag {
    virtual ~InterstitialRewardFlag() = default;
    virtual bool& interstitialRewardFlag() = 0;
};

// The first behaviour of class "CanvasController" (inactive ones too), or null.
tb::Behaviour* findController(tb::Runtime& rt);
// The controller's isInterstitialReward, or null when `controller` is null or not a controller.
bool* interstitialRewardFlagOf(tb::Behaviour* controller);
// The editor's own class, for callers that link the editor; null for a stand-in.
CanvasController* asCanvasController(tb::Behaviour* controller);
// Calls the controller's GiveReward (a log line when there is no controller to reward).
void giveReward(tb::Behaviour* controller);

}  // namespace ads

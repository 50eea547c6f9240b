#pragma once
// The editor controller as the adverts reach it. The adverts build and run without the editor's
// library: the controller is found by the flag it offers (editor/EditorPorts.h, header-only),
// rewarded through its "GiveReward" operation (which the lock part adds), and its
// interstitial-reward flag read and cleared through that interface.
#include "editor/EditorPorts.h"
#include "platform/core/Runtime.h"

namespace ads {

// The first behaviour offering the interstitial-reward flag (inactive ones too), or null.
tb::Behaviour* findController(tb::Runtime& rt);
// The controller's flag, or null when `controller` is null or offers none.
editor::InterstitialRewardFlag* interstitialRewardFlagOf(tb::Behaviour* controller);
// Calls the controller's GiveReward (a log line when there is no controller to reward).
void giveReward(tb::Behaviour* controller);

}  // namespace ads

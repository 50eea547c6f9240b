/*
 * Looks the controller up by interface and casts between its unrelated bases, so a null or
 * unsuitable object comes out as null.
 */
#include "ads/ControllerLink.h"

#include "platform/core/Log.h"

namespace ads {

tb::Behaviour* findController(tb::Runtime& rt) {
    // A sideways cast: an object offering the flag without being a Behaviour gives null.
    return dynamic_cast<tb::Behaviour*>(rt.findFirst<editor::InterstitialRewardFlag>());
}

editor::InterstitialRewardFlag* interstitialRewardFlagOf(tb::Behaviour* controller) {
    return dynamic_cast<editor::InterstitialRewardFlag*>(controller);
}

void giveReward(tb::Behaviour* controller) {
    if (!controller) {
        tb::Log::error("adManager: the reward was earned but there is no CanvasController to give it to");
        return;
    }
    controller->call("GiveReward");
}

}  // namespace ads

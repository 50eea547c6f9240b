#pragma once
// The rewarded-video progress panel: a cycle of six counted videos. Each completed PlayAnimation
// fills the bar a step and highlights that step's reward icon; the count survives restarts under
// "RewardedVideoCount".
#include <vector>

#include "platform/core/Runtime.h"

namespace tb {
class Canvas;
}

class RewardedVideo : public tb::Behaviour {
  public:
    RewardedVideo();

    int revardVideoCount = 0;                        // videos in the current cycle, 0..5
    tb::Ref<tb::GameObject> barFill;                 // carries the filled bar image
    std::vector<float> RewardVideoFill;              // fill to reach at each count
    std::vector<tb::Ref<tb::GameObject>> Rewards;    // one icon per count
    std::vector<tb::Ref<tb::GameObject>> particles;  // one particle object per count
    tb::Ref<tb::GameObject> Particles;
    tb::Ref<tb::GameObject> Backbtn;
    tb::Ref<tb::Canvas> canvas;

    void start() override;
    tb::Routine PlayAnimation();
    std::string_view typeName() const override { return "RewardedVideo"; }
};

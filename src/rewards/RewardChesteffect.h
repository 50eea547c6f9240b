#pragma once
// The chest wobble: while enabled, its object rocks between +5 and -5 degrees and pulses 0.1
// larger; when disabled it puts the object back to the scale and turn it had before. The
// daily reward keeps one per chest and switches it on and off (addChestEffect/removeChestEffect).
#include "platform/core/Runtime.h"

class RewardChesteffect : public tb::Behaviour {
  public:
    tb::Vec3 currectScale;     // local scale when the wobble began
    tb::Vec3 currentRotation;  // local turn (degrees) when the wobble began

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "RewardChesteffect"; }

  private:
    void restore();
    bool wobbling_ = false;
};

namespace rewards {
// Starts the wobble on `chest` (adding the effect the first time).
void addChestEffect(tb::GameObject* chest);
// Stops it and puts the chest back; nothing when it has none.
void removeChestEffect(tb::GameObject* chest);
}  // namespace rewards

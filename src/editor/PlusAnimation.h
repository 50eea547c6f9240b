#pragma once
// The gentle pulse of the plus button's holder. The category bar turns it off (and shrinks the
// holder) for most categories and back on for the decorative ones; turned off, it puts the holder
// back at the scale it started from, so the pulses never add up.
#include "platform/core/Runtime.h"

class PlusAnimation : public tb::Behaviour {
  public:
    // A fraction of the base scale; small enough that the pulsing button never reaches its caption.
    float amplitude = 0.05f;
    float period = 1.2f;  // seconds per pulse

    void onEnable() override;
    void onDisable() override;
    void update() override;
    std::string_view typeName() const override { return "PlusAnimation"; }

  private:
    tb::Vec3 base_;
    float phase_ = 0;
};

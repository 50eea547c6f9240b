#pragma once
// Small components that keep interface elements moving by themselves: spinning wheels and images,
// rocking and pulsing buttons, bobbing hint arrows.
#include "platform/core/Runtime.h"

// Turns its object about its own y axis, RotationSpeed degrees per second.
class Rotator : public tb::Behaviour {
  public:
    float RotationSpeed = 70;
    void update() override;
    std::string_view typeName() const override { return "Rotator"; }
};

// Turns its object clockwise as seen from the front, 100 degrees per second.
class rotateImage : public tb::Behaviour {
  public:
    void update() override;
    std::string_view typeName() const override { return "rotateImage"; }
};

// Spins for five seconds, then stays where it is.
class rotate_wheel : public tb::Behaviour {
  public:
    rotate_wheel();
    void start() override;
    void stop();
    std::string_view typeName() const override { return "rotate_wheel"; }
};

// Rocks back and forth between +5 and -5 degrees.
class ButtonEffect : public tb::Behaviour {
  public:
    void start() override;
    std::string_view typeName() const override { return "ButtonEffect"; }
};

// A very slow turn that goes on for hours.
class Rotation : public tb::Behaviour {
  public:
    void start() override;
    std::string_view typeName() const override { return "Rotation"; }
};

// Breathes its width down to 0.98 and back.
class ArrowEffect : public tb::Behaviour {
  public:
    void start() override;
    std::string_view typeName() const override { return "ArrowEffect"; }
};

// Pulses to 1.06 and back.
class PlayButtonTween : public tb::Behaviour {
  public:
    void start() override;
    std::string_view typeName() const override { return "PlayButtonTween"; }
};

// Pulses 0.1 above its size with an elastic bounce.
class ScaleBtnEffect : public tb::Behaviour {
  public:
    void start() override;
    std::string_view typeName() const override { return "ScaleBtnEffect"; }
};

// Bobs 0.2 down and back.
class DownArrowEffect : public tb::Behaviour {
  public:
    void start() override;
    std::string_view typeName() const override { return "DownArrowEffect"; }
};

// Bobs 0.2 to the right and back.
class LeftArrowEffect : public tb::Behaviour {
  public:
    void start() override;
    std::string_view typeName() const override { return "LeftArrowEffect"; }
};

namespace tb {
class Slider;
}

// Keeps a slider's value between minvalue and maxvalue, checked every frame.
class SliderValue : public tb::Behaviour {
  public:
    tb::Ref<tb::Slider> bar;
    float minvalue = 0;
    float maxvalue = 1;
    void update() override;
    std::string_view typeName() const override { return "SliderValue"; }
};

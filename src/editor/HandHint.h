#pragma once
// The hand hint on the home panel: after five seconds without a touch a hand points at the
// character choice for a moment, then the watch starts again.
#include "platform/core/Runtime.h"

class MainPanel : public tb::Behaviour {
  public:
    MainPanel();
    static constexpr double kQuietSeconds = 5;
    static constexpr double kShownSeconds = 2.8;

    tb::Ref<tb::GameObject> hand;
    bool isHand = true;  // no touch since the last check

    void start() override;
    void update() override;
    std::string_view typeName() const override { return "MainPanel"; }

  private:
    tb::Routine watch();
};

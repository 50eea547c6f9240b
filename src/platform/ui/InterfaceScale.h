#pragma once
// The player's interface size, a runtime's own (1 = as laid out). The objects that carry an
// InterfaceScaled grow by it about their pivots: a game marks what gets larger (its dialogs and
// main buttons, say) and leaves what must keep its layout (rows that fill the screen's width).
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

class Runtime;

struct InterfaceScale {
    float value = 1;
};
// Sets it, clamped to 0.5 .. 3 (anything that is not a number counts as 1).
void setInterfaceScale(Runtime& rt, float scale);
float interfaceScale(Runtime& rt);

// Keeps its object at the scale it was made with times the interface size.
class InterfaceScaled : public Behaviour {
  public:
    void awake() override;
    void update() override;
    std::string_view typeName() const override { return "InterfaceScaled"; }

  private:
    void apply();
    Vec3 base_{1, 1, 1};
    float applied_ = 1;
};

// Adds one to the object (once), applied at once.
void scaleWithInterface(GameObject& object);

}  // namespace tb

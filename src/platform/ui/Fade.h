#pragma once
// Fades an object's images and labels (its own and those below it) in from clear, for players who
// asked for less motion: what would pop or slide in appears softly where it ends up instead.
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tb {

class GameObject;
class Graphic;

class FadeIn : public Behaviour {
  public:
    // Starts (or starts again) a fade of `seconds`; the graphics' own colours are where it ends.
    void begin(double seconds);
    void update() override;
    void onDisable() override;
    bool fading() const { return !graphics_.empty(); }
    std::string_view typeName() const override { return "FadeIn"; }

  private:
    void finish();
    std::vector<std::pair<Ref<Graphic>, Color>> graphics_;
    double seconds_ = 0, elapsed_ = 0;
};

// The object's FadeIn, added when it has none, begun; nothing for a fade of no time.
void fadeIn(GameObject& object, double seconds);

}  // namespace tb

/*
 * Stores an interface scale in a runtime service and applies it to objects carrying
 * InterfaceScaled, whose update polls the value and multiplies the x and y scale noted in awake.
 */
#include "platform/ui/InterfaceScale.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace tb {

void setInterfaceScale(Runtime& rt, float scale) {
    // NaN or infinity becomes 1 before clamping, while 5 gives 3.
    const float v = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.5f, 3.0f);
    float& current = rt.service<InterfaceScale>().value;
    if (current == v) return;
    current = v;
    rt.markChanged();
}

float interfaceScale(Runtime& rt) {
    return rt.service<InterfaceScale>().value;
}

void InterfaceScaled::awake() {
    base_ = gameObject().localScale();
    // Matches the untouched base scale, so apply does nothing while the interface scale is 1.
    applied_ = 1;
    apply();
}

void InterfaceScaled::update() {
    apply();
}

void InterfaceScaled::apply() {
    const float s = interfaceScale(runtime());
    if (s == applied_) return;
    applied_ = s;
    gameObject().setLocalScale({base_.x * s, base_.y * s, base_.z});
}

void scaleWithInterface(GameObject& object) {
    if (!object.getComponent<InterfaceScaled>()) object.addComponent<InterfaceScaled>();
}

}  // namespace tb

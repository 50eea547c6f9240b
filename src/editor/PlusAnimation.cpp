/*
 * Pulses the object's scale around the size it had when enabled, and restores that size when
 * disabled or when motion is reduced.
 */
#include "editor/PlusAnimation.h"

#include <cmath>

#include "platform/tween/Tweener.h"

void PlusAnimation::onEnable() {
    base_ = gameObject().localScale();
    phase_ = 0;
}

void PlusAnimation::onDisable() {
    // Phase 0 means the object is already at its base scale.
    if (phase_ != 0) gameObject().setLocalScale(base_);
    phase_ = 0;
}

void PlusAnimation::update() {
    // Less motion: the button rests at its own size.
    if (tb::Tweener::of(runtime()).reducedMotion()) {
        if (phase_ != 0) gameObject().setLocalScale(base_);
        phase_ = 0;
        return;
    }
    phase_ += runtime().time().deltaTime / period;
    // Keeps the phase from 0 up to 1, so a long frame reaching 1.25 carries on at 0.25.
    phase_ -= std::floor(phase_);
    const float k = 1 + amplitude * std::sin(phase_ * 6.2831853f);
    gameObject().setLocalScale({base_.x * k, base_.y * k, base_.z});
}

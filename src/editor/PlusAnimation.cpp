#include "editor/PlusAnimation.h"

#include <cmath>

void PlusAnimation::onEnable() {
    base_ = gameObject().localScale();
    phase_ = 0;
}

void PlusAnimation::update() {
    phase_ += runtime().time().deltaTime / period;
    phase_ -= std::floor(phase_);
    const float k = 1 + amplitude * std::sin(phase_ * 6.2831853f);
    gameObject().setLocalScale({base_.x * k, base_.y * k, base_.z});
}

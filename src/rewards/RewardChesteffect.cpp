/*
 * Animates an object with two ping-pong tweens while the component is enabled and puts its
 * transform back afterwards. Enabling saves scale and turn; disabling or destroying writes them
 * back, and wobbling_ lets that happen just once per enable. The two free functions keep a single
 * component per chest and switch it on and off.
 */
#include "rewards/RewardChesteffect.h"

#include "platform/tween/Tweener.h"

void RewardChesteffect::onEnable() {
    tb::GameObject& o = gameObject();
    currectScale = o.localScale();
    currentRotation = o.localEulerAngles();
    wobbling_ = true;

    // The rock starts 5 degrees past the saved turn, and its far end is an absolute -5, so a chest
    // resting at z = 0 swings evenly.
    tb::Vec3 e = currentRotation;
    e.z += 5;
    o.setLocalEulerAngles(e);

    tb::Tweener& tw = tb::Tweener::of(runtime());
    tb::TweenOptions rock;
    rock.speed = 45;
    rock.ease = tb::Ease::Linear;
    rock.loop = tb::LoopMode::PingPong;
    tw.rotateTo(o, {e.x, e.y, -5}, rock);

    tb::TweenOptions pulse;
    pulse.time = 0.7;
    pulse.ease = tb::Ease::OutElastic;
    pulse.loop = tb::LoopMode::PingPong;
    tw.scaleTo(o, {currectScale.x + 0.1f, currectScale.y + 0.1f, currectScale.z}, pulse);
}

void RewardChesteffect::onDisable() {
    restore();
}

void RewardChesteffect::onDestroy() {
    // The object goes with its animations; only the transform is put back.
    if (!wobbling_) return;
    wobbling_ = false;
    gameObject().setLocalScale(currectScale);
    gameObject().setLocalEulerAngles(currentRotation);
}

void RewardChesteffect::restore() {
    if (!wobbling_) return;
    wobbling_ = false;
    tb::GameObject& o = gameObject();
    // The tweens stop first, since a running one would overwrite the restored scale and turn.
    tb::Tweener::of(runtime()).stopAll(o);
    o.setLocalScale(currectScale);
    o.setLocalEulerAngles(currentRotation);
}

namespace rewards {

void addChestEffect(tb::GameObject* chest) {
    if (!chest) return;
    if (auto* fx = chest->getComponent<RewardChesteffect>())
        fx->setEnabled(true);
    else
        chest->addComponent<RewardChesteffect>();
}

void removeChestEffect(tb::GameObject* chest) {
    if (!chest) return;
    if (auto* fx = chest->getComponent<RewardChesteffect>()) fx->setEnabled(false);
}

}  // namespace rewards

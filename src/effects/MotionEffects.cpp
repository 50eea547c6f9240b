/*
 * Drives small interface effects in two ways. The components with update work frame by frame,
 * adding a turn scaled by the frame time or clamping a slider. Those with start give the Tweener
 * one tween and leave the motion to it; rotate_wheel also sets a timer that ends its tween.
 */
#include "effects/MotionEffects.h"

#include "platform/tween/Tweener.h"
#include "platform/ui/Selectable.h"

using tb::Ease;
using tb::LoopMode;
using tb::Tweener;
using tb::TweenOptions;
using tb::Vec3;

namespace {

TweenOptions bySpeed(float speed, Ease ease, LoopMode loop) {
    TweenOptions o;
    o.speed = speed;
    o.ease = ease;
    o.loop = loop;
    return o;
}

TweenOptions byTime(float time, Ease ease, LoopMode loop) {
    TweenOptions o;
    o.time = time;
    o.ease = ease;
    o.loop = loop;
    return o;
}

void turnZ(tb::GameObject& o, float degrees) {
    Vec3 e = o.localEulerAngles();
    e.z += degrees;
    o.setLocalEulerAngles(e);
}

// A player who asked for less motion sees these stand still.
bool stillness(tb::Runtime& rt) {
    return Tweener::of(rt).reducedMotion();
}

}  // namespace

void Rotator::update() {
    if (stillness(runtime())) return;
    Vec3 e = gameObject().localEulerAngles();
    // Scaling by the frame time keeps the speed the same at any frame rate: 70 over a frame of 0.1
    // s turns 7 degrees.
    e.y += RotationSpeed * runtime().time().deltaTime;
    gameObject().setLocalEulerAngles(e);
}

void rotateImage::update() {
    if (stillness(runtime())) return;
    turnZ(gameObject(), -100.0f * runtime().time().deltaTime);
}

rotate_wheel::rotate_wheel() {
    ops_.add("stop", [this] { stop(); });
}

void rotate_wheel::start() {
    // Starting from the current angles keeps x and y as they are, so only z turns.
    Vec3 target = gameObject().localEulerAngles();
    target.z = -1500;
    Tweener::of(runtime()).rotateTo(gameObject(), target, bySpeed(150, Ease::Linear, LoopMode::Loop));
    // The tween loops and would not end by itself, so the timer has to stop it.
    invoke("stop", 5);
}

void rotate_wheel::stop() {
    Tweener::of(runtime()).stopAll(gameObject());
}

void ButtonEffect::start() {
    // This turn has to come before the tween starts, as it sets the other end of the swing. The
    // swing is even about zero only for an object whose z began at 0.
    turnZ(gameObject(), 5);
    Vec3 target = gameObject().localEulerAngles();
    target.z = -5;
    Tweener::of(runtime()).rotateTo(gameObject(), target, bySpeed(45, Ease::Linear, LoopMode::PingPong));
}

void Rotation::start() {
    turnZ(gameObject(), 5);
    Vec3 target = gameObject().localEulerAngles();
    target.z = -15000;
    Tweener::of(runtime()).rotateTo(gameObject(), target, bySpeed(20, Ease::Linear, LoopMode::None));
}

void ArrowEffect::start() {
    Vec3 target = gameObject().localScale();
    // An absolute width, not a factor of the object's own: it suits an object whose x scale is
    // about 1.
    target.x = 0.98f;
    Tweener::of(runtime()).scaleTo(gameObject(), target, bySpeed(0.1f, Ease::Linear, LoopMode::PingPong));
}

void PlayButtonTween::start() {
    Tweener::of(runtime()).scaleTo(gameObject(), {1.06f, 1.06f, 0},
                                   byTime(0.5f, Ease::Linear, LoopMode::PingPong));
}

void ScaleBtnEffect::start() {
    Vec3 target = gameObject().localScale();
    // Added to the object's own scale, so 0.8 pulses up to 0.9.
    target.x += 0.1f;
    target.y += 0.1f;
    Tweener::of(runtime()).scaleTo(gameObject(), target, byTime(0.5f, Ease::OutElastic, LoopMode::PingPong));
}

void DownArrowEffect::start() {
    Vec3 p = gameObject().worldPosition();
    Tweener::of(runtime()).moveTo(gameObject(), {p.x, p.y - 0.2f, 0},
                                  byTime(0.5f, Ease::OutSine, LoopMode::PingPong));
}

void LeftArrowEffect::start() {
    Vec3 p = gameObject().worldPosition();
    Tweener::of(runtime()).moveTo(gameObject(), {p.x + 0.2f, p.y, 0},
                                  byTime(0.5f, Ease::OutSine, LoopMode::PingPong));
}

void SliderValue::update() {
    tb::Slider* s = bar.get();
    if (!s) return;
    // A value within the limits is left alone, so setValue is called only to correct one.
    if (s->value() > maxvalue)
        s->setValue(maxvalue);
    else if (s->value() < minvalue)
        s->setValue(minvalue);
}

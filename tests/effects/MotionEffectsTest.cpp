/*
 * Checks the motion effects by running each on a bare object in its own Runtime, moving time on by
 * hand and reading the object's transform or asking the Tweener whether it is still animating.
 * Components go on before time moves, because the effects only show once frames have run.
 */
#include <gtest/gtest.h>

#include "effects/MotionEffects.h"
#include "platform/tween/Tweener.h"

using namespace tb;

TEST(MotionEffects, RotatorTurnsSeventyDegreesInASecond) {
    Runtime rt;
    auto& o = rt.createObject("Light");
    o.addComponent<Rotator>();
    auto& img = rt.createObject("Ring");
    img.addComponent<rotateImage>();
    rt.advance(1.0, 50);
    // Steps are 0.02 s, so missing the first one costs 70 * 0.02 = 1.4 degrees here and 2 degrees
    // at 100 a second; the tolerances sit just above that.
    EXPECT_NEAR(o.localEulerAngles().y, 70, 1.5);  // the first frame starts the behaviour
    EXPECT_NEAR(img.localEulerAngles().z, -100, 2.1);
}

TEST(MotionEffects, WithLessMotionEveryEffectStandsStill) {
    Runtime rt;
    // Set before the effects are added, so this covers starting with less motion, not switching to
    // it midway.
    Tweener::of(rt).setReducedMotion(true);
    auto& light = rt.createObject("Light");
    light.addComponent<Rotator>();
    auto& ring = rt.createObject("Ring");
    ring.addComponent<rotateImage>();
    auto& wheel = rt.createObject("Wheel");
    wheel.addComponent<rotate_wheel>();
    auto& pulse = rt.createObject("Pulse");
    pulse.addComponent<PlayButtonTween>();
    rt.advance(1.0, 50);
    EXPECT_FLOAT_EQ(light.localEulerAngles().y, 0);
    EXPECT_FLOAT_EQ(ring.localEulerAngles().z, 0);
    EXPECT_FLOAT_EQ(wheel.localEulerAngles().z, 0);
    EXPECT_FLOAT_EQ(pulse.localScale().x, 1);
}

TEST(MotionEffects, WheelSpinsForFiveSecondsThenStaysStill) {
    Runtime rt;
    auto& w = rt.createObject("Wheel");
    w.addComponent<rotate_wheel>();
    rt.advance(2.0, 50);
    const float spinning = w.localEulerAngles().z;
    // The angle must come back signed and unwrapped for this to hold; one folded into 0 to 360
    // would fail.
    EXPECT_LT(spinning, -200);
    // Brings the total to 5.1 s, just past the five-second spin.
    rt.advance(3.1, 50);
    const float stopped = w.localEulerAngles().z;
    rt.advance(2.0, 50);
    EXPECT_FLOAT_EQ(w.localEulerAngles().z, stopped);
    EXPECT_FALSE(Tweener::of(rt).isAnimating(w));
}

TEST(MotionEffects, OneShotEffectsStartTheirLoopsFromWhereTheObjectIs) {
    Runtime rt;
    auto& b = rt.createObject("Button");
    b.addComponent<ButtonEffect>();
    auto& arrow = rt.createObject("Arrow");
    // Starting at y = 1 tells an offset from an absolute target: a loop run from the origin would
    // reach -0.2, not 0.8.
    arrow.setLocalPosition({1, 1, 0});
    arrow.addComponent<DownArrowEffect>();
    auto& pulse = rt.createObject("Pulse");
    pulse.addComponent<ScaleBtnEffect>();
    rt.step(0.02);
    EXPECT_NEAR(b.localEulerAngles().z, 5, 1.0) << "rocked to +5 first";
    rt.advance(0.5, 100);
    EXPECT_NEAR(arrow.worldPosition().y, 0.8, 0.01) << "down by 0.2 after half a second";
    rt.advance(0.48, 100);  // one second after the first frame
    EXPECT_NEAR(arrow.worldPosition().y, 1.0, 0.01) << "and back";
    EXPECT_TRUE(Tweener::of(rt).isAnimating(pulse));
}

/*
 * Runs tweens on objects of a Runtime and looks at the objects after each stretch of time. A
 * Tweener is fetched from its Runtime, and rt.advance() moves both on, so positions, callbacks and
 * the number of live tweens change only there or in a direct call such as stopAll() or
 * setReducedMotion(). Values in mid-motion are compared with a tolerance, final ones almost
 * exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tweener.h"

using namespace tb;

TEST(Tweener, MovesOverTimeWithDelayAndCompletes) {
    Runtime rt;
    Tweener& tw = Tweener::of(rt);
    auto& o = rt.createObject("O");
    int done = 0;
    TweenOptions opt;
    opt.time = 1.0;
    opt.delay = 0.5;
    opt.onComplete = [&] { ++done; };
    tw.moveLocalTo(o, {10, 0, 0}, opt);
    // The delay ends at 0.5 and the motion at 1.5. At 1.0 half of the motion is done, so x is near
    // 5; the last advance reaches 1.6, past the end.
    rt.advance(0.5, 100);
    EXPECT_NEAR(o.localPosition().x, 0, 1e-4);
    rt.advance(0.5, 100);
    EXPECT_NEAR(o.localPosition().x, 5, 0.11);
    rt.advance(0.6, 100);
    EXPECT_FLOAT_EQ(o.localPosition().x, 10);
    EXPECT_EQ(done, 1);
    // A finished tween is dropped, so it can't complete twice.
    EXPECT_EQ(tw.count(), 0u);
}

TEST(Tweener, PingPongReturnsToItsStartAndLoopRestarts) {
    Runtime rt;
    Tweener& tw = Tweener::of(rt);
    auto& a = rt.createObject("A");
    auto& b = rt.createObject("B");
    TweenOptions pp;
    pp.time = 1.0;
    pp.loop = LoopMode::PingPong;
    tw.scaleTo(a, {2, 2, 2}, pp);
    TweenOptions lp = pp;
    lp.loop = LoopMode::Loop;
    tw.rotateTo(b, {0, 0, 360}, lp);
    rt.advance(1.0, 100);
    EXPECT_NEAR(a.localScale().x, 2, 0.02);
    rt.advance(1.0, 100);
    EXPECT_NEAR(a.localScale().x, 1, 0.02) << "back at its start after a round trip";
    rt.advance(0.25, 100);
    // The clock is at 2.25 and a loop takes 1 second, so the third turn is a quarter done: 360 / 4
    // = 90 degrees.
    EXPECT_NEAR(b.localEulerAngles().z, 90, 4) << "a loop restarts from the start";
    EXPECT_TRUE(tw.isAnimating(a));
}

TEST(Tweener, StopAllHaltsWhereItIsAndDestroyEndsTheAnimation) {
    Runtime rt;
    Tweener& tw = Tweener::of(rt);
    auto& o = rt.createObject("O");
    TweenOptions opt;
    opt.speed = 10;  // 20 units at 10 per second: two seconds
    opt.ease = Ease::OutSine;
    tw.moveTo(o, {20, 0, 0}, opt);
    // A second tween on the same object, because stopAll() has to end both the move and the scale.
    tw.scaleTo(o, {3, 3, 3});
    rt.advance(0.5, 100);
    tw.stopAll(o);
    const Vec3 here = o.worldPosition();
    rt.advance(1.0, 100);
    EXPECT_EQ(o.worldPosition(), here);
    EXPECT_GT(here.x, 0);
    EXPECT_LT(here.x, 20);

    auto& gone = rt.createObject("Gone");
    tw.moveTo(gone, {5, 5, 0});
    // Destroyed in the middle of its tween; the next advance must drop the tween and not touch the
    // object.
    rt.destroy(&gone);
    rt.advance(0.1, 100);
    EXPECT_EQ(tw.count(), 0u);
}

TEST(Tweener, ReducedMotionStopsLoopsAndLandsOneShotsAtOnce) {
    Runtime rt;
    Tweener& tw = Tweener::of(rt);
    auto& rocking = rt.createObject("Rocking");
    auto& popping = rt.createObject("Popping");
    // Starting from zero makes the later scale to 1 count as growing, which is what
    // onLandedGrowing reports.
    popping.setLocalScale({0, 0, 1});
    std::vector<std::pair<std::string, double>> landed;
    tw.onLandedGrowing = [&](GameObject& o, double seconds) { landed.emplace_back(o.name(), seconds); };
    TweenOptions loop;
    loop.time = 1.0;
    loop.loop = LoopMode::PingPong;
    tw.rotateTo(rocking, {0, 0, 90}, loop);
    rt.advance(0.5, 30);
    // Makes sure there is a rotation to undo; otherwise the check for 0 below would prove nothing.
    ASSERT_GT(rocking.localEulerAngles().z, 10);

    // Turned on while it rocks: back to where it started, and it stays there.
    tw.setReducedMotion(true);
    EXPECT_FLOAT_EQ(rocking.localEulerAngles().z, 0);
    EXPECT_FALSE(tw.isAnimating(rocking));
    // A loop begun while reduced motion is on must not move the object either.
    tw.rotateTo(rocking, {0, 0, 90}, loop);
    rt.advance(0.5, 30);
    EXPECT_FLOAT_EQ(rocking.localEulerAngles().z, 0);

    // A one-shot waits out its delay, then lands and completes; growing, it is handed on to fade.
    int done = 0;
    TweenOptions pop;
    pop.time = 0.4;
    pop.delay = 0.25;
    pop.onComplete = [&] { ++done; };
    tw.scaleTo(popping, {1, 1, 1}, pop);
    // At 0.2 the delay of 0.25 is still running. At 0.3 it is over and the full size is there at
    // once, though the tween's time is 0.4.
    rt.advance(0.2, 12);
    EXPECT_FLOAT_EQ(popping.localScale().x, 0);
    rt.advance(0.1, 6);
    EXPECT_FLOAT_EQ(popping.localScale().x, 1);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_EQ(landed[0].first, "Popping");
    // The callback receives the tween's own time, without the delay.
    EXPECT_NEAR(landed[0].second, 0.4, 1e-9);
    EXPECT_EQ(tw.count(), 0u);

    // Off again: motion as before.
    tw.setReducedMotion(false);
    tw.rotateTo(rocking, {0, 0, 90}, loop);
    rt.advance(0.5, 30);
    EXPECT_GT(rocking.localEulerAngles().z, 10);
}

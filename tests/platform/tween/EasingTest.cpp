/*
 * Checks the easing curves, functions from progress to eased value, from several sides. A loop
 * over the whole enum tests the ends, out-of-range input and the name lookup, and a table pins
 * exact values at chosen times. The remaining tests compare related curves with each other and
 * sample the shape of each kind: steady, overshooting, oscillating or bouncing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/tween/Easing.h"

using tb::Ease;
using tb::ease;

namespace {

// Lets a loop index stand for a curve, which relies on the enumerators running from 0 to
// kEaseCount - 1 without gaps.
Ease at(int i) {
    return static_cast<Ease>(i);
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsProgress) {
    for (int i = 0; i < tb::kEaseCount; ++i) {
        SCOPED_TRACE(tb::easeName(at(i)));
        EXPECT_EQ(ease(at(i), 0.0f), 0.0f);
        // Exact equality on purpose: an animation has to land on its target, not merely near it.
        EXPECT_EQ(ease(at(i), 1.0f), 1.0f);
        EXPECT_EQ(ease(at(i), -0.5f), 0.0f);
        EXPECT_EQ(ease(at(i), 1.5f), 1.0f);
        // Comparisons with NaN are false, so a simple range check could let it through; it must
        // count as no progress.
        EXPECT_EQ(ease(at(i), std::numeric_limits<float>::quiet_NaN()), 0.0f);
        EXPECT_EQ(tb::easeFromName(tb::easeName(at(i))), at(i));
    }
    EXPECT_FALSE(tb::easeFromName("Wobble"));
}

TEST(Easing, ValuesAtChosenTimes) {
    struct Case {
        Ease e;
        float t;
        float expected;
    };
    // The entries check each other. At the midpoint an out curve is 1 minus its in curve: 0.75 and
    // 0.25 for quad, 1.015625 and -0.015625 for elastic. The first half of an in-out curve is the
    // in curve at half size: InOutQuad at 0.25 is InQuad at 0.5 halved, 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},          {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},     {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},    {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},       {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},       {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.1339746f},      {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},     {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InElastic, 0.5f, -0.015625f},   {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InBounce, 0.5f, 0.234375f},     {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // first landing
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-5f) << tb::easeName(c.e) << " at " << c.t;
}

TEST(Easing, OutCurvesMirrorInCurvesAndInOutIsSymmetric) {
    const Ease families[][3] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(tb::easeName(f[0]));
        for (int i = 1; i < 100; ++i) {
            const float t = i / 100.0f;
            // An out curve is its in curve turned by half a circle. For quad at t = 0.25, in(0.75)
            // is 0.5625 and out(0.25) is 1 - 0.5625 = 0.4375.
            EXPECT_NEAR(ease(f[1], t), 1.0f - ease(f[0], 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(ease(f[2], t) + ease(f[2], 1.0f - t), 1.0f, 1e-5f) << t;
        }
        // The two halves of in-out meet in the middle.
        EXPECT_NEAR(ease(f[2], 0.5f - 1e-6f), ease(f[2], 0.5f + 1e-6f), 3e-3f);
    }
}

TEST(Easing, PlainCurvesRiseSteadilyWithinRange) {
    // Back, elastic and bounce curves have no place here, since they turn back on their way.
    const Ease monotone[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                             Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                             Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
                             Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,  Ease::InOutQuint,
                             Ease::OutExpo,    Ease::InCirc,     Ease::OutCirc,   Ease::InOutCirc};
    for (Ease e : monotone) {
        SCOPED_TRACE(tb::easeName(e));
        float prev = 0.0f;
        for (int i = 1; i <= 200; ++i) {
            const float v = ease(e, i / 200.0f);
            // The small allowance is for float rounding between neighbouring samples of a flat
            // stretch.
            EXPECT_GE(v, prev - 1e-6f);
            EXPECT_LE(v, 1.0f);
            prev = v;
        }
    }
}

TEST(Easing, BackOvershootsElasticOscillatesBounceStaysInside) {
    float backMax = 0.0f, inBackMin = 0.0f;
    int elasticCrossings = 0;
    float bounceMin = 1.0f, bounceMax = 0.0f;
    bool above = false;
    for (int i = 1; i < 1000; ++i) {
        const float t = i / 1000.0f;
        backMax = std::max(backMax, ease(Ease::OutBack, t));
        inBackMin = std::min(inBackMin, ease(Ease::InBack, t));
        const bool nowAbove = ease(Ease::OutElastic, t) > 1.0f;
        // Counts changes of side around 1. The first sample only sets the starting side, so it
        // can't count as a crossing.
        if (i > 1 && nowAbove != above) ++elasticCrossings;
        above = nowAbove;
        bounceMin = std::min(bounceMin, ease(Ease::OutBounce, t));
        bounceMax = std::max(bounceMax, ease(Ease::OutBounce, t));
    }
    EXPECT_NEAR(backMax, 1.1f, 0.01f);  // the usual 10 % overshoot
    EXPECT_NEAR(inBackMin, -0.1f, 0.01f);
    EXPECT_GE(elasticCrossings, 4);
    EXPECT_GE(bounceMin, 0.0f);
    EXPECT_LE(bounceMax, 1.0f + 1e-6f);
    // Bounce dips after each landing.
    EXPECT_LT(ease(Ease::OutBounce, 0.82f), ease(Ease::OutBounce, 1.0f / 2.75f));
}

}  // namespace

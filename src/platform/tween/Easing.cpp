/*
 * Turns animation progress into an eased value and converts between curves and their names. ease()
 * is the way in: it settles the end points and NaN itself and passes only progress strictly
 * between 0 and 1 to curve(), which works in double and holds the formulas. The bounce curves
 * share outBounce(), mirrored or halved as needed. The name lookups both rest on one table whose
 * order follows the enum.
 */
#include "platform/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace tb {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
// InOutBack halves its output, so it needs a larger constant to keep a dip of about 0.1 in each
// half.
constexpr double kBackInOut = kBack * 1.525;
// The sine is fed 10t, so this factor gives one swing per 0.3 of progress; kElasticInOut, fed 20t,
// gives one per 0.225.
constexpr double kElastic = 2.0 * kPi / 3.0;
constexpr double kElasticInOut = 2.0 * kPi / 4.5;

// Four parabolas with the same steepness, shifted so that they meet at height 1. As d * d equals
// n, the first arc reaches 1 at t = 1/d; the second starts there at 0.25 + 0.75 = 1 and sinks to
// 0.75 at t = 1.5/d. Changing n, d or an offset alone breaks the joins.
double outBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Expects 0 < t < 1. Some formulas miss their end points, for example InExpo gives 2^-10 at t = 0,
// and the circle curves would take the root of a negative number beyond the range.
double curve(Ease e, double t) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0 - (1.0 - t) * (1.0 - t);
        case Ease::InOutQuad:
            // The InOut curves join two halves at 0.5. Here t = 0.25 gives 0.125, t = 0.75 gives
            // 0.875, and both sides meet at 0.5.
            return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2) / 2.0;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0 - std::pow(1.0 - t, 3);
        case Ease::InOutCubic:
            return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3) / 2.0;
        case Ease::InQuart:
            return std::pow(t, 4);
        case Ease::OutQuart:
            return 1.0 - std::pow(1.0 - t, 4);
        case Ease::InOutQuart:
            return t < 0.5 ? 8.0 * std::pow(t, 4) : 1.0 - std::pow(-2.0 * t + 2.0, 4) / 2.0;
        case Ease::InQuint:
            return std::pow(t, 5);
        case Ease::OutQuint:
            return 1.0 - std::pow(1.0 - t, 5);
        case Ease::InOutQuint:
            return t < 0.5 ? 16.0 * std::pow(t, 5) : 1.0 - std::pow(-2.0 * t + 2.0, 5) / 2.0;
        case Ease::InExpo:
            return std::pow(2.0, 10.0 * t - 10.0);
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - std::pow(2.0 * t, 2))) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        case Ease::InBack:
            return (kBack + 1.0) * t * t * t - kBack * t * t;
        case Ease::OutBack:
            return 1.0 + (kBack + 1.0) * std::pow(t - 1.0, 3) + kBack * std::pow(t - 1.0, 2);
        case Ease::InOutBack:
            return t < 0.5
                       ? (std::pow(2.0 * t, 2) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut)) / 2.0
                       : (std::pow(2.0 * t - 2.0, 2) * ((kBackInOut + 1.0) * (t * 2.0 - 2.0) + kBackInOut) +
                          2.0) /
                             2.0;
        case Ease::InElastic:
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * kElastic);
        case Ease::OutElastic:
            return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * kElastic) + 1.0;
        case Ease::InOutElastic:
            return t < 0.5
                       ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut)) /
                             2.0
                       : (std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut)) /
                                 2.0 +
                             1.0;
        case Ease::InBounce:
            return 1.0 - outBounce(1.0 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? (1.0 - outBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + outBounce(2.0 * t - 1.0)) / 2.0;
    }
    return t;  // an out-of-range enum value eases linearly
}

// Indexed by the enum value, so a new curve needs its name at the same position here as in Ease.
constexpr std::string_view kNames[kEaseCount] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

}  // namespace

float ease(Ease e, float t) {
    // Written as a negated comparison so that NaN, which fails all ordered comparisons, also ends
    // up here.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(curve(e, t));
}

std::string_view easeName(Ease e) {
    const int i = static_cast<int>(e);
    return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("Unknown");
}

std::optional<Ease> easeFromName(std::string_view name) {
    // The match is exact and case-sensitive; "Unknown" from easeName() is not in the table and
    // gives nullopt.
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace tb

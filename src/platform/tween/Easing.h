#pragma once
// The standard easing curves (the usual Penner set) for value animations.
#include <optional>
#include <string_view>

namespace tb {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress 0..1 mapped through the curve. t is clamped to 0..1 (NaN counts as 0), and
// every curve returns exactly 0 at t = 0 and exactly 1 at t = 1 so animations land on
// their targets. Back and elastic curves leave 0..1 in between.
float ease(Ease curve, float t);

// "OutBack" and so on, for log lines and settings.
std::string_view easeName(Ease curve);
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace tb

#pragma once
// Which colour component the picker's slider controls; the field shows the other two.
// The numbers are the ones stored scene bindings use for the mode buttons.

namespace tb {

enum class ColorViewMode : int {
    Hue = 0,
    Saturation = 1,
    Lightness = 2,
    Red = 3,
    Green = 4,
    Blue = 5,
    NONE = 6,
};

// "Hue", "Saturation", ... for log lines and benchmark names.
constexpr const char* colorViewModeName(ColorViewMode mode) {
    switch (mode) {
        case ColorViewMode::Hue:
            return "Hue";
        case ColorViewMode::Saturation:
            return "Saturation";
        case ColorViewMode::Lightness:
            return "Lightness";
        case ColorViewMode::Red:
            return "Red";
        case ColorViewMode::Green:
            return "Green";
        case ColorViewMode::Blue:
            return "Blue";
        case ColorViewMode::NONE:
            return "NONE";
    }
    return "unknown";
}

}  // namespace tb

/*
 * Converts between pointer positions, texels of the colour field and colours. A touch goes through
 * pointerToField, which scales pixels to field units and limits them, and then
 * colorAtFieldPosition, which reads the texel. In the other direction, cursorPositionFor and
 * sliderValueFor place the cursor and the slider for a colour in the current mode. The functions
 * keep no state, and bad positions are logged and replaced by a usable one.
 */
#include "colorpicker/FieldPicking.h"

#include <algorithm>
#include <cmath>

#include "colorpicker/ColorConverter.h"
#include "platform/core/Log.h"

namespace tb {

namespace {

// The scene's layout puts the field's corner this far below and left of where the pointer is
// measured from.
constexpr float kPointerOffset = 120.0f;

// The upper limit comes first, so a size below 1, whose limit is negative, still ends at 0. For a
// size of 256, an input of 256 gives 255.
float limitAxis(float v, float size) {
    const float upper = size - 1.0f;
    if (v > upper) v = upper;
    if (!(v >= 0.0f)) v = 0.0f;  // below 0, or NaN from a degenerate box
    return v;
}

RGBHSL recordAt(const ColorFieldTexels& field, float fx, float fy) {
    constexpr float kLast = ColorFieldTexels::kSize - 1;
    // Written as a negated range test because every comparison with NaN is false; NaN therefore
    // lands in this branch instead of reaching the integer cast.
    if (!(fx >= 0.0f && fx <= kLast && fy >= 0.0f && fy <= kLast)) {
        Log::errorf("Colour field: position ({}, {}) is outside the field; using the nearest texel", fx, fy);
        // std::clamp would pass NaN through, so it is replaced by 0 first.
        fx = std::clamp(std::isnan(fx) ? 0.0f : fx, 0.0f, kLast);
        fy = std::clamp(std::isnan(fy) ? 0.0f : fy, 0.0f, kLast);
    }
    const Texel t = field.texel(static_cast<int>(fx), static_cast<int>(fy));
    return RGBHSL(t[0], t[1], t[2], t[3]);
}

}  // namespace

Vec2 convertToRectPosition(Vec2 position, Vec2 rectPosition, Vec2 rectSize) {
    const Vec2 local = position - rectPosition;
    const Vec2 limited{limitAxis(local.x, rectSize.x), limitAxis(local.y, rectSize.y)};
    Log::infof("Colour field: pointer at ({}, {})", local.x, local.y);
    Log::infof("Colour field: cursor at ({}, {})", limited.x, limited.y);
    return limited;
}

FieldScreenBox referenceFieldBox(Vec2 rectPosition, Vec2 rectSize) {
    return {rectPosition - Vec2{kPointerOffset, kPointerOffset}, rectSize, rectSize};
}

// Scales by units per pixel: on a field 512 pixels wide and 256 units wide, a pointer 300 pixels
// from the left edge lands at 150. The size test also keeps the divisions below away from zero.
Vec2 pointerToField(Vec2 pointerPixels, const FieldScreenBox& box) {
    if (!(box.pixelSize.x > 0.0f && box.pixelSize.y > 0.0f)) {
        Log::errorf("Colour field: the field has no size on screen ({} x {}); picking its corner",
                    box.pixelSize.x, box.pixelSize.y);
        return {0.0f, 0.0f};
    }
    const Vec2 offset = pointerPixels - box.lowerLeft;
    // Same size on screen as in units: no rescaling, so the reference layout is exact.
    const Vec2 units{
        box.pixelSize.x == box.unitSize.x ? offset.x : offset.x * box.unitSize.x / box.pixelSize.x,
        box.pixelSize.y == box.unitSize.y ? offset.y : offset.y * box.unitSize.y / box.pixelSize.y};
    return convertToRectPosition(units, Vec2{0.0f, 0.0f}, box.unitSize);
}

RGBHSL colorAtFieldPosition(const ColorFieldTexels& field, Vec2 position) {
    // Rounds down, so the whole area of a texel picks that texel: 12.7 reads column 12, while
    // colorUnderCursor would read column 13.
    return recordAt(field, std::floor(position.x), std::floor(position.y));
}

RGBHSL colorUnderCursor(const ColorFieldTexels& field, Vec2 cursor) {
    return recordAt(field, std::nearbyint(cursor.x), std::nearbyint(cursor.y));
}

// Each mode leaves its own component to the slider and spreads the other two over x and y, scaled
// to 0..255. For the bytes (10, 20, 30), Red gives (20, 30), Green (30, 10) and Blue (10, 20).
Vec2 cursorPositionFor(ColorViewMode mode, const RGBHSL& colour) {
    const auto [h, s, l] = ColorConverter::ConvertRGB(ColorConverter::ConvertRGBHSL(colour));
    switch (mode) {
        case ColorViewMode::Hue:
            return {s * 255.0f, l * 255.0f};
        // 359, as the hue slider: the hue conversion never yields more than 359.
        case ColorViewMode::Saturation:
            return {h / 359.0f * 255.0f, l * 255.0f};
        case ColorViewMode::Lightness:
            return {h / 359.0f * 255.0f, s * 255.0f};
        case ColorViewMode::Red:
            return {float(colour.G), float(colour.B)};
        case ColorViewMode::Green:
            return {float(colour.B), float(colour.R)};
        case ColorViewMode::Blue:
            return {float(colour.R), float(colour.G)};
        case ColorViewMode::NONE:
            break;
    }
    return {0.0f, 0.0f};
}

// Hue, saturation and brightness are read as stored in the record, whereas cursorPositionFor
// derives them from the bytes. A record with edited bytes needs these fields updated as well, or
// slider and cursor disagree.
std::optional<float> sliderValueFor(ColorViewMode mode, const RGBHSL& colour) {
    switch (mode) {
        case ColorViewMode::Hue:
            return colour.H / 359.0f;
        case ColorViewMode::Saturation:
            return colour.S;
        case ColorViewMode::Lightness:
            return colour.L;
        case ColorViewMode::Red:
            return colour.R / 255.0f;
        case ColorViewMode::Green:
            return colour.G / 255.0f;
        case ColorViewMode::Blue:
            return colour.B / 255.0f;
        case ColorViewMode::NONE:
            break;
    }
    return std::nullopt;
}

}  // namespace tb

#pragma once
// From the pointer to a texel of the field and back: picking a colour, the cursor's place for
// a colour, and the component slider's position for a colour.
#include <optional>

#include "colorpicker/ColorField.h"
#include "colorpicker/ColorViewMode.h"
#include "colorpicker/RGBHSL.h"
#include "platform/core/Math.h"

namespace tb {

// A position relative to the field rect's origin, limited to 0..size - 1 on each axis so that
// it always names a texel of a field no larger than 256 units.
Vec2 convertToRectPosition(Vec2 position, Vec2 rectPosition, Vec2 rectSize);

// Where the field is on screen. Pointer positions and lowerLeft are screen pixels with y
// upwards (flip a top-left origin with screenHeight - y first).
struct FieldScreenBox {
    Vec2 lowerLeft;  // the field's lower-left corner, pixels
    Vec2 pixelSize;  // its size on screen, pixels
    Vec2 unitSize;   // its rect size in interface units (256 x 256)
};

// The box the scene's layout gives at the reference resolution, where pixels are units: the
// pointer offset of 120 puts the field's corner 120 below and left of the rect's position.
FieldScreenBox referenceFieldBox(Vec2 rectPosition, Vec2 rectSize);

// The pointer in the field's own units, limited as convertToRectPosition does. Converting
// through the box keeps the texel under the finger at any window size; at the reference
// resolution this is the pointer plus 120 minus the rect's position.
Vec2 pointerToField(Vec2 pointerPixels, const FieldScreenBox& box);

// The colour a touch at a field position picks: the texel at the position rounded down, read
// as bytes (R, G, B, A) with hue, saturation and brightness derived from them.
RGBHSL colorAtFieldPosition(const ColorFieldTexels& field, Vec2 position);

// The colour under the cursor after the field changed: coordinates rounded to the nearest
// integer (halves to even).
RGBHSL colorUnderCursor(const ColorFieldTexels& field, Vec2 cursor);

// Where the cursor goes for a colour in a mode; hue, saturation and brightness come from the
// record's bytes. NONE gives (0, 0).
Vec2 cursorPositionFor(ColorViewMode mode, const RGBHSL& colour);

// The component slider's value (0..1) for a colour; none for NONE (the slider stays).
std::optional<float> sliderValueFor(ColorViewMode mode, const RGBHSL& colour);

}  // namespace tb

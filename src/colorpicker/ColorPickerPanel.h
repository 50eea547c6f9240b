#pragma once
// Builds the colour picker panel "picker" under an interface parent (the editor's canvas): the
// field "ColorField" with its cursor, the component slider "ComponentSlider", the alpha slider
// "AlphaSlider" and field "InputAlpha", the six component fields "InputRed" .. "InputLightness"
// with their mode toggles "ModeRed" .. "ModeLightness", the hexadecimal field "HexInput" and the
// swatch "Swatch". The panel is left hidden; the editor's picker button shows it.
//
// The field's pivot sits 120 units from its lower-left corner on both axes, so at the reference
// resolution the pointer plus 120 less the field's position is the texel under the finger.
#include "platform/core/Math.h"

namespace tb {
class GameObject;
class Runtime;
}  // namespace tb

namespace colourpanel {
inline constexpr float kFieldPivot = 120.0f / 256.0f;
inline constexpr tb::Vec2 kPanelSize{440, 560};
}  // namespace colourpanel

void buildColourPicker(tb::Runtime& rt, tb::GameObject& parent);

#pragma once
// Builds the colour picker panel "picker" under an interface parent (the editor's overlays): the
// field "ColorField" with its cursor, the component slider "ComponentSlider", the alpha slider
// "AlphaSlider" and field "InputAlpha", the six component fields "InputRed" .. "InputLightness"
// with their mode buttons "ModeRed" .. "ModeLightness" (labelled R, G, B, H, S, L), the
// hexadecimal field "HexInput", the swatch "Swatch", the colour memory ("RecentColours",
// "SavedSwatches", "AddSwatch"), "CopyColour", "PasteColour", "Eyedropper", the notice
// "PickerNotice" and the close button "PickerClose". Beside it, "EyedropperCatcher" takes the
// eyedropper's tap. The panel is left hidden; the editor's picker button shows it.
//
// The field's pivot sits 120 units from its lower-left corner on both axes, so at the reference
// resolution the pointer plus 120 less the field's position is the texel under the finger.
#include <functional>
#include <optional>
#include <vector>

#include "kit/UiArt.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace tb {
class GameObject;
class Runtime;
}  // namespace tb

namespace colourpanel {
inline constexpr float kFieldPivot = 120.0f / 256.0f;
inline constexpr tb::Vec2 kPanelSize{kit::kPickerPanelWidth, kit::kPickerPanelHeight};
}  // namespace colourpanel

// Where the panel goes when it opens: where it covers least of what must stay in view, above
// what it must not cover. Each gives screen boxes (pixels, x and y of the top-left corner, y down).
struct PickerLayout {
    std::function<std::optional<tb::Rect>()> keepInView;  // the character being coloured
    std::function<std::vector<tb::Rect>()> keepClear;     // buttons the player still needs
    std::function<std::optional<tb::Rect>()> keepBelow;   // the bar along the bottom
};

void buildColourPicker(tb::Runtime& rt, tb::GameObject& parent, PickerLayout layout = {});

#pragma once
// The quick picker's result: holds the colour, shows it on its own material and on a second
// preview sprite, hands it to the editor and tells the subtree "OnColorChange".
#include <string_view>

#include "colorpicker/EditorColourLink.h"
#include "colorpicker/HSBColor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class ColorIndicator : public tb::Behaviour {
  public:
    ColorIndicator();

    HSBColor color;
    EditorColourLink gm;
    tb::Ref<tb::GameObject> s;  // the second preview, with a sprite renderer

    void start() override;
    void SetHue(float hue);
    void SetSaturationBrightness(tb::Vec2 point);
    void ApplyColor();

    std::string_view typeName() const override { return "ColorIndicator"; }
};

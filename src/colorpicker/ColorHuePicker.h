#pragma once
// The quick picker's hue strip: places its thumb for a colour and turns drags into "SetHue".
#include <string_view>

#include "colorpicker/HSBColor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

class ColorHuePicker : public tb::Behaviour {
  public:
    ColorHuePicker();
    void SetColor(const HSBColor& colour);
    void OnDrag(tb::Vec3 point);
    std::string_view typeName() const override { return "ColorHuePicker"; }
};

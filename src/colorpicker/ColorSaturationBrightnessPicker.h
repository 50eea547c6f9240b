#pragma once
// The quick picker's square: shows the pure hue behind it, places its thumb for a colour and
// turns drags into "SetSaturationBrightness".
#include <string_view>

#include "colorpicker/HSBColor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

class ColorSaturationBrightnessPicker : public tb::Behaviour {
  public:
    ColorSaturationBrightnessPicker();

    tb::MaterialPtr backgroundMaterial;

    void SetColor(const HSBColor& colour);
    void SetHue(float hue);
    void OnDrag(tb::Vec3 point);
    std::string_view typeName() const override { return "ColorSaturationBrightnessPicker"; }
};

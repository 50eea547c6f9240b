#pragma once
// One component field of the picker (red, green, blue, hue, saturation or lightness) with the
// toggle that makes it the view mode.
#include <string>
#include <string_view>

#include "colorpicker/ColorViewMode.h"
#include "colorpicker/RGBHSL.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"

class ColorPickerSystem;

class ColorPropertyUI : public tb::Behaviour {
  public:
    ColorPropertyUI();

    tb::Ref<tb::InputField> inputField;
    tb::Ref<tb::Toggle> radioButton;
    tb::Ref<ColorPickerSystem> colorPickerSystem;
    tb::ColorViewMode colorViewType = tb::ColorViewMode::NONE;

    void start() override;

    void SelectThisMode();
    void SetValueFromSystem(const RGBHSL& record);
    float EvaluateValue(float value) const;
    void CheckUserInput();

    // The field's text as the component would show it for a colour.
    static std::string displayText(tb::ColorViewMode type, const RGBHSL& record);

    std::string_view typeName() const override { return "ColorPropertyUI"; }
};

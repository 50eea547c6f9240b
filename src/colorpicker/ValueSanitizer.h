#pragma once
// Range check of one numeric picker field at the end of its edit, then the colour update the
// field belongs to.
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"

class ColorPickerSystem;

class ValueSanitizer : public tb::Behaviour {
  public:
    enum class Type { RGB = 0, HSL = 1, Alpha = 2 };

    ValueSanitizer();

    tb::Ref<tb::InputField> input;
    tb::Ref<ColorPickerSystem> system;
    Type type = Type::RGB;
    int minValue = 0;
    int maxValue = 255;

    void start() override;
    void EndEdit();
    void ChangeInput(int value);

    std::string_view typeName() const override { return "ValueSanitizer"; }
};

#pragma once
// A sample listener of the quick picker: keeps the last colour it heard and shows it, with its
// hexadecimal code, on its own object's image and label when it has them.
#include <string>
#include <string_view>

#include "colorpicker/HSBColor.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"

class ExampleColorReceiver : public tb::Behaviour {
  public:
    ExampleColorReceiver();

    tb::Color color{1, 1, 1, 1};
    void OnColorChange(const HSBColor& colour);
    // "#RRGGBBAA" of the last colour.
    std::string hexCode() const;

    std::string_view typeName() const override { return "ExampleColorReceiver"; }
};

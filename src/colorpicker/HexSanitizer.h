#pragma once
// The picker's hexadecimal field: reads RRGGBB (or RRGGBBAA when the picker edits alpha) at the
// end of an edit and puts the last good text back when it cannot.
#include <optional>
#include <string>
#include <string_view>

#include "colorpicker/RGBHSL.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/InputField.h"

class ColorPickerSystem;

class HexSanitizer : public tb::Behaviour {
  public:
    HexSanitizer();

    tb::Ref<tb::InputField> input;
    std::string fallBackHex = "000000";
    tb::Ref<ColorPickerSystem> colorPickerSystem;

    void start() override;
    void EndEdit();
    void ChangeInput(const std::string& text);

    // The colour a text names; none when a pair is missing or not hexadecimal.
    static std::optional<RGBHSL> parse(std::string_view text, bool withAlpha);

    std::string_view typeName() const override { return "HexSanitizer"; }
};

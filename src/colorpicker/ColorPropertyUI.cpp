/*
 * Turns a colour into the text of one component field, and tidies what the player types there.
 * Text from the picker is formatted by component; typed text is parsed, limited to the component's
 * range and written back as text, without a colour being passed on from here. A change of the
 * toggle goes to the picker as a mode switch.
 */
#include "colorpicker/ColorPropertyUI.h"

#include <fmt/format.h>
#include <cmath>

#include "colorpicker/ColorConverter.h"
#include "colorpicker/ColorPickerSystem.h"
#include "colorpicker/PickerText.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

using tb::ColorViewMode;

ColorPropertyUI::ColorPropertyUI() {
    ops_.add("SelectThisMode", [this] { SelectThisMode(); });
    ops_.add("CheckUserInput", [this] { CheckUserInput(); });
}

void ColorPropertyUI::start() {
    if (!colorPickerSystem) colorPickerSystem = runtime().findObjectOfType<ColorPickerSystem>(true);
    // Every change of the toggle picks this mode; picking it again when it is already on just
    // switches it back on.
    if (radioButton)
        radioButton->onValueChanged.connect([ref = tb::Ref<ColorPropertyUI>(this)](bool) {
            if (ref) ref->SelectThisMode();
        });
}

void ColorPropertyUI::SelectThisMode() {
    if (!colorPickerSystem) {
        tb::Log::error("ColorPropertyUI: no colour picker to switch the mode of");
        return;
    }
    colorPickerSystem->SetMode(*this);
}

std::string ColorPropertyUI::displayText(ColorViewMode type, const RGBHSL& record) {
    switch (type) {
        case ColorViewMode::Hue:
            // Rounded down so that 359.7 shows as 359; rounding to nearest would give 360, which
            // EvaluateValue turns into 0.
            return fmt::format("{}", static_cast<int>(std::floor(record.H)));
        case ColorViewMode::Saturation:
            // Stored as 0..1 and shown as a percentage: 0.456 becomes 45.6 and shows as 46.
            return fmt::format("{}", static_cast<int>(std::nearbyint(record.S * 100.0f)));
        case ColorViewMode::Lightness:
            return fmt::format("{}", static_cast<int>(std::nearbyint(record.L * 100.0f)));
        case ColorViewMode::Red:
        case ColorViewMode::Green:
        case ColorViewMode::Blue: {
            // Red, green and blue come from converting the whole record, not from reading its own
            // bytes.
            const auto rgb = ColorConverter::ConvertNormalized(ColorConverter::ConvertRGBHSL(record));
            const int i = type == ColorViewMode::Red ? 0 : type == ColorViewMode::Green ? 1 : 2;
            return fmt::format("{}", static_cast<int>(rgb[static_cast<std::size_t>(i)]));
        }
        case ColorViewMode::NONE:
            break;
    }
    return "0";
}

void ColorPropertyUI::SetValueFromSystem(const RGBHSL& record) {
    if (inputField) inputField->setText(displayText(colorViewType, record));
}

// Out-of-range input is limited, not refused: 300 becomes 255 for red and 100 for saturation. A
// field with no component gives 0.
float ColorPropertyUI::EvaluateValue(float value) const {
    switch (colorViewType) {
        case ColorViewMode::Red:
        case ColorViewMode::Green:
        case ColorViewMode::Blue:
            return value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value);
        case ColorViewMode::Saturation:
        case ColorViewMode::Lightness:
            return value < 0.0f ? 0.0f : (value > 100.0f ? 100.0f : value);
        // A full turn starts again at 0 rather than stopping at 359.
        case ColorViewMode::Hue:
            // Nothing wraps by remainder: -10 and 725 both become 0, not 350 and 5.
            return value < 0.0f || value >= 360.0f ? 0.0f : value;
        case ColorViewMode::NONE:
            break;
    }
    return 0.0f;
}

void ColorPropertyUI::CheckUserInput() {
    if (!inputField) return;
    float value = 0.0f;
    if (const auto v = pickertext::parseFloat(inputField->text())) {
        value = *v;
    } else {
        tb::Log::errorf("ColorPropertyUI: \"{}\" is not a number; using 0", inputField->text());
    }
    // Written back even after a failed parse, so "abc" leaves the field showing zero.
    inputField->setText(pickertext::floatText(EvaluateValue(value)));
}

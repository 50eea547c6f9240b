/*
 * Ends an edit in three steps: parse and range-check the text, write back either that text or the
 * minimum, then have the picker take the new colour or alpha. The field is rewritten before the
 * picker is called, so a rejected entry is already replaced by then.
 */
#include "colorpicker/ValueSanitizer.h"

#include <fmt/format.h>
#include <string>

#include "colorpicker/ColorPickerSystem.h"
#include "colorpicker/PickerText.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

ValueSanitizer::ValueSanitizer() {
    ops_.add("EndEdit", [this] { EndEdit(); });
    ops_.addInt("ChangeInput", [this](int v) { ChangeInput(v); });
}

void ValueSanitizer::start() {
    if (!system) system = runtime().findObjectOfType<ColorPickerSystem>(true);
    // The handler tests its Ref before use, so a null one makes the end of an edit do nothing.
    if (input)
        input->onEndEdit.connect([ref = tb::Ref<ValueSanitizer>(this)](const std::string&) {
            if (ref) ref->EndEdit();
        });
}

void ValueSanitizer::EndEdit() {
    if (!input) {
        tb::Log::error("ValueSanitizer: no field to check");
        return;
    }
    const std::string text = input->text();
    std::string failure;
    if (const auto v = pickertext::parseInt(text)) {
        // Both limits are allowed. With 0 and 255, "255" passes, while "256" is logged and becomes
        // "0", the minimum and not the nearest limit.
        if (*v < minValue || *v > maxValue)
            failure = fmt::format("User input was wrong, must be between {} and {}", minValue, maxValue);
    } else {
        failure = fmt::format("User input \"{}\" is not a whole number", text);
    }
    if (failure.empty()) {
        input->setText(text);
    } else {
        tb::Log::error(failure);
        input->setText(std::to_string(minValue));
    }
    if (!system) {
        tb::Log::error("ValueSanitizer: no colour picker to update");
        return;
    }
    switch (type) {
        case Type::RGB:
            system->SetColorFromRGBInputs();
            break;
        case Type::HSL:
            system->SetColorFromHSLInputs();
            break;
        case Type::Alpha:
            system->SetAlphaFromInput();
            break;
    }
}

void ValueSanitizer::ChangeInput(int value) {
    if (input) input->setText(std::to_string(value));
}

/*
 * Holds the picker's current colour and keeps the field, cursor, sliders, text fields and swatch
 * in step with it. An edit becomes a record, which UpdateCurrentColor stores and sends on through
 * gm; the controls that depend on it are then refreshed. A colour taken from the editor goes
 * through refreshAll without being sent back. Two orders matter: the component slider is placed
 * before the field is generated from its value, and the field is generated before the cursor's
 * colour is read. Refreshes move the sliders without notifying, so they do not set off further
 * edits.
 */
#include "colorpicker/ColorPickerSystem.h"

#include <fmt/format.h>
#include <charconv>

#include "colorpicker/ColorConverter.h"
#include "colorpicker/ColorPickerSlider.h"
#include "colorpicker/ColorPickerTexturizer.h"
#include "colorpicker/ColorPropertyUI.h"
#include "colorpicker/FieldPicking.h"
#include "colorpicker/HexSanitizer.h"
#include "colorpicker/PickerText.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

using tb::Vec2;

ColorPickerSystem::ColorPickerSystem() {
    ops_.add("FollowEditorColour", [this] { FollowEditorColour(); });
}

// Before a colour is set this gives opaque black, so callers can read the alpha at once and get
// 255. The reference points into the record that currentRGBHSL holds, and UpdateCurrentColor
// replaces that record: copy it if it is needed after such a call.
const RGBHSL& ColorPickerSystem::current() const {
    static const RGBHSL black(std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
    return currentRGBHSL ? *currentRGBHSL : black;
}

void ColorPickerSystem::bindAlphaSlider() {
    // Disconnected even when there is no slider now, so the handler never stays attached to an
    // earlier one.
    alphaConnection_.disconnect();
    if (!sliderAlpha) return;
    alphaConnection_ = sliderAlpha->onValueChanged().connect([this](float) {
        if (sliderAlpha) Alpha_SliderValueChanged(*sliderAlpha);
    });
}

void ColorPickerSystem::start() {
    gm.find(runtime());
    if (usesInputFields) {
        colorPropertiesList.clear();
        for (const auto& field :
             {colorProperties.Red, colorProperties.Green, colorProperties.Blue, colorProperties.Hue,
              colorProperties.Saturation, colorProperties.Lightness}) {
            if (field)
                colorPropertiesList.push_back(field);
            else
                tb::Log::error("Colour picker: a component field is missing from the panel");
        }
    }
    bindAlphaSlider();
    // Set once the field list and the alpha handler are ready; until then onEnable and
    // FollowEditorColour do nothing.
    started_ = true;
    // Opening at the colour of what is being coloured changes nothing until the player does.
    if (showEditorColour()) return;
    // Generates the field so that the cursor has texels to read just below.
    UpdatePicker(0.0f);
    // With no colour to open at, the one under the cursor's first place is handed on; the
    // player chose neither, so they are not counted.
    const std::uint64_t handed = handed_;
    GetCurrentCursorColor();
    // Runs after the cursor's colour is stored, because the alpha handler ignores the slider while
    // there is no current colour.
    if (usesAlpha && sliderAlpha) Alpha_SliderValueChanged(*sliderAlpha);
    handed_ = handed;
}

void ColorPickerSystem::onEnable() {
    // The first time the panel is enabled, start() may not have run yet; it shows the editor's
    // colour itself.
    if (started_) showEditorColour();
}

void ColorPickerSystem::FollowEditorColour() {
    // A hidden panel skips the update and catches up in onEnable when it is shown.
    if (started_ && gameObject().activeInHierarchy()) showEditorColour();
}

// Returns false and leaves the picker untouched when the editor's code yields no channels. Only
// red, green and blue are taken from the code; the alpha stays as the picker has it.
bool ColorPickerSystem::showEditorColour() {
    const std::string code = gm.colourBeingColoured(runtime());
    const auto channels = channelsOfCode(code);
    if (!channels) return false;
    showColour(RGBHSL((*channels)[0], (*channels)[1], (*channels)[2], current().A));
    return true;
}

void ColorPickerSystem::applyColour(const RGBHSL& record) {
    refreshAll(record, true);
}

void ColorPickerSystem::showColour(const RGBHSL& record) {
    refreshAll(record, false);
}

// Brings every control to one colour. With handOn the colour also goes out through
// UpdateCurrentColor and is counted; without it only the record and the swatch change, so showing
// the editor's own colour does not send it back.
void ColorPickerSystem::refreshAll(const RGBHSL& passed, bool handOn) {
    const RGBHSL record = passed;  // often the current colour, which is about to be replaced
    if (handOn) {
        UpdateCurrentColor(record);
    } else {
        currentRGBHSL = std::make_shared<RGBHSL>(record);
        if (imageCurrentColor) imageCurrentColor->setColor(ColorConverter::ConvertRGBHSL(record));
    }
    if (sliderRGBHSL) {
        sliderRGBHSL->ChangeSliderTexture(CurrentMode, record);
        sliderRGBHSL->ChangeSliderValue(CurrentMode, record);
    }
    // A notifying move would run the alpha handler, which ends in UpdateCurrentColor and would
    // send the colour even when handOn is false.
    if (sliderAlpha) sliderAlpha->range().setValueWithoutNotify(record.A);
    if (inputAlpha) inputAlpha->setText(std::to_string(record.A));
    if (usesInputFields) {
        for (const auto& field : colorPropertiesList)
            if (field) field->SetValueFromSystem(record);
        SetHexInput(record);
    }
    // Reads the handle's new position, so it has to follow ChangeSliderValue above.
    UpdatePicker(componentSliderValue());
    if (colorPickerTwoD) colorPickerTwoD->MoveCursor(GetSpecificColorLocation(current()));
}

void ColorPickerSystem::UpdateCurrentColor(const RGBHSL& record) {
    // record may be the current colour itself: copy it before the old record goes.
    auto next = std::make_shared<RGBHSL>(record);
    currentRGBHSL = next;
    tb::Color shown = ColorConverter::ConvertRGBHSL(*next);
    if (imageCurrentColor) {
        imageCurrentColor->setColor(shown);
        // The code sent is made from the colour the swatch reports after being set; without a
        // swatch, the converted colour is used directly.
        shown = imageCurrentColor->color();
    }
    // Counts the colours handed on; start() puts the old count back after its own opening colour.
    ++handed_;
    gm.send(runtime(), pickerColourCode(shown));
}

// Hue is generated from degrees, so a slider value of 0.5 becomes 180; the other modes take the
// value as it is. In mode NONE the field keeps its last texture.
void ColorPickerSystem::UpdatePicker(float value) {
    if (!colorPickerTwoD || CurrentMode == ColorViewMode::NONE) return;
    colorPickerTwoD->GenerateTexture(CurrentMode, CurrentMode == ColorViewMode::Hue ? value * 360.0f : value);
}

void ColorPickerSystem::GetCurrentCursorColor() {
    if (!colorPickerTwoD || !colorPickerTwoD->hasField()) {
        tb::Log::info("Colour picker: no field to read the cursor's colour from");
        return;
    }
    RGBHSL picked =
        tb::colorUnderCursor(colorPickerTwoD->texturePixelsArray(), colorPickerTwoD->cursorPosition());
    // The field is opaque; the player's alpha stays what it was.
    picked.A = current().A;
    SetColorFromXYPicker(picked);
}

// The place depends on the mode as well as the colour, so the cursor has to be moved again after a
// change of either.
Vec2 ColorPickerSystem::GetSpecificColorLocation(const RGBHSL& record) const {
    return tb::cursorPositionFor(CurrentMode, record);
}

// Takes a colour whose place in the field is already right: one read under the cursor, or the
// current one with a new alpha. So the field, the cursor and the slider handles stay put, and only
// the texts, the record and the strip are renewed.
void ColorPickerSystem::SetColorFromXYPicker(const RGBHSL& passed) {
    const RGBHSL record = passed;  // often the current colour, which is about to be replaced
    if (usesInputFields) {
        for (const auto& field : colorPropertiesList)
            if (field) field->SetValueFromSystem(record);
        SetHexInput(record);
    }
    UpdateCurrentColor(record);
    if (sliderRGBHSL) sliderRGBHSL->ChangeSliderTexture(CurrentMode, record);
}

float ColorPickerSystem::componentSliderValue() const {
    return sliderRGBHSL && sliderRGBHSL->sliderColorPicker ? sliderRGBHSL->sliderColorPicker->value() : 0.0f;
}

// Moves the slider, field and cursor to the colour just stored, without sending anything. The text
// fields are left to the callers, which rewrite only the ones the player was not typing in.
void ColorPickerSystem::followCurrentColour() {
    const RGBHSL& colour = current();
    if (sliderRGBHSL) {
        sliderRGBHSL->ChangeSliderTexture(CurrentMode, colour);
        sliderRGBHSL->ChangeSliderValue(CurrentMode, colour);
    }
    UpdatePicker(componentSliderValue());
    if (colorPickerTwoD) colorPickerTwoD->MoveCursor(GetSpecificColorLocation(colour));
}

// A missing field or text that is not a whole number is logged and read as 0, so an edit still
// produces a colour.
int ColorPickerSystem::readIntField(ColorPropertyUI* field, std::string_view what) const {
    if (!field || !field->inputField) {
        tb::Log::errorf("Colour picker: the {} field is missing; reading 0", what);
        return 0;
    }
    if (const auto v = pickertext::parseInt(field->inputField->text())) return *v;
    tb::Log::errorf("Colour picker: the {} field holds \"{}\", not a whole number; reading 0", what,
                    field->inputField->text());
    return 0;
}

// Out-of-range numbers are not clamped to the nearest end: 300 reads as 0, not 255.
int ColorPickerSystem::readByteField(ColorPropertyUI* field, std::string_view what) const {
    const int v = readIntField(field, what);
    if (v < 0 || v > 255) {
        tb::Log::errorf("Colour picker: the {} field holds {}, outside 0..255; reading 0", what, v);
        return 0;
    }
    return v;
}

void ColorPickerSystem::SetColorFromRGBInputs() {
    const int r = readByteField(colorProperties.Red.get(), "red");
    const int g = readByteField(colorProperties.Green.get(), "green");
    const int b = readByteField(colorProperties.Blue.get(), "blue");
    // The alpha is widened to int so that all four arguments have the same type.
    const RGBHSL record(r, g, b, int{current().A});
    UpdateCurrentColor(record);
    followCurrentColour();
    for (const auto& field : {colorProperties.Hue, colorProperties.Saturation, colorProperties.Lightness})
        if (field) field->SetValueFromSystem(record);
    SetHexInput(record);
}

void ColorPickerSystem::SetColorFromHSLInputs() {
    const int h = readIntField(colorProperties.Hue.get(), "hue");
    const int s = readIntField(colorProperties.Saturation.get(), "saturation");
    const int l = readIntField(colorProperties.Lightness.get(), "lightness");
    // Saturation and lightness are typed as percentages, so 50 becomes 0.5; the float divisor
    // keeps the fraction that integer division would lose.
    RGBHSL record = ColorConverter::ConvertHSL(static_cast<float>(h), s / 100.0f, l / 100.0f);
    // The conversion is given no alpha, so the current one is carried over before the record is
    // stored.
    record.A = current().A;
    UpdateCurrentColor(record);
    followCurrentColour();
    for (const auto& field : {colorProperties.Red, colorProperties.Green, colorProperties.Blue})
        if (field) field->SetValueFromSystem(record);
    SetHexInput(record);
}

// Does the work of refreshAll with handing on, except that the hexadecimal field is not rewritten,
// which leaves the player's own text as typed.
void ColorPickerSystem::SetColorFromHexInput(const RGBHSL& passed) {
    const RGBHSL record = passed;  // safe even when handed the current colour
    UpdateCurrentColor(record);
    if (sliderRGBHSL) {
        sliderRGBHSL->ChangeSliderTexture(CurrentMode, record);
        sliderRGBHSL->ChangeSliderValue(CurrentMode, record);
    }
    // Set quietly: the alpha handler would otherwise repeat the whole refresh.
    if (sliderAlpha) sliderAlpha->range().setValueWithoutNotify(record.A);
    if (inputAlpha) inputAlpha->setText(std::to_string(record.A));
    // The component fields follow too: left showing the old colour, the next edit of one of
    // them would rebuild the colour from stale neighbours.
    if (usesInputFields)
        for (const auto& field : colorPropertiesList)
            if (field) field->SetValueFromSystem(record);
    UpdatePicker(componentSliderValue());
    if (colorPickerTwoD) colorPickerTwoD->MoveCursor(GetSpecificColorLocation(current()));
}

void ColorPickerSystem::SetAlphaFromInput() {
    if (!currentRGBHSL) {
        tb::Log::info("Colour picker: alpha entered before the picker started; ignored");
        return;
    }
    // A missing or unusable alpha falls back to opaque, unlike the component fields, which fall
    // back to 0.
    int a = 255;
    if (!inputAlpha) {
        tb::Log::error("Colour picker: the alpha field is missing");
    } else if (const auto v = pickertext::parseInt(inputAlpha->text()); v && *v >= 0 && *v <= 255) {
        a = *v;
    } else {
        tb::Log::errorf("Colour picker: the alpha field holds \"{}\", not 0..255; reading 255",
                        inputAlpha->text());
    }
    currentRGBHSL->A = static_cast<std::uint8_t>(a);
    // Moved quietly because the line below already does the refresh; the slider's handler would do
    // it a second time.
    if (sliderAlpha) sliderAlpha->range().setValueWithoutNotify(static_cast<float>(a));
    SetColorFromXYPicker(*currentRGBHSL);
}

void ColorPickerSystem::Alpha_SliderValueChanged(tb::Slider& slider) {
    if (!currentRGBHSL) {
        tb::Log::info("Colour picker: alpha moved before the picker started; ignored");
        return;
    }
    const float v = slider.value();
    // Clamped before the cast, since converting a float outside the byte's range is undefined in
    // C++. A value of 200.7 is stored as 200.
    const float kept = v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v);  // the slider spans 0..255
    currentRGBHSL->A = static_cast<std::uint8_t>(kept);              // fraction dropped
    if (inputAlpha) inputAlpha->setText(pickertext::floatText(v));
    SetColorFromXYPicker(*currentRGBHSL);
}

// Makes the mode buttons act as one group: all are switched off, then the chosen one on, without
// running their change handlers. The colour itself stays the same, so nothing is handed on.
void ColorPickerSystem::SetMode(ColorPropertyUI& field) {
    for (const auto& f : colorPropertiesList)
        if (f && f->radioButton) f->radioButton->setIsOnWithoutNotify(false);
    if (field.radioButton) field.radioButton->setIsOnWithoutNotify(true);
    // Must be set before the calls below, which draw the strip, place the handle, generate the
    // field and place the cursor for this mode.
    CurrentMode = field.colorViewType;
    if (sliderRGBHSL) {
        sliderRGBHSL->ChangeSliderTexture(CurrentMode, current());
        sliderRGBHSL->ChangeSliderValue(CurrentMode, current());
    }
    UpdatePicker(componentSliderValue());
    if (colorPickerTwoD) colorPickerTwoD->MoveCursor(GetSpecificColorLocation(current()));
}

// Two upper-case digits per channel, with alpha last when it is in use: 255, 128, 0 with alpha 255
// gives FF8000FF, or FF8000 without alpha.
void ColorPickerSystem::SetHexInput(const RGBHSL& record) {
    std::string text = usesAlpha
                           ? fmt::format("{:02X}{:02X}{:02X}{:02X}", record.R, record.G, record.B, record.A)
                           : fmt::format("{:02X}{:02X}{:02X}", record.R, record.G, record.B);
    if (hexInput) hexInput->ChangeInput(text);
}

// Generates the field before reading it, so the colour picked belongs to the new slider value.
void ColorPickerSystem::RGBHSL_SliderValueChanged(float value) {
    UpdatePicker(value);
    GetCurrentCursorColor();
}

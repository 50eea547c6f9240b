/*
 * Checks the hexadecimal field when an edit ends and passes a readable colour to the picker. The
 * field and the picker are linked in start, while changes made by code arrive through
 * "ChangeInput". Both paths update fallBackHex, the text that returns when a later edit cannot be
 * read.
 */
#include "colorpicker/HexSanitizer.h"

#include <array>

#include "colorpicker/ColorPickerSystem.h"
#include "colorpicker/PickerText.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

HexSanitizer::HexSanitizer() {
    ops_.add("EndEdit", [this] { EndEdit(); });
    ops_.addString("ChangeInput", [this](std::string t) { ChangeInput(t); });
}

void HexSanitizer::start() {
    // A picker assigned beforehand is kept; the scene is searched only when none is set.
    if (!colorPickerSystem) colorPickerSystem = runtime().findObjectOfType<ColorPickerSystem>(true);
    const bool alpha = colorPickerSystem ? colorPickerSystem->usesAlpha : false;
    if (input) {
        input->setCharacterLimit(alpha ? 8 : 6);
        // The callback holds a Ref instead of a bare pointer and tests it, so an edit that ends
        // after this object is gone does nothing.
        input->onEndEdit.connect([ref = tb::Ref<HexSanitizer>(this)](const std::string&) {
            if (ref) ref->EndEdit();
        });
    }
}

namespace {

// Reads the two characters at the given offset. One of them may be blank, so "F " counts as 15;
// two blanks or a text that ends too early give nothing.
std::optional<int> hexPair(std::string_view text, std::size_t at) {
    if (text.size() < at + 2) return std::nullopt;
    const std::string_view pair = pickertext::trimBlanks(text.substr(at, 2));
    if (pair.empty()) return std::nullopt;
    int v = 0;
    for (char c : pair) {
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        // Each digit shifts the earlier one up by 16: "1F" gives 1 * 16 + 15 = 31.
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

// Pairs sit at fixed offsets, so a leading "#" makes the first pair fail. Characters after the
// last pair needed are ignored: without alpha, "FF800040" reads as (255, 128, 0) with alpha 255.
std::optional<RGBHSL> HexSanitizer::parse(std::string_view text, bool withAlpha) {
    const auto r = hexPair(text, 0), g = hexPair(text, 2), b = hexPair(text, 4);
    if (!r || !g || !b) return std::nullopt;
    int a = 255;
    if (withAlpha) {
        const auto pa = hexPair(text, 6);
        if (!pa) return std::nullopt;
        a = *pa;
    }
    return RGBHSL(*r, *g, *b, a);
}

void HexSanitizer::EndEdit() {
    if (!input) return;
    const bool alpha = colorPickerSystem ? colorPickerSystem->usesAlpha : false;
    const std::string text = input->text();
    const auto record = parse(text, alpha);
    if (!record) {
        tb::Log::infof("HexSanitizer: \"{}\" is not a colour; back to {}", text, fallBackHex);
        input->setText(fallBackHex);
        return;
    }
    // The accepted text is now the one to come back to.
    fallBackHex = text;
    if (colorPickerSystem)
        colorPickerSystem->SetColorFromHexInput(*record);
    else
        tb::Log::error("HexSanitizer: no colour picker to update");
}

// The text is stored without being parsed, so the caller must pass a readable code: a failed edit
// later puts this text back.
void HexSanitizer::ChangeInput(const std::string& text) {
    fallBackHex = text;
    if (input) input->setText(text);
}

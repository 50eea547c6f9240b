#include "colorpicker/ColorPickerPanel.h"

#include <string>

#include "colorpicker/ColorPickerSlider.h"
#include "colorpicker/ColorPickerSystem.h"
#include "colorpicker/ColorPickerTexturizer.h"
#include "colorpicker/ColorPropertyUI.h"
#include "colorpicker/HexSanitizer.h"
#include "colorpicker/ValueSanitizer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

using tb::Color;
using tb::GameObject;
using tb::RectTransform;
using tb::Vec2;

namespace {

const Color kPanelColour{0.13f, 0.13f, 0.18f, 0.94f};
const Color kFrameColour{0.30f, 0.30f, 0.38f, 1.0f};
const Color kFieldColour{0.96f, 0.96f, 0.96f, 1.0f};
const Color kInk{0.08f, 0.08f, 0.10f, 1.0f};
const Color kLabel{0.92f, 0.92f, 0.95f, 1.0f};
const Color kAccent{0.98f, 0.62f, 0.20f, 1.0f};

// Lower-left corner at (x, y) of the parent's lower-left, in units.
RectTransform& placeCorner(GameObject& o, float x, float y, float w, float h) {
    auto& rt = RectTransform::of(o);
    rt.place({0, 0}, {0, 0}, {x, y}, {w, h});
    return rt;
}

tb::UiImage& block(tb::Runtime& rt, GameObject& parent, const std::string& name, float x, float y, float w,
                   float h, Color c, bool hit = false) {
    GameObject& o = rt.createObject(name, &parent);
    placeCorner(o, x, y, w, h);
    auto& img = o.addComponent<tb::UiImage>();
    img.setColor(c);
    img.setRaycastTarget(hit);
    return img;
}

tb::Text& label(tb::Runtime& rt, GameObject& parent, const std::string& name, const std::string& text, float x,
                float y, float w, float h, int size = 18) {
    GameObject& o = rt.createObject(name, &parent);
    placeCorner(o, x, y, w, h);
    auto& t = o.addComponent<tb::Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setColor(kLabel);
    t.setAlignment(tb::TextAnchor::MiddleLeft);
    t.setWrap(false);
    return t;
}

tb::InputField& inputField(tb::Runtime& rt, GameObject& parent, const std::string& name, float x, float y,
                           float w, float h, int limit, int fontSize = 18) {
    tb::UiImage& bg = block(rt, parent, name, x, y, w, h, kFieldColour, true);
    GameObject& o = bg.gameObject();
    auto& field = o.addComponent<tb::InputField>();
    field.setTargetGraphic(&bg);
    field.setCharacterLimit(limit);
    GameObject& textObject = rt.createObject("Text", &o);
    RectTransform::of(textObject).stretch(6, 2, 6, 2);
    auto& text = textObject.addComponent<tb::Text>();
    text.setFontSize(fontSize);
    text.setColor(kInk);
    text.setAlignment(tb::TextAnchor::MiddleLeft);
    text.setWrap(false);
    field.setTextComponent(&text);
    return field;
}

// A square outline of `thickness` inside a size x size box centred on the parent's pivot.
void outline(tb::Runtime& rt, GameObject& parent, float size, float thickness, Color c) {
    const float lo = -size / 2, hi = size / 2 - thickness;
    const struct { const char* name; float x, y, w, h; } bars[] = {
        {"Bottom", lo, lo, size, thickness},
        {"Top", lo, hi, size, thickness},
        {"Left", lo, lo, thickness, size},
        {"Right", hi, lo, thickness, size},
    };
    for (const auto& b : bars) {
        GameObject& o = rt.createObject(b.name, &parent);
        RectTransform::of(o).place({0.5f, 0.5f}, {0, 0}, {b.x, b.y}, {b.w, b.h});
        auto& img = o.addComponent<tb::UiImage>();
        img.setColor(c);
        img.setRaycastTarget(false);
    }
}

tb::Slider& slider(tb::Runtime& rt, GameObject& parent, const std::string& name, float x, float y, float w,
                   float h, bool vertical, tb::UiImage** trackOut) {
    GameObject& o = rt.createObject(name, &parent);
    placeCorner(o, x, y, w, h);
    auto& track = o.addComponent<tb::UiImage>();
    track.setColor({1, 1, 1, 1});
    auto& s = o.addComponent<tb::Slider>();
    s.setTargetGraphic(&track);
    s.setDirection(vertical ? tb::SliderDirection::BottomToTop : tb::SliderDirection::LeftToRight);
    GameObject& area = rt.createObject("HandleArea", &o);
    RectTransform::of(area).stretch();
    GameObject& handle = rt.createObject("Handle", &area);
    RectTransform::of(handle).setSizeDelta(vertical ? Vec2{8, 6} : Vec2{6, 8});
    auto& knob = handle.addComponent<tb::UiImage>();
    knob.setColor(kInk);
    knob.setRaycastTarget(false);
    s.setHandleRect(&RectTransform::of(handle));
    if (trackOut) *trackOut = &track;
    return s;
}

}  // namespace

void buildColourPicker(tb::Runtime& rt, GameObject& parent) {
    tb::Runtime::BuildScope scope(rt);

    GameObject& picker = rt.createObject("picker", &parent);
    RectTransform::of(picker).place({1, 0.5f}, {1, 0.5f}, {-16, 20}, colourpanel::kPanelSize);
    picker.addComponent<tb::UiImage>().setColor(kPanelColour);  // catches touches between controls
    auto& system = picker.addComponent<ColorPickerSystem>();

    // ---- the field, 256 x 256, its pivot 120 units in from its lower-left corner
    block(rt, picker, "FieldFrame", 20, 276, 264, 264, kFrameColour);
    GameObject& field = rt.createObject("ColorField", &picker);
    auto& fieldRect = RectTransform::of(field);
    fieldRect.place({0, 0}, {colourpanel::kFieldPivot, colourpanel::kFieldPivot}, {24 + 120, 280 + 120}, {256, 256});
    auto& fieldImage = field.addComponent<tb::UiImage>();
    auto& texturizer = field.addComponent<ColorPickerTexturizer>();
    texturizer.colorPickerImage = &fieldImage;
    texturizer.rectTransform = &fieldRect;
    texturizer.colorPickerSystem = &system;

    GameObject& cursor = rt.createObject("Cursor", &field);
    // Anchored at the field's lower-left corner, so its anchored position is the texel. It starts
    // at the top-left, white in the first field: opening the picker hands the editor white,
    // the colour an untinted item already has.
    RectTransform::of(cursor).place({0, 0}, {0.5f, 0.5f}, {0, 255}, {16, 16});
    auto& cursorImage = cursor.addComponent<tb::UiImage>();
    cursorImage.setColor({1, 1, 1, 0});  // the rings below draw it
    cursorImage.setRaycastTarget(false);
    outline(rt, cursor, 16, 2, kInk);
    outline(rt, cursor, 12, 2, {1, 1, 1, 1});
    texturizer.colorPickerCursor = &cursorImage;

    // ---- the component slider with its strip
    tb::UiImage* strip = nullptr;
    auto& componentSlider = slider(rt, picker, "ComponentSlider", 296, 280, 32, 256, true, &strip);
    componentSlider.setMinValue(0);
    componentSlider.setMaxValue(1);
    auto& sliderBehaviour = componentSlider.gameObject().addComponent<ColorPickerSlider>();
    sliderBehaviour.sliderColorPicker = &componentSlider;
    sliderBehaviour.sliderImage = strip;
    sliderBehaviour.colorPickerSystem = &system;

    // ---- swatch and hexadecimal field
    block(rt, picker, "SwatchBack", 344, 452, 80, 88, {1, 1, 1, 1});
    block(rt, picker, "SwatchCheck", 344, 452, 40, 44, {0.75f, 0.75f, 0.75f, 1});
    block(rt, picker, "SwatchCheck2", 384, 496, 40, 44, {0.75f, 0.75f, 0.75f, 1});
    auto& swatch = block(rt, picker, "Swatch", 344, 452, 80, 88, {1, 1, 1, 1});
    label(rt, picker, "HexLabel", "#", 334, 412, 14, 32);
    auto& hexField = inputField(rt, picker, "HexInput", 346, 412, 90, 32, 8, 15);
    auto& hex = hexField.gameObject().addComponent<HexSanitizer>();
    hex.input = &hexField;
    hex.colorPickerSystem = &system;

    // ---- alpha
    tb::UiImage* alphaTrack = nullptr;
    auto& alphaSlider = slider(rt, picker, "AlphaSlider", 24, 236, 256, 24, false, &alphaTrack);
    alphaTrack->setColor({0.80f, 0.80f, 0.84f, 1});
    alphaSlider.setMinValue(0);
    alphaSlider.setMaxValue(255);
    alphaSlider.setWholeNumbers(true);
    alphaSlider.setValue(255);
    label(rt, picker, "AlphaLabel", "A", 296, 232, 20, 32);
    auto& alphaField = inputField(rt, picker, "InputAlpha", 318, 232, 64, 32, 3);
    auto& alphaCheck = alphaField.gameObject().addComponent<ValueSanitizer>();
    alphaCheck.input = &alphaField;
    alphaCheck.system = &system;
    alphaCheck.type = ValueSanitizer::Type::Alpha;

    // ---- the six component fields, each with its mode toggle
    struct Row {
        const char* suffix;
        const char* letter;
        tb::ColorViewMode mode;
        ValueSanitizer::Type type;
        int max;
        float x, y;
        tb::Ref<ColorPropertyUI> ColorProperty::*slot;
    };
    const Row rows[] = {
        {"Red", "R", tb::ColorViewMode::Red, ValueSanitizer::Type::RGB, 255, 24, 176, &ColorProperty::Red},
        {"Green", "G", tb::ColorViewMode::Green, ValueSanitizer::Type::RGB, 255, 24, 128, &ColorProperty::Green},
        {"Blue", "B", tb::ColorViewMode::Blue, ValueSanitizer::Type::RGB, 255, 24, 80, &ColorProperty::Blue},
        {"Hue", "H", tb::ColorViewMode::Hue, ValueSanitizer::Type::HSL, 359, 232, 176, &ColorProperty::Hue},
        {"Saturation", "S", tb::ColorViewMode::Saturation, ValueSanitizer::Type::HSL, 100, 232, 128,
         &ColorProperty::Saturation},
        {"Lightness", "L", tb::ColorViewMode::Lightness, ValueSanitizer::Type::HSL, 100, 232, 80,
         &ColorProperty::Lightness},
    };
    for (const Row& r : rows) {
        auto& toggleBack = block(rt, picker, std::string("Mode") + r.suffix, r.x, r.y + 2, 28, 28, kFieldColour, true);
        auto& toggle = toggleBack.gameObject().addComponent<tb::Toggle>();
        toggle.setTargetGraphic(&toggleBack);
        GameObject& mark = rt.createObject("Checkmark", &toggleBack.gameObject());
        RectTransform::of(mark).stretch(6, 6, 6, 6);
        auto& markImage = mark.addComponent<tb::UiImage>();
        markImage.setColor(kAccent);
        markImage.setRaycastTarget(false);
        toggle.setGraphic(&markImage);
        toggle.setIsOnWithoutNotify(r.mode == system.CurrentMode);

        label(rt, picker, std::string("Label") + r.suffix, r.letter, r.x + 36, r.y, 22, 32);
        auto& input = inputField(rt, picker, std::string("Input") + r.suffix, r.x + 60, r.y, 110, 32, 3);
        auto& property = input.gameObject().addComponent<ColorPropertyUI>();
        property.inputField = &input;
        property.radioButton = &toggle;
        property.colorPickerSystem = &system;
        property.colorViewType = r.mode;
        auto& check = input.gameObject().addComponent<ValueSanitizer>();
        check.input = &input;
        check.system = &system;
        check.type = r.type;
        check.minValue = 0;
        check.maxValue = r.max;
        system.colorProperties.*r.slot = &property;
    }

    // ---- closing: the editor's own picker toggle, found when pressed
    auto& closeBack = block(rt, picker, "PickerClose", colourpanel::kPanelSize.x - 44, 20, 28, 28, kFrameColour, true);
    auto& close = closeBack.gameObject().addComponent<tb::Button>();
    close.setTargetGraphic(&closeBack);
    label(rt, closeBack.gameObject(), "Label", "X", 8, 0, 20, 28);
    close.onClick.connect([&rt] {
        tb::GameObject* editor = rt.findWithTag("GameManager");
        if (!editor || !rt.sendMessage(*editor, "showColorPicker"))
            tb::Log::info("Colour picker: no editor to close the picker; hiding it");
        else
            return;
        if (tb::GameObject* panel = rt.findByName("picker")) panel->setActive(false);
    });

    system.hexInput = &hex;
    system.sliderRGBHSL = &sliderBehaviour;
    system.sliderAlpha = &alphaSlider;
    system.inputAlpha = &alphaField;
    system.colorPickerTwoD = &texturizer;
    system.imageCurrentColor = &swatch;

    picker.setActive(false);
}

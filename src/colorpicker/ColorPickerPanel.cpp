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
#include "platform/ui/UiBuilder.h"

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

using tb::ui::UiBuilder;

// Lower-left corner at (x, y) of the parent's lower-left, in units.
GameObject& corner(UiBuilder& b, GameObject& parent, const std::string& name, float x, float y, float w,
                   float h) {
    return b.rect(name, parent, {0, 0}, {0, 0}, {x, y}, {w, h});
}

tb::UiImage& block(UiBuilder& b, GameObject& parent, const std::string& name, float x, float y, float w,
                   float h, Color c, bool hit = false) {
    auto& img = b.plain(corner(b, parent, name, x, y, w, h), c);
    img.setRaycastTarget(hit);
    return img;
}

tb::Text& label(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& text, float x,
                float y, float w, float h, int size = 18) {
    auto& t = b.text(corner(b, parent, name, x, y, w, h), text, size, kLabel, tb::TextAnchor::MiddleLeft);
    t.setWrap(false);
    return t;
}

tb::InputField& inputField(UiBuilder& b, GameObject& parent, const std::string& name, float x, float y,
                           float w, float h, int limit, int fontSize = 18) {
    tb::UiImage& bg = block(b, parent, name, x, y, w, h, kFieldColour, true);
    GameObject& o = bg.gameObject();
    auto& field = o.addComponent<tb::InputField>();
    field.setTargetGraphic(&bg);
    field.setCharacterLimit(limit);
    GameObject& textObject = b.stretched("Text", o);
    RectTransform::of(textObject).stretch(6, 2, 6, 2);
    auto& text = b.text(textObject, "", fontSize, kInk, tb::TextAnchor::MiddleLeft);
    text.setWrap(false);
    field.setTextComponent(&text);
    return field;
}

// A square outline of `thickness` inside a size x size box centred on the parent's pivot.
void outline(UiBuilder& b, GameObject& parent, float size, float thickness, Color c) {
    const float lo = -size / 2, hi = size / 2 - thickness;
    const struct {
        const char* name;
        float x, y, w, h;
    } bars[] = {
        {"Bottom", lo, lo, size, thickness},
        {"Top", lo, hi, size, thickness},
        {"Left", lo, lo, thickness, size},
        {"Right", hi, lo, thickness, size},
    };
    for (const auto& bar : bars) {
        GameObject& o = b.rect(bar.name, parent, {0.5f, 0.5f}, {0, 0}, {bar.x, bar.y}, {bar.w, bar.h});
        b.plain(o, c).setRaycastTarget(false);
    }
}

tb::Slider& slider(UiBuilder& b, GameObject& parent, const std::string& name, float x, float y, float w,
                   float h, bool vertical, tb::UiImage** trackOut) {
    GameObject& o = corner(b, parent, name, x, y, w, h);
    auto& track = b.plain(o, {1, 1, 1, 1});
    auto& s = o.addComponent<tb::Slider>();
    s.setTargetGraphic(&track);
    s.setDirection(vertical ? tb::SliderDirection::BottomToTop : tb::SliderDirection::LeftToRight);
    GameObject& area = b.stretched("HandleArea", o);
    GameObject& handle = b.child("Handle", area);
    RectTransform::of(handle).setSizeDelta(vertical ? Vec2{8, 6} : Vec2{6, 8});
    b.plain(handle, kInk).setRaycastTarget(false);
    s.setHandleRect(&RectTransform::of(handle));
    if (trackOut) *trackOut = &track;
    return s;
}

// What the parts of the panel share while they are built.
struct PanelBuild {
    UiBuilder& b;
    GameObject& picker;
    ColorPickerSystem& system;
};

// The field, 256 x 256, its pivot 120 units in from its lower-left corner, with its cursor.
ColorPickerTexturizer& buildField(PanelBuild& p) {
    UiBuilder& b = p.b;
    block(b, p.picker, "FieldFrame", 20, 276, 264, 264, kFrameColour);
    GameObject& field =
        b.rect("ColorField", p.picker, {0, 0}, {colourpanel::kFieldPivot, colourpanel::kFieldPivot},
               {24 + 120, 280 + 120}, {256, 256});
    auto& fieldRect = RectTransform::of(field);
    auto& fieldImage = field.addComponent<tb::UiImage>();
    auto& texturizer = field.addComponent<ColorPickerTexturizer>();
    texturizer.colorPickerImage = &fieldImage;
    texturizer.rectTransform = &fieldRect;
    texturizer.colorPickerSystem = &p.system;

    // Anchored at the field's lower-left corner, so its anchored position is the texel. It starts
    // at the top-left, white in the first field: opening the picker hands the editor white,
    // the colour an untinted item already has.
    GameObject& cursor = b.rect("Cursor", field, {0, 0}, {0.5f, 0.5f}, {0, 255}, {16, 16});
    auto& cursorImage = b.plain(cursor, {1, 1, 1, 0});  // the rings below draw it
    cursorImage.setRaycastTarget(false);
    outline(b, cursor, 16, 2, kInk);
    outline(b, cursor, 12, 2, {1, 1, 1, 1});
    texturizer.colorPickerCursor = &cursorImage;
    return texturizer;
}

// The component slider with its strip.
ColorPickerSlider& buildComponentSlider(PanelBuild& p) {
    tb::UiImage* strip = nullptr;
    auto& componentSlider = slider(p.b, p.picker, "ComponentSlider", 296, 280, 32, 256, true, &strip);
    componentSlider.setMinValue(0);
    componentSlider.setMaxValue(1);
    auto& sliderBehaviour = componentSlider.gameObject().addComponent<ColorPickerSlider>();
    sliderBehaviour.sliderColorPicker = &componentSlider;
    sliderBehaviour.sliderImage = strip;
    sliderBehaviour.colorPickerSystem = &p.system;
    return sliderBehaviour;
}

// The swatch of the current colour over a checkerboard, and the hexadecimal field.
void buildSwatchAndHex(PanelBuild& p) {
    UiBuilder& b = p.b;
    block(b, p.picker, "SwatchBack", 344, 452, 80, 88, {1, 1, 1, 1});
    block(b, p.picker, "SwatchCheck", 344, 452, 40, 44, {0.75f, 0.75f, 0.75f, 1});
    block(b, p.picker, "SwatchCheck2", 384, 496, 40, 44, {0.75f, 0.75f, 0.75f, 1});
    p.system.imageCurrentColor = &block(b, p.picker, "Swatch", 344, 452, 80, 88, {1, 1, 1, 1});
    label(b, p.picker, "HexLabel", "#", 334, 412, 14, 32);
    auto& hexField = inputField(b, p.picker, "HexInput", 346, 412, 90, 32, 8, 15);
    auto& hex = hexField.gameObject().addComponent<HexSanitizer>();
    hex.input = &hexField;
    hex.colorPickerSystem = &p.system;
    p.system.hexInput = &hex;
}

// The alpha slider and its field.
void buildAlpha(PanelBuild& p) {
    UiBuilder& b = p.b;
    tb::UiImage* alphaTrack = nullptr;
    auto& alphaSlider = slider(b, p.picker, "AlphaSlider", 24, 236, 256, 24, false, &alphaTrack);
    alphaTrack->setColor({0.80f, 0.80f, 0.84f, 1});
    alphaSlider.setMinValue(0);
    alphaSlider.setMaxValue(255);
    alphaSlider.setWholeNumbers(true);
    alphaSlider.setValue(255);
    label(b, p.picker, "AlphaLabel", "A", 296, 232, 20, 32);
    auto& alphaField = inputField(b, p.picker, "InputAlpha", 318, 232, 64, 32, 3);
    auto& alphaCheck = alphaField.gameObject().addComponent<ValueSanitizer>();
    alphaCheck.input = &alphaField;
    alphaCheck.system = &p.system;
    alphaCheck.type = ValueSanitizer::Type::Alpha;
    p.system.sliderAlpha = &alphaSlider;
    p.system.inputAlpha = &alphaField;
}

// One of the six component fields, with its mode toggle.
struct ComponentRow {
    const char* suffix;
    const char* letter;
    tb::ColorViewMode mode;
    ValueSanitizer::Type type;
    int max;
    float x, y;
    tb::Ref<ColorPropertyUI> ColorProperty::*slot;
};

void buildComponentRow(PanelBuild& p, const ComponentRow& r) {
    UiBuilder& b = p.b;
    auto& toggleBack =
        block(b, p.picker, std::string("Mode") + r.suffix, r.x, r.y + 2, 28, 28, kFieldColour, true);
    auto& toggle = toggleBack.gameObject().addComponent<tb::Toggle>();
    toggle.setTargetGraphic(&toggleBack);
    GameObject& mark = b.stretched("Checkmark", toggleBack.gameObject());
    RectTransform::of(mark).stretch(6, 6, 6, 6);
    auto& markImage = b.plain(mark, kAccent);
    markImage.setRaycastTarget(false);
    toggle.setGraphic(&markImage);
    toggle.setIsOnWithoutNotify(r.mode == p.system.CurrentMode);

    label(b, p.picker, std::string("Label") + r.suffix, r.letter, r.x + 36, r.y, 22, 32);
    auto& input = inputField(b, p.picker, std::string("Input") + r.suffix, r.x + 60, r.y, 110, 32, 3);
    auto& property = input.gameObject().addComponent<ColorPropertyUI>();
    property.inputField = &input;
    property.radioButton = &toggle;
    property.colorPickerSystem = &p.system;
    property.colorViewType = r.mode;
    auto& check = input.gameObject().addComponent<ValueSanitizer>();
    check.input = &input;
    check.system = &p.system;
    check.type = r.type;
    check.minValue = 0;
    check.maxValue = r.max;
    p.system.colorProperties.*r.slot = &property;
}

void buildComponentRows(PanelBuild& p) {
    const ComponentRow rows[] = {
        {"Red", "R", tb::ColorViewMode::Red, ValueSanitizer::Type::RGB, 255, 24, 176, &ColorProperty::Red},
        {"Green", "G", tb::ColorViewMode::Green, ValueSanitizer::Type::RGB, 255, 24, 128,
         &ColorProperty::Green},
        {"Blue", "B", tb::ColorViewMode::Blue, ValueSanitizer::Type::RGB, 255, 24, 80, &ColorProperty::Blue},
        {"Hue", "H", tb::ColorViewMode::Hue, ValueSanitizer::Type::HSL, 359, 232, 176, &ColorProperty::Hue},
        {"Saturation", "S", tb::ColorViewMode::Saturation, ValueSanitizer::Type::HSL, 100, 232, 128,
         &ColorProperty::Saturation},
        {"Lightness", "L", tb::ColorViewMode::Lightness, ValueSanitizer::Type::HSL, 100, 232, 80,
         &ColorProperty::Lightness},
    };
    for (const ComponentRow& r : rows) buildComponentRow(p, r);
}

// Closing: the editor's own picker toggle, found when pressed.
void buildCloseButton(tb::Runtime& rt, PanelBuild& p) {
    auto& closeBack =
        block(p.b, p.picker, "PickerClose", colourpanel::kPanelSize.x - 44, 20, 28, 28, kFrameColour, true);
    auto& close = closeBack.gameObject().addComponent<tb::Button>();
    close.setTargetGraphic(&closeBack);
    label(p.b, closeBack.gameObject(), "Label", "X", 8, 0, 20, 28);
    close.onClick.connect([&rt] {
        tb::GameObject* editor = rt.findWithTag("GameManager");
        if (!editor || !rt.sendMessage(*editor, "showColorPicker"))
            tb::Log::info("Colour picker: no editor to close the picker; hiding it");
        else
            return;
        if (tb::GameObject* panel = rt.findByName("picker")) panel->setActive(false);
    });
}

}  // namespace

void buildColourPicker(tb::Runtime& rt, GameObject& parent) {
    tb::Runtime::BuildScope scope(rt);
    UiBuilder b(rt);

    GameObject& picker = b.rect("picker", parent, {1, 0.5f}, {1, 0.5f}, {-16, 20}, colourpanel::kPanelSize);
    b.plain(picker, kPanelColour);  // catches touches between controls
    PanelBuild p{b, picker, picker.addComponent<ColorPickerSystem>()};
    p.system.colorPickerTwoD = &buildField(p);
    p.system.sliderRGBHSL = &buildComponentSlider(p);
    buildSwatchAndHex(p);
    buildAlpha(p);
    buildComponentRows(p);
    buildCloseButton(rt, p);
    picker.setActive(false);
}

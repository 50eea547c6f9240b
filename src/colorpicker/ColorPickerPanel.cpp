/*
 * Builds the colour picker panel as a tree of interface objects and connects its parts.
 * buildColourPicker creates the root with its ColorPickerSystem and ColourTools, then passes both
 * in a PanelBuild to one builder per region, and each builder stores the widgets it makes in those
 * two or in the behaviours it adds. Siblings draw in the order they are added, so frames and backs
 * come before what they surround. The panel is left hidden, and PickerPlacement works out its
 * position when it is enabled.
 */
#include "colorpicker/ColorPickerPanel.h"

#include <algorithm>
#include <string>

#include "colorpicker/ColorPickerSlider.h"
#include "colorpicker/ColorPickerSystem.h"
#include "colorpicker/ColorPickerTexturizer.h"
#include "colorpicker/ColorPropertyUI.h"
#include "colorpicker/ColourTools.h"
#include "colorpicker/HexSanitizer.h"
#include "colorpicker/ValueSanitizer.h"
#include "kit/UiKit.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiBuilder.h"

using tb::Color;
using tb::GameObject;
using tb::RectTransform;
using tb::Vec2;
using namespace kit::palette;
namespace art = kit::ui;

namespace {

using tb::ui::UiBuilder;

const Color kTeal{0.31f, 0.76f, 0.82f, 1};
const Color kCheck{0.80f, 0.78f, 0.84f, 1};  // the darker squares behind a see-through swatch

// Panel layout, units from the panel's lower-left corner.
constexpr float kInset = 26;
// The three columns are 14 units apart: the field spans 26 to 282, the strip 296 to 324 and the
// column of buttons 338 to 414. Moving one means moving its neighbours.
constexpr float kFieldX = kInset, kFieldY = 302;
constexpr float kStripX = 296, kStripW = 28;
constexpr float kColumnX = 338, kColumnW = 76;
// Ten cells fit in a row: the last starts at 92 + 9 * 32 = 380 and ends at 408, level with the
// right edge of the component fields above.
constexpr float kCell = 28, kCellStep = 32, kCellsX = 92;

// Lower-left corner at (x, y) of the parent's lower-left, in units.
GameObject& corner(UiBuilder& b, GameObject& parent, const std::string& name, float x, float y, float w,
                   float h) {
    // Anchor and pivot are both the lower-left corner, which is what makes the position plain x
    // and y from that corner.
    return b.rect(name, parent, {0, 0}, {0, 0}, {x, y}, {w, h});
}

// Blocks ignore touches unless `hit` is set, so decoration never takes a press from the control
// under it.
tb::UiImage& block(UiBuilder& b, GameObject& parent, const std::string& name, float x, float y, float w,
                   float h, Color c, bool hit = false) {
    auto& img = b.plain(corner(b, parent, name, x, y, w, h), c);
    img.setRaycastTarget(hit);
    return img;
}

// A rounded tile of the interface's tab art in a colour (a plain block without the art).
tb::UiImage& tile(UiBuilder& b, GameObject& o, Color c, bool hit) {
    auto& img = b.tinted(o, art::kTab, c);
    img.setRaycastTarget(hit);
    return img;
}

// A frame `width` wide round a box, drawn behind it: added before the box.
void frame(UiBuilder& b, GameObject& parent, const std::string& name, float x, float y, float w, float h,
           float width, Color c) {
    // Grows the box by `width` on every side: a 256 unit box at 26 with width 3 becomes a 262 unit
    // block at 23, of which only the rim stays visible.
    block(b, parent, name, x - width, y - width, w + 2 * width, h + 2 * width, c);
}

tb::Text& label(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& text, float x,
                float y, float w, float h, int size = 18, tb::TextAnchor align = tb::TextAnchor::MiddleLeft) {
    auto& t = b.text(corner(b, parent, name, x, y, w, h), text, size, kInk, align);
    t.setWrap(false);
    return t;
}

tb::InputField& inputField(UiBuilder& b, GameObject& parent, const std::string& name, float x, float y,
                           float w, float h, int limit, int fontSize = 18) {
    // The frame is a sibling added before the background, so the background covers all but its 2
    // unit rim.
    frame(b, parent, name + "Frame", x, y, w, h, 2, kSlot);
    // The background is the part that takes touches, so it is created with `hit` on and doubles as
    // the field's target graphic.
    tb::UiImage& bg = block(b, parent, name, x, y, w, h, kWhite, true);
    GameObject& o = bg.gameObject();
    auto& field = o.addComponent<tb::InputField>();
    field.setTargetGraphic(&bg);
    field.setCharacterLimit(limit);
    GameObject& textObject = b.stretched("Text", o);
    RectTransform::of(textObject).stretch(7, 2, 5, 2);
    auto& text = b.text(textObject, "", fontSize, kInk, tb::TextAnchor::MiddleLeft);
    text.setWrap(false);
    field.setTextComponent(&text);
    return field;
}

// A rounded button with a caption, calling `op` of `target`.
GameObject& textButton(UiBuilder& b, GameObject& parent, const std::string& name, const std::string& caption,
                       float x, float y, float w, float h, tb::Behaviour& target, std::string_view op,
                       int size = 17) {
    GameObject& o = corner(b, parent, name, x, y, w, h);
    auto& back = tile(b, o, kTeal, true);
    b.button(o, &target, op).setTargetGraphic(&back);
    GameObject& l = b.stretched("Label", o);
    auto& t = b.text(l, caption, size, kWhite);
    t.setWrap(true);
    return o;
}

// A square outline of `thickness` inside a size x size box centred on the parent's pivot.
void outline(UiBuilder& b, GameObject& parent, float size, float thickness, Color c) {
    // The bars are placed by their lower-left corners, so the far edge has to allow for the
    // thickness. With size 18 and thickness 3, lo is -9 and hi is 6, and the top bar fills 6 to 9.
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

// The track image is handed back through `trackOut` for callers that recolour it or draw a strip
// on it; pass null when it is not needed.
tb::Slider& slider(UiBuilder& b, GameObject& parent, const std::string& name, float x, float y, float w,
                   float h, bool vertical, tb::UiImage** trackOut) {
    frame(b, parent, name + "Frame", x, y, w, h, 3, kInk);
    GameObject& o = corner(b, parent, name, x, y, w, h);
    auto& track = b.plain(o, {1, 1, 1, 1});
    auto& s = o.addComponent<tb::Slider>();
    s.setTargetGraphic(&track);
    s.setDirection(vertical ? tb::SliderDirection::BottomToTop : tb::SliderDirection::LeftToRight);
    GameObject& area = b.stretched("HandleArea", o);
    GameObject& handle = b.child("Handle", area);
    // A white bar with an ink rim, wider than the strip so it reads on any colour.
    RectTransform::of(handle).setSizeDelta(vertical ? Vec2{12, 8} : Vec2{8, 12});
    // Neither part of the handle takes touches, so a press on it goes through to the slider's
    // track.
    b.plain(handle, kInk).setRaycastTarget(false);
    GameObject& inner = b.stretched("Inner", handle);
    RectTransform::of(inner).stretch(2, 2, 2, 2);
    b.plain(inner, kWhite).setRaycastTarget(false);
    s.setHandleRect(&RectTransform::of(handle));
    if (trackOut) *trackOut = &track;
    return s;
}

// The mode buttons: the letter is white on the selected one, ink on the others.
class ModeLook : public tb::Behaviour {
  public:
    tb::Ref<tb::Toggle> toggle;
    tb::Ref<tb::Text> letter;
    void update() override {
        if (!toggle || !letter) return;
        // Read every frame instead of on a toggle event, so a change made without notification is
        // picked up too. The colour is written only when it differs.
        const Color want = toggle->isOn() ? kWhite : kInk;
        if (letter->color() != want) letter->setColor(want);
    }
    std::string_view typeName() const override { return "ModeLook"; }
};

// Puts the panel beside what must stay in view, within the screen and above the bottom bar,
// each time it opens and when the screen changes size.
class PickerPlacement : public tb::Behaviour {
  public:
    // Each callback in the layout may be unset, and place() then does without that constraint. The
    // rectangles they return are compared directly with screen rectangles, so they must be in
    // screen pixels with y growing downwards.
    PickerLayout layout;

    void onEnable() override { place(); }
    void update() override {
        // Only the size of the parent is compared. A subject that moves while the panel is open
        // does not make the panel jump.
        const tb::Rect parent = parentBox();
        if (parent.width != placedFor_.x || parent.height != placedFor_.y) place();
    }
    std::string_view typeName() const override { return "PickerPlacement"; }

  private:
    tb::Rect parentBox() const {
        RectTransform* parent = RectTransform::of(gameObject()).parentRectTransform();
        return parent ? parent->screenRect() : tb::Rect{};
    }
    void place() {
        RectTransform& rect = RectTransform::of(gameObject());
        RectTransform* parent = rect.parentRectTransform();
        if (!parent) return;
        const tb::Rect box = parent->screenRect();
        const float units = parent->rect().width;
        // Recorded before the early return below, so an empty parent is not tried again each frame
        // but only once its size changes.
        placedFor_ = {box.width, box.height};
        if (box.width <= 0 || units <= 0) return;
        // The layout is worked out in pixels and turned back into units at the end. A parent 1280
        // pixels and 1600 units wide gives 0.8, so the 16 unit margin is 12.8 pixels.
        const float scale = box.width / units;  // pixels per unit
        const float w = colourpanel::kPanelSize.x * scale, h = colourpanel::kPanelSize.y * scale;
        const float margin = 16 * scale, gap = 12 * scale;
        const float right = box.x + box.width - margin, left = box.x + margin;

        // Vertically: centred in the height above the bottom bar.
        float top = box.y + margin, bottom = box.y + box.height - margin;
        if (layout.keepBelow)
            if (auto bar = layout.keepBelow(); bar && bar->height > 0)
                bottom = std::min(bottom, bar->y - gap);
        // With the top at 16, the bottom limit at 588 and a panel 500 pixels high, y is 16 + 72 /
        // 2 = 52. A panel too high for the space starts at the top margin instead.
        float y = top + std::max(0.0f, (bottom - top - h) / 2);
        // A panel that still reaches past the limit gives up the top margin, but never leaves the
        // parent's top edge. With the same limits a height of 580 moves y from 16 to 8, while a
        // height of 600 stops at 0 and runs past the bottom limit.
        if (y + h > bottom) y = std::max(box.y, bottom - h);

        // Across: beside the character where there is room, the right side first; otherwise
        // wherever the panel covers least of what must stay in view.
        std::vector<tb::Rect> keep = layout.keepClear ? layout.keepClear() : std::vector<tb::Rect>{};
        // Candidate left edges in order of preference; the search below keeps the earliest one
        // among equals.
        std::vector<float> xs;
        if (auto found = layout.keepInView ? layout.keepInView() : std::nullopt; found && found->width > 0) {
            const tb::Rect subject = *found;
            // The subject joins the areas to keep clear, so the fallback positions are charged for
            // covering it as well.
            keep.push_back(subject);
            // Room is measured after the gap. With the right limit at 1264 and a subject ending at
            // 700, a gap of 12 leaves 552 pixels; a panel 440 wide is centred in them, at 712 + 56
            // = 768.
            const float roomRight = right - (subject.x + subject.width) - gap;
            const float roomLeft = subject.x - gap - left;
            if (roomRight >= w) xs.push_back(subject.x + subject.width + gap + (roomRight - w) / 2);
            if (roomLeft >= w) xs.push_back(left + (roomLeft - w) / 2);
        }
        // The two screen edges are always added, so there is a position even without a subject or
        // room beside it, and xs.front() below is valid.
        xs.push_back(right - w);
        xs.push_back(left);
        // The centred height comes first, then as low as the limit allows, then the top margin, so
        // the panel leaves the centre only if that covers less.
        const float ys[] = {y, std::max(top, bottom - h), top};
        // Total area in square pixels that a panel at this position would hide. Where two kept
        // rectangles overlap, the shared part counts twice.
        const auto covered = [&](float px, float py) {
            float area = 0;
            for (const tb::Rect& k : keep) {
                const float ox = std::min(px + w, k.x + k.width) - std::max(px, k.x);
                const float oy = std::min(py + h, k.y + k.height) - std::max(py, k.y);
                if (ox > 0 && oy > 0) area += ox * oy;
            }
            return area;
        };
        // A negative best means nothing has been tried yet. The strict comparison afterwards lets
        // a later position win only by covering less, so the first one that covers nothing is
        // final.
        float x = xs.front(), best = -1;
        for (float cx : xs)
            for (float cy : ys)
                if (const float c = covered(cx, cy); best < 0 || c < best) {
                    best = c, x = cx, y = cy;
                }
        // Turns pixels measured down from the top into units measured up from the parent's
        // lower-left corner. In a parent 720 pixels high at scale 1, y = 52 with a height of 500
        // becomes 168. This also replaces the anchors and pivot the panel was created with.
        rect.place({0, 0}, {0, 0}, {(x - box.x) / scale, (box.y + box.height - y - h) / scale},
                   colourpanel::kPanelSize);
    }
    // No real parent has a negative size, so the first comparison in update() cannot match by
    // accident.
    Vec2 placedFor_{-1, -1};
};

// What the parts of the panel share while they are built.
struct PanelBuild {
    // Only references, valid while buildColourPicker runs. Handlers that outlive the build must
    // capture a tb::Ref of their own and not this struct.
    UiBuilder& b;
    GameObject& picker;
    ColorPickerSystem& system;
    ColourTools& tools;
};

// The field, 256 x 256, its pivot 120 units in from its lower-left corner, with its cursor.
ColorPickerTexturizer& buildField(PanelBuild& p) {
    UiBuilder& b = p.b;
    frame(b, p.picker, "FieldFrame", kFieldX, kFieldY, 256, 256, 3, kInk);
    // The object is positioned by its pivot, so the 120 added here has to equal the pivot fraction
    // times 256. Otherwise the field slides out of its frame and away from the strip.
    GameObject& field =
        b.rect("ColorField", p.picker, {0, 0}, {colourpanel::kFieldPivot, colourpanel::kFieldPivot},
               {kFieldX + 120, kFieldY + 120}, {256, 256});
    auto& fieldRect = RectTransform::of(field);
    auto& fieldImage = field.addComponent<tb::UiImage>();
    auto& texturizer = field.addComponent<ColorPickerTexturizer>();
    texturizer.colorPickerImage = &fieldImage;
    texturizer.rectTransform = &fieldRect;
    texturizer.colorPickerSystem = &p.system;

    // Anchored at the field's lower-left corner, so its anchored position is the texel. It starts
    // at the top-left, white in the first field.
    GameObject& cursor = b.rect("Cursor", field, {0, 0}, {0.5f, 0.5f}, {0, 255}, {18, 18});
    auto& cursorImage = b.plain(cursor, {1, 1, 1, 0});  // the rings below draw it
    // A press on the cursor has to reach the field underneath, or a drag could not start from the
    // current colour.
    cursorImage.setRaycastTarget(false);
    // The two rings meet exactly: the ink one covers 9 to 6 units from the centre and the white
    // one 6 to 4. One of them therefore shows on light colours and the other on dark ones.
    outline(b, cursor, 18, 3, kInk);
    outline(b, cursor, 12, 2, {1, 1, 1, 1});
    texturizer.colorPickerCursor = &cursorImage;
    return texturizer;
}

// The component slider with its strip.
ColorPickerSlider& buildComponentSlider(PanelBuild& p) {
    // Filled in by slider() through its last argument, so it may be used only after that call.
    tb::UiImage* strip = nullptr;
    auto& componentSlider =
        slider(p.b, p.picker, "ComponentSlider", kStripX, kFieldY, kStripW, 256, true, &strip);
    componentSlider.setMinValue(0);
    componentSlider.setMaxValue(1);
    auto& sliderBehaviour = componentSlider.gameObject().addComponent<ColorPickerSlider>();
    sliderBehaviour.sliderColorPicker = &componentSlider;
    sliderBehaviour.sliderImage = strip;
    sliderBehaviour.colorPickerSystem = &p.system;
    return sliderBehaviour;
}

// The column beside the strip: the swatch of the current colour (over a checkerboard, for its
// alpha) with "+" to save it, then the eyedropper, copy and paste.
void buildColumn(PanelBuild& p) {
    UiBuilder& b = p.b;
    // The swatch ends at 482 + 76 = 558, level with the top of the field at 302 + 256.
    const float x = kColumnX, y = 482, s = kColumnW;
    frame(b, p.picker, "SwatchFrame", x, y, s, s, 3, kInk);
    block(b, p.picker, "SwatchBack", x, y, s, s, kWhite);
    // Two dark quarters on the white back make the checkerboard. The swatch goes on last, over all
    // of them, so its alpha decides how much shows through.
    block(b, p.picker, "SwatchCheck", x, y, s / 2, s / 2, kCheck);
    block(b, p.picker, "SwatchCheck2", x + s / 2, y + s / 2, s / 2, s / 2, kCheck);
    p.system.imageCurrentColor = &block(b, p.picker, "Swatch", x, y, s, s, {1, 1, 1, 1});
    GameObject& add = b.iconButton("AddSwatch", p.picker, {0, 0}, {x + s - 2, y + 4}, 34, art::kPlus,
                                   &p.tools, "AddSwatch");
    p.tools.addSwatchButton = &add;

    GameObject& dropper =
        textButton(b, p.picker, "Eyedropper", "Pick\ncolour", x, 424, s, 46, p.tools, "Eyedropper", 15);
    // While it waits for its tap the button is lit.
    GameObject& mark = b.stretched("Armed", dropper);
    tile(b, mark, kAccent, false);
    // First among the button's children, so the lit tile is drawn over the button's own tile but
    // under the caption.
    mark.setSiblingIndex(0);
    mark.setActive(false);
    p.tools.eyedropperMark = &mark;
    textButton(b, p.picker, "CopyColour", "Copy", x, 372, s, 42, p.tools, "CopyColour");
    textButton(b, p.picker, "PasteColour", "Paste", x, 322, s, 42, p.tools, "PasteColour");
}

// The alpha slider and its field.
void buildAlpha(PanelBuild& p) {
    UiBuilder& b = p.b;
    tb::UiImage* alphaTrack = nullptr;
    auto& alphaSlider = slider(b, p.picker, "AlphaSlider", kFieldX, 264, 256, 24, false, &alphaTrack);
    alphaTrack->setColor(kSlot);
    alphaSlider.setMinValue(0);
    alphaSlider.setMaxValue(255);
    // Whole steps make the slider's value the alpha byte itself. The range is set before the value
    // so that 255 already lies inside it.
    alphaSlider.setWholeNumbers(true);
    alphaSlider.setValue(255);
    label(b, p.picker, "AlphaLabel", "A", kStripX, 260, 28, 32, 18, tb::TextAnchor::MiddleCenter);
    // Three characters are enough for the largest alpha, 255.
    auto& alphaField = inputField(b, p.picker, "InputAlpha", kColumnX, 260, kColumnW, 32, 3);
    auto& alphaCheck = alphaField.gameObject().addComponent<ValueSanitizer>();
    alphaCheck.input = &alphaField;
    alphaCheck.system = &p.system;
    alphaCheck.type = ValueSanitizer::Type::Alpha;
    p.system.sliderAlpha = &alphaSlider;
    p.system.inputAlpha = &alphaField;
}

// One of the six component fields, with the button that makes it the view mode.
struct ComponentRow {
    // Appended to "Mode" and "Input" to name the row's two objects.
    const char* suffix;
    const char* letter;
    tb::ColorViewMode mode;
    ValueSanitizer::Type type;
    int max;
    // Lower-left corner of the mode button; the input field starts 42 units to its right.
    float x, y;
    // Pointer to the member of ColorProperty that receives this row's component, which lets one
    // builder serve all six rows.
    tb::Ref<ColorPropertyUI> ColorProperty::*slot;
};

void buildComponentRow(PanelBuild& p, const ComponentRow& r) {
    UiBuilder& b = p.b;
    GameObject& modeObject = corner(b, p.picker, std::string("Mode") + r.suffix, r.x, r.y, 36, 32);
    auto& toggleBack = tile(b, modeObject, kWhite, true);
    auto& toggle = modeObject.addComponent<tb::Toggle>();
    toggle.setTargetGraphic(&toggleBack);
    GameObject& mark = b.stretched("Checkmark", modeObject);
    auto& markImage = tile(b, mark, kAccent, false);
    toggle.setGraphic(&markImage);
    // Only the row of the current mode starts switched on, and it is set without notification
    // because the panel is still half built and nothing should react to a mode change yet.
    toggle.setIsOnWithoutNotify(r.mode == p.system.CurrentMode);
    GameObject& letterObject = b.stretched("Letter", modeObject);
    RectTransform::of(letterObject).stretch(0, 2, 0, 0);
    auto& letter = b.text(letterObject, r.letter, 19, kInk);
    auto& look = modeObject.addComponent<ModeLook>();
    look.toggle = &toggle;
    look.letter = &letter;

    auto& input = inputField(b, p.picker, std::string("Input") + r.suffix, r.x + 42, r.y, 80, 32, 3);
    // The input object carries two behaviours: ColorPropertyUI ties the field and toggle to the
    // view mode, and ValueSanitizer holds the limits for what is typed.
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
    // Hands the finished row to the system through the member pointer; for the "Red" row this sets
    // colorProperties.Red.
    p.system.colorProperties.*r.slot = &property;
}

void buildComponentRows(PanelBuild& p) {
    using M = tb::ColorViewMode;
    using T = ValueSanitizer::Type;
    // Rows sit 130 units apart and are 42 + 80 = 122 wide, which leaves 8 between them. Hue stops
    // at 359 because ConvertHSL takes 360 as 0.
    const ComponentRow rows[] = {
        {"Red", "R", M::Red, T::RGB, 255, kInset, 218, &ColorProperty::Red},
        {"Green", "G", M::Green, T::RGB, 255, kInset + 130, 218, &ColorProperty::Green},
        {"Blue", "B", M::Blue, T::RGB, 255, kInset + 260, 218, &ColorProperty::Blue},
        {"Hue", "H", M::Hue, T::HSL, 359, kInset, 178, &ColorProperty::Hue},
        {"Saturation", "S", M::Saturation, T::HSL, 100, kInset + 130, 178, &ColorProperty::Saturation},
        {"Lightness", "L", M::Lightness, T::HSL, 100, kInset + 260, 178, &ColorProperty::Lightness},
    };
    for (const ComponentRow& r : rows) buildComponentRow(p, r);
}

void buildHex(PanelBuild& p) {
    UiBuilder& b = p.b;
    // The # is a label outside the field, so it takes none of the eight characters the field
    // accepts.
    label(b, p.picker, "HexLabel", "#", kInset, 138, 16, 32, 20);
    auto& hexField = inputField(b, p.picker, "HexInput", kInset + 18, 138, 130, 32, 8);
    auto& hex = hexField.gameObject().addComponent<HexSanitizer>();
    hex.input = &hexField;
    hex.colorPickerSystem = &p.system;
    p.system.hexInput = &hex;
}

// A row of colour cells under `holder`, named prefix0, prefix1, ...
std::vector<tb::Ref<tb::UiImage>> cells(UiBuilder& b, GameObject& holder, const std::string& prefix,
                                        int count, int perRow, float y0, ColourTools& tools, bool removable) {
    // The result is in index order, and the same index goes to the handlers, so entry i of the
    // list and the colour that cell i applies must stay in step.
    std::vector<tb::Ref<tb::UiImage>> out;
    for (int i = 0; i < count; ++i) {
        // Cells fill from the left and then downwards. With ten per row and y0 = 58, cell 13 is
        // column 3 of the second row, at x = 92 + 96 = 188 and y = 26.
        const float x = kCellsX + static_cast<float>(i % perRow) * kCellStep;
        const float y = y0 - static_cast<float>(i / perRow) * kCellStep;
        // The empty place shows where a colour will go.
        tile(b, corner(b, holder, prefix + "Place" + std::to_string(i), x, y, kCell, kCell), kSlot, false);
        GameObject& cell = corner(b, holder, prefix + std::to_string(i), x, y, kCell, kCell);
        auto& image = tile(b, cell, kWhite, true);
        auto& button = cell.addComponent<tb::Button>();
        button.setTargetGraphic(&image);
        const auto index = static_cast<std::size_t>(i);
        // The handlers hold a Ref and test it on each press, so a press after the tools are gone
        // does nothing.
        tb::Ref<ColourTools> ref(&tools);
        if (removable) {
            auto& hold = cell.addComponent<LongPress>();
            tb::Ref<LongPress> holdRef(&hold);
            hold.onLongPress.connect([ref, index] {
                if (ref) ref->removeSwatch(index);
            });
            // Letting go after a long press can also count as a click. Without this test, holding
            // a swatch to remove it would also apply whatever colour is then at that index.
            button.onClick.connect([ref, holdRef, index] {
                if (ref && !(holdRef && holdRef->clickWasLongPress())) ref->applySwatch(index);
            });
        } else {
            button.onClick.connect([ref, index] {
                if (ref) ref->applyRecent(index);
            });
        }
        // Cells start hidden, so the empty place behind each one shows until the cell is switched
        // on.
        cell.setActive(false);
        out.push_back(&image);
    }
    return out;
}

// The last colours used, and the saved swatches below them.
void buildMemory(PanelBuild& p) {
    UiBuilder& b = p.b;
    const float w = colourpanel::kPanelSize.x;
    // Both groups start at the panel's own corner, so the positions of their children read as
    // panel coordinates.
    GameObject& recent = corner(b, p.picker, "RecentColours", 0, 0, w, 130);
    label(b, recent, "Label", "Recent", kInset, 96, 64, kCell, 15);
    p.tools.recentCells =
        cells(b, recent, "Recent", static_cast<int>(colourmemory::kRecentCount), 10, 96, p.tools, false);
    GameObject& saved = corner(b, p.picker, "SavedSwatches", 0, 0, w, 90);
    label(b, saved, "Label", "Saved", kInset, 58, 64, kCell, 15);
    label(b, saved, "Hint", "hold one\nto remove", kInset, 24, 64, 30, 11);
    p.tools.swatchCells =
        cells(b, saved, "Swatch", static_cast<int>(colourmemory::kSwatchCount), 10, 58, p.tools, true);
}

// Messages, over the lower part of the field; touches go through to it.
void buildNotice(PanelBuild& p) {
    UiBuilder& b = p.b;
    GameObject& notice = corner(b, p.picker, "PickerNotice", kFieldX + 4, kFieldY + 4, 248, 64);
    b.image(notice, art::kNotice, kPaper, tb::ui::Fit::Fill).setRaycastTarget(false);
    GameObject& textObject = b.stretched("Text", notice);
    RectTransform::of(textObject).stretch(14, 8, 14, 10);
    auto& text = b.text(textObject, "", 15, kInk);
    text.setWrap(true);
    notice.setActive(false);
    p.tools.notice = &notice;
    p.tools.noticeText = &text;
}

// Closing: the editor's own picker toggle, found when pressed.
void buildCloseButton(tb::Runtime& rt, PanelBuild& p) {
    GameObject& closeObject =
        p.b.iconButton("PickerClose", p.picker, {1, 1}, {-20, -20}, 44, art::kPickerClose, nullptr, "");
    // The button was created without a target or operation, so this handler is its only action. It
    // captures the runtime by reference, which must therefore outlive the panel.
    closeObject.getComponent<tb::Button>()->onClick.connect([&rt] {
        tb::GameObject* editor = rt.findWithTag("GameManager");
        // When the editor takes the message the handler returns at once, leaving the closing to
        // the editor. With no editor, or none that answers, it logs the fact and hides the panel
        // itself.
        if (!editor || !rt.sendMessage(*editor, "showColorPicker"))
            tb::Log::info("Colour picker: no editor to close the picker; hiding it");
        else
            return;
        // Looked up by the name that buildColourPicker gives the root, so the two strings must
        // stay the same.
        if (tb::GameObject* panel = rt.findByName("picker")) panel->setActive(false);
    });
}

// The eyedropper's tap lands here: over everything under the panel while it waits.
void buildCatcher(UiBuilder& b, GameObject& parent, ColourTools& tools) {
    GameObject& catcher = b.stretched("EyedropperCatcher", parent);
    // Fully transparent, yet it has to stay a touch target: the button on it is what receives the
    // tap.
    auto& image = b.plain(catcher, {1, 1, 1, 0});
    auto& button = catcher.addComponent<tb::Button>();
    button.setTargetGraphic(&image);
    tb::Runtime& rt = b.runtime();
    // The click carries no position, so the handler asks the event system where the pointer is at
    // that moment.
    button.onClick.connect([&rt, ref = tb::Ref<ColourTools>(&tools)] {
        if (ref) ref->sampleAt(tb::EventSystem::of(rt).pointer().position);
    });
    catcher.setActive(false);
    tools.catcher = &catcher;
}

}  // namespace

void buildColourPicker(tb::Runtime& rt, GameObject& parent, PickerLayout layout) {
    tb::Runtime::BuildScope scope(rt);
    UiBuilder b = kit::uiBuilder(rt);

    // This position is provisional; PickerPlacement moves the panel as soon as it is enabled under
    // a parent with a size.
    GameObject& picker = b.rect("picker", parent, {1, 0.5f}, {1, 0.5f}, {-16, 20}, colourpanel::kPanelSize);
    b.image(picker, art::kPickerPanel, kPaper, tb::ui::Fit::Fill);  // catches touches between controls
    auto& system = picker.addComponent<ColorPickerSystem>();
    auto& tools = picker.addComponent<ColourTools>();
    tools.system = &system;
    picker.addComponent<PickerPlacement>().layout = std::move(layout);
    // The system and the tools must exist before this point, since every builder below writes into
    // them or points widgets at them.
    PanelBuild p{b, picker, system, tools};
    system.colorPickerTwoD = &buildField(p);
    system.sliderRGBHSL = &buildComponentSlider(p);
    buildColumn(p);
    buildAlpha(p);
    buildComponentRows(p);
    buildHex(p);
    buildMemory(p);
    buildNotice(p);
    buildCloseButton(rt, p);
    // Before the panel, so the panel's own controls stay on top of it.
    buildCatcher(b, parent, tools);
    // Taking the panel's index pushes the panel up by one. If the panel is at 4 and the catcher
    // was added at 5, they swap, so the catcher covers the earlier siblings but not the panel.
    tools.catcher->setSiblingIndex(picker.siblingIndex());
    // Hidden last, once everything is connected. Switching the panel on later is what runs
    // onEnable and places it for the screen as it is then.
    picker.setActive(false);
}

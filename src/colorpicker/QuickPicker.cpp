// The quick picker's parts. They talk only by named messages, so any arrangement under the
// indicator's object works.
#include <fmt/format.h>

#include "colorpicker/ColorHuePicker.h"
#include "colorpicker/ColorIndicator.h"
#include "colorpicker/ColorSaturationBrightnessPicker.h"
#include "colorpicker/ExampleColorReceiver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

using tb::Vec2;
using tb::Vec3;

namespace {

// Messages that go "to the parent and all its descendants": from the object itself when it is
// a root.
tb::GameObject& parentOrSelf(tb::GameObject& o) {
    // Starting at the parent lets siblings hear the message, which is how the strip, the square
    // and the indicator reach one another.
    return o.parent() ? *o.parent() : o;
}

// Wraps a handler so that it runs only for an argument of exactly type T. std::any_cast does not
// convert: a double or int sent to a float operation is logged and dropped.
template <typename T>
void addTyped(tb::OpTable& ops, std::string_view name, std::string_view owner,
              std::function<void(const T&)> fn) {
    // The names are copied into strings because the handler outlives this call, and a string_view
    // could be left pointing at text that is gone.
    ops.addAny(name, [name = std::string(name), owner = std::string(owner), fn](const std::any& arg) {
        if (const T* v = std::any_cast<T>(&arg))
            fn(*v);
        else
            tb::Log::errorf("{}: {} got an argument of the wrong kind", owner, name);
    });
}

}  // namespace

// ---------------------------------------------------------------- hue strip

ColorHuePicker::ColorHuePicker() {
    addTyped<HSBColor>(ops_, "SetColor", "ColorHuePicker", [this](const HSBColor& c) { SetColor(c); });
    addTyped<Vec3>(ops_, "OnDrag", "ColorHuePicker", [this](const Vec3& p) { OnDrag(p); });
}

// Moves the strip's thumb without reporting back: Draggable's SetDragPoint sends no "OnDrag", so
// setting a colour does not return as a new hue.
void ColorHuePicker::SetColor(const HSBColor& colour) {
    sendMessage("SetDragPoint", std::any(Vec3{colour.h, 0, 0}), true);
}

// Draggable's report becomes the hue directly through x. The square recolours itself and the
// indicator takes the new hue from the same message.
void ColorHuePicker::OnDrag(Vec3 point) {
    runtime().broadcastMessage(parentOrSelf(gameObject()), "SetHue", std::any(point.x), true);
}

// ---------------------------------------------------------------- saturation-brightness square

ColorSaturationBrightnessPicker::ColorSaturationBrightnessPicker() {
    addTyped<HSBColor>(ops_, "SetColor", "ColorSaturationBrightnessPicker",
                       [this](const HSBColor& c) { SetColor(c); });
    addTyped<float>(ops_, "SetHue", "ColorSaturationBrightnessPicker", [this](const float& h) { SetHue(h); });
    addTyped<Vec3>(ops_, "OnDrag", "ColorSaturationBrightnessPicker", [this](const Vec3& p) { OnDrag(p); });
}

// Colours the background and places the thumb, with saturation along x and brightness along y, the
// same axes that OnDrag reports.
void ColorSaturationBrightnessPicker::SetColor(const HSBColor& colour) {
    SetHue(colour.h);
    sendMessage("SetDragPoint", std::any(Vec3{colour.s, colour.b, 0}), true);
}

void ColorSaturationBrightnessPicker::SetHue(float hue) {
    // The background shows the hue at full saturation and brightness: 0.25 gives (0.5, 1, 0).
    if (backgroundMaterial) backgroundMaterial->setColor("_Color", HSBColor(hue, 1, 1).ToColor());
}

// Draggable divides y by the box's width too, so brightness covers the full 0..1 only when the box
// is as high as it is wide.
void ColorSaturationBrightnessPicker::OnDrag(Vec3 point) {
    runtime().broadcastMessage(parentOrSelf(gameObject()), "SetSaturationBrightness",
                               std::any(Vec2{point.x, point.y}), true);
}

// ---------------------------------------------------------------- indicator

ColorIndicator::ColorIndicator() {
    addTyped<float>(ops_, "SetHue", "ColorIndicator", [this](const float& h) { SetHue(h); });
    addTyped<Vec2>(ops_, "SetSaturationBrightness", "ColorIndicator",
                   [this](const Vec2& p) { SetSaturationBrightness(p); });
}

// Reads the starting colour and hands it to the strip and the square, which place their thumbs.
// ApplyColor is not called here, so opening the picker sends no colour to the editor.
void ColorIndicator::start() {
    // An early lookup only; send searches again if no editor is found yet.
    gm.find(runtime());
    tb::Color c{1, 1, 1, 1};
    auto* renderer = gameObject().getComponent<tb::SpriteRenderer>();
    if (renderer && renderer->material())
        c = renderer->material()->getColor("_Color");
    else
        tb::Log::info("ColorIndicator: no renderer material to start from; starting from white");
    color = HSBColor::FromColor(c);
    // The pickers register "SetColor" in their constructors, so they can answer even before their
    // own start has run.
    runtime().broadcastMessage(parentOrSelf(gameObject()), "SetColor", std::any(color), true);
}

// Changes one part of the stored colour and leaves the rest. Because the state is kept as hue,
// saturation and brightness, dragging down to black and back keeps the hue, which a trip through
// red, green and blue would lose.
void ColorIndicator::SetHue(float hue) {
    color.h = hue;
    ApplyColor();
}

void ColorIndicator::SetSaturationBrightness(Vec2 point) {
    color.s = point.x;
    color.b = point.y;
    ApplyColor();
}

// The common end of SetHue and SetSaturationBrightness: one change updates the display, the editor
// and the listeners. It runs for each drag report, so the work here repeats throughout a drag.
void ColorIndicator::ApplyColor() {
    const tb::Color c = color.ToColor();
    if (auto* renderer = gameObject().getComponent<tb::SpriteRenderer>(); renderer && renderer->material())
        renderer->material()->setColor("_Color", c);
    if (s)
        if (auto* preview = s->getComponent<tb::SpriteRenderer>()) preview->setColor(c);
    // The code ends in a fixed 255, so the editor does not receive this colour's alpha.
    gm.send(runtime(), pickerColourCode(c));
    // Listeners get the HSBColor, not the converted colour; a handler registered for tb::Color
    // would reject the argument.
    runtime().broadcastMessage(parentOrSelf(gameObject()), "OnColorChange", std::any(color), false);
}

// ---------------------------------------------------------------- sample receiver

ExampleColorReceiver::ExampleColorReceiver() {
    addTyped<HSBColor>(ops_, "OnColorChange", "ExampleColorReceiver",
                       [this](const HSBColor& c) { OnColorChange(c); });
}

// The colour is stored first because hexCode reads the member. Image, sprite and label are each
// optional.
void ExampleColorReceiver::OnColorChange(const HSBColor& colour) {
    color = colour.ToColor();
    if (auto* image = gameObject().getComponent<tb::UiImage>()) image->setColor(color);
    if (auto* sprite = gameObject().getComponent<tb::SpriteRenderer>()) sprite->setColor(color);
    if (auto* label = gameObject().getComponent<tb::Text>()) label->setText(hexCode());
}

std::string ExampleColorReceiver::hexCode() const {
    const auto b = color.toBytes();
    // Two upper-case digits per channel, alpha last: opaque (1, 0.5, 0) gives "#FF8000FF".
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", b[0], b[1], b[2], b[3]);
}

/*
 * Paints the strip of colours behind the component slider and passes the slider's movement to the
 * controller. A change of colour or mode comes in through ChangeSliderTexture, which redraws the
 * strip, and ChangeSliderValue, which moves the handle silently. A move that raises the slider's
 * signal goes out through ValueChanged, and the controller then regenerates the field and picks a
 * colour from it.
 */
#include "colorpicker/ColorPickerSlider.h"

#include "colorpicker/ColorConverter.h"
#include "colorpicker/ColorField.h"
#include "colorpicker/ColorPickerSystem.h"
#include "colorpicker/FieldPicking.h"
#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

namespace {

ColorPickerSlider::Strip stripOf(tb::ColorViewMode mode, const RGBHSL& record) {
    const tb::ColorStripTexels texels = tb::generateStrip(mode, record);
    ColorPickerSlider::Strip out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = tb::Color::fromBytes(texels[i][0], texels[i][1], texels[i][2], texels[i][3]);
    return out;
}

// The casts keep the low eight bits, so 256 would turn into 0; callers pass 0..255.
RGBHSL channels(int r, int g, int b) {
    return RGBHSL(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                  std::uint8_t{255});
}

}  // namespace

ColorPickerSlider::ColorPickerSlider() {
    ops_.add("ValueChanged", [this] { ValueChanged(); });
}

void ColorPickerSlider::start() {
    bindSlider();
}

void ColorPickerSlider::bindSlider() {
    // Dropped before the null check, so that a slider that was swapped out or taken away stops
    // reporting here.
    connection_.disconnect();
    if (!sliderColorPicker) return;
    connection_ = sliderColorPicker->onValueChanged().connect([this](float) { ValueChanged(); });
}

ColorPickerSlider::Strip ColorPickerSlider::HueMode() {
    return stripOf(ColorViewMode::Hue, {});
}
ColorPickerSlider::Strip ColorPickerSlider::SaturationMode(const RGBHSL& r) {
    return stripOf(ColorViewMode::Saturation, r);
}
ColorPickerSlider::Strip ColorPickerSlider::LightnessMode(const RGBHSL& r) {
    return stripOf(ColorViewMode::Lightness, r);
}
ColorPickerSlider::Strip ColorPickerSlider::RedMode(int g, int b) {
    return stripOf(ColorViewMode::Red, channels(0, g, b));
}
ColorPickerSlider::Strip ColorPickerSlider::GreenMode(int r, int b) {
    return stripOf(ColorViewMode::Green, channels(r, 0, b));
}
ColorPickerSlider::Strip ColorPickerSlider::BlueMode(int r, int g) {
    return stripOf(ColorViewMode::Blue, channels(r, g, 0));
}

void ColorPickerSlider::ChangeSliderTexture(ColorViewMode mode, const RGBHSL& record) {
    // The image and the material let go of the old texture before it is released, and get the new
    // one once its pixels are applied.
    if (sliderImage) sliderImage->setSprite(nullptr);
    colorPickerSliderMaterial->setMainTexture(nullptr);
    colorPickerSliderTexture.reset();
    colorPickerSliderTexture = tb::Texture::create(1, 256, "ColorPickerStrip");
    // Row 0 is the bottom of the strip; the texture's rows run from the top.
    const tb::ColorStripTexels rows = tb::generateStrip(mode, record);
    for (int i = 0; i < 256; ++i) {
        const tb::Texel& t = rows[static_cast<std::size_t>(i)];
        // Strip row 0 lands on texture row 255, and strip row 255 on texture row 0.
        colorPickerSliderTexture->setPixel32(0, 255 - i, tb::Rgba8{t[0], t[1], t[2], t[3]});
    }
    colorPickerSliderTexture->apply();
    colorPickerSliderMaterial->setMainTexture(colorPickerSliderTexture);
    if (sliderImage)
        sliderImage->setSprite(
            tb::Sprite::create(colorPickerSliderTexture, {0.5f, 0.5f}, 100.0f, "ColorPickerStrip"));
    currentMode = mode;
}

void ColorPickerSlider::ChangeSliderValue(ColorViewMode mode, const RGBHSL& record) {
    if (!sliderColorPicker) return;
    // When the mode and colour give no slider position, the handle stays where it is.
    if (const auto v = tb::sliderValueFor(mode, record)) sliderColorPicker->range().setValueWithoutNotify(*v);
}

void ColorPickerSlider::ValueChanged() {
    if (!colorPickerSystem || !sliderColorPicker) return;
    // The field must be regenerated first: the next call reads the texel under the cursor, and
    // would otherwise pick from the field of the previous slider value.
    colorPickerSystem->UpdatePicker(sliderColorPicker->value());
    colorPickerSystem->GetCurrentCursorColor();
}

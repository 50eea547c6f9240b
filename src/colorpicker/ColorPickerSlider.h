#pragma once
// The component slider: its 256-texel strip for the current mode and colour, its position for
// a colour, and its movement forwarded to the controller.
#include <array>
#include <string_view>

#include "colorpicker/ColorViewMode.h"
#include "colorpicker/RGBHSL.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Signal.h"

class ColorPickerSystem;

class ColorPickerSlider : public tb::Behaviour {
  public:
    using ColorViewMode = tb::ColorViewMode;
    using Strip = std::array<tb::Color, 256>;

    ColorPickerSlider();

    tb::Ref<tb::Slider> sliderColorPicker;
    tb::Ref<ColorPickerSystem> colorPickerSystem;
    tb::MaterialPtr colorPickerSliderMaterial = std::make_shared<tb::Material>("ColorSlider");
    tb::TexturePtr colorPickerSliderTexture;
    tb::Ref<tb::UiImage> sliderImage;
    ColorViewMode currentMode = ColorViewMode::NONE;

    void start() override;
    // Listens to the slider's value changes (done at start; again after the slider is swapped).
    void bindSlider();

    void ChangeSliderTexture(ColorViewMode mode, const RGBHSL& record);
    // Row i (0 at the bottom) of each strip.
    static Strip HueMode();
    static Strip SaturationMode(const RGBHSL& record);
    static Strip LightnessMode(const RGBHSL& record);
    static Strip RedMode(int green, int blue);
    static Strip GreenMode(int red, int blue);
    static Strip BlueMode(int red, int green);
    // Moves the slider to the colour's place without raising its change handler: the controller
    // regenerates the field itself after such a move.
    void ChangeSliderValue(ColorViewMode mode, const RGBHSL& record);
    void ValueChanged();

    std::string_view typeName() const override { return "ColorPickerSlider"; }

  private:
    tb::ScopedConnection connection_;
};

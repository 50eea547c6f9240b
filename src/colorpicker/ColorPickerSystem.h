#pragma once
// The colour picker's controller: holds the current colour and view mode, keeps the field, its
// cursor, the component slider and strip, the alpha slider and field, the six component fields,
// the hexadecimal field and the swatch in agreement, and hands every new colour to the editor.
#include <string_view>
#include <vector>

#include "colorpicker/ColorViewMode.h"
#include "colorpicker/EditorColourLink.h"
#include "colorpicker/RGBHSL.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Signal.h"

class ColorPickerSlider;
class ColorPickerTexturizer;
class ColorPropertyUI;
class HexSanitizer;

// The six component fields as the scene names them.
struct ColorProperty {
    tb::Ref<ColorPropertyUI> Red, Green, Blue, Hue, Saturation, Lightness;
};

class ColorPickerSystem : public tb::Behaviour {
  public:
    using ColorViewMode = tb::ColorViewMode;

    ColorPickerSystem();

    bool usesAlpha = true;
    bool usesInputFields = true;
    ColorProperty colorProperties;
    std::vector<tb::Ref<ColorPropertyUI>> colorPropertiesList;
    tb::Ref<HexSanitizer> hexInput;
    tb::Ref<ColorPickerSlider> sliderRGBHSL;
    tb::Ref<tb::Slider> sliderAlpha;  // 0..255
    tb::Ref<tb::InputField> inputAlpha;
    tb::Ref<ColorPickerTexturizer> colorPickerTwoD;
    RGBHSLRef currentRGBHSL;
    tb::Ref<tb::UiImage> imageCurrentColor;
    EditorColourLink gm;
    ColorViewMode CurrentMode = ColorViewMode::Hue;

    void start() override;
    // Each time the panel is shown again: back to the colour of what is being coloured.
    void onEnable() override;

    // The editor's colour changed under the open panel (an undo or redo): shown, not handed back.
    void FollowEditorColour();

    // Listens to the alpha slider (done at start; again after the slider is swapped).
    void bindAlphaSlider();

    void UpdateCurrentColor(const RGBHSL& record);
    void UpdatePicker(float value);
    void GetCurrentCursorColor();
    tb::Vec2 GetSpecificColorLocation(const RGBHSL& record) const;
    void SetColorFromXYPicker(const RGBHSL& record);
    void SetColorFromRGBInputs();
    void SetColorFromHSLInputs();
    void SetColorFromHexInput(const RGBHSL& record);
    void SetAlphaFromInput();
    void Alpha_SliderValueChanged(tb::Slider& slider);
    void SetMode(ColorPropertyUI& field);
    void SetHexInput(const RGBHSL& record);
    void RGBHSL_SliderValueChanged(float value);

    // The current colour, or opaque black before the picker has started.
    const RGBHSL& current() const;

    // Makes a colour current in every view and hands it to the editor, as an entry in the
    // hexadecimal field does (the swatches, a paste and the eyedropper come this way).
    void applyColour(const RGBHSL& record);
    // Every view shows the colour, and the editor is not told: what is being coloured has it.
    void showColour(const RGBHSL& record);
    // Colours handed to the editor so far at the player's doing (not the one a start hands on).
    std::uint64_t handedCount() const { return handed_; }

    std::string_view typeName() const override { return "ColorPickerSystem"; }

  private:
    // The editor's colour for what is being coloured, shown without handing it back; false when
    // the editor has none to tell.
    bool showEditorColour();
    void refreshAll(const RGBHSL& record, bool handOn);
    // Shared tail of the value entries: strip and slider for the colour, field for the slider,
    // cursor to the colour.
    void followCurrentColour();
    float componentSliderValue() const;
    int readByteField(ColorPropertyUI* field, std::string_view what) const;
    int readIntField(ColorPropertyUI* field, std::string_view what) const;

    tb::ScopedConnection alphaConnection_;
    std::uint64_t handed_ = 0;
    bool started_ = false;
};

#pragma once
// The picker's square field: builds its 256 x 256 image for a view mode, turns a touch into a
// texel and a colour, and places the cursor.
#include <string_view>

#include "colorpicker/ColorField.h"
#include "colorpicker/ColorViewMode.h"
#include "colorpicker/RGBHSL.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

class ColorPickerSystem;

class ColorPickerTexturizer : public tb::Behaviour,
                              public tb::IPointerDownHandler,
                              public tb::IInitializePotentialDragHandler,
                              public tb::IDragHandler {
  public:
    using ColorViewMode = tb::ColorViewMode;
    using Grid = tb::ColorFieldTexels;

    ColorPickerTexturizer();

    // Set by the panel builder.
    tb::TexturePtr colorPickerTexture;
    tb::MaterialPtr colorPickerMaterial = std::make_shared<tb::Material>("ColorField");
    tb::Ref<tb::UiImage> colorPickerCursor;
    tb::Ref<tb::RectTransform> rectTransform;
    tb::Ref<ColorPickerSystem> colorPickerSystem;
    tb::Ref<tb::UiImage> colorPickerImage;

    // The colours of the field on screen, for picking.
    const Grid& texturePixelsArray() const { return grid_; }
    bool hasField() const { return hasField_; }

    // value: the hue in degrees for Hue, 0..1 for the other modes.
    void GenerateTexture(ColorViewMode mode, float value);
    static Grid HueView(float hue);
    static Grid SaturationView(float saturation);
    static Grid LightnessView(float lightness);
    static Grid RedView(float red);
    static Grid GreenView(float green);
    static Grid BlueView(float blue);
    void SetTexturePixels(const tb::TexturePtr& texture, const Grid& grid);

    // A touch on the field at the pointer's current place.
    void SelectColor();
    // The same for a screen point (pixels, origin top-left, y down).
    void SelectColorAt(tb::Vec2 screenPoint);
    // A screen point in the field's units from its lower-left corner, limited to the field.
    tb::Vec2 ConvertToRectPosition(tb::Vec2 screenPoint) const;
    void MoveCursor(tb::Vec2 position);
    tb::Vec2 cursorPosition() const;

    void onPointerDown(tb::PointerEventData& e) override;
    void onInitializePotentialDrag(tb::PointerEventData& e) override;
    void onDrag(tb::PointerEventData& e) override;

    std::string_view typeName() const override { return "ColorPickerTexturizer"; }

  private:
    void showField(const tb::TexturePtr& texture);
    Grid grid_;
    bool hasField_ = false;
};

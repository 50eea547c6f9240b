#include "colorpicker/ColorPickerTexturizer.h"

#include <cstring>

#include "colorpicker/ColorPickerSystem.h"
#include "colorpicker/FieldPicking.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Input.h"

using tb::Vec2;

namespace {

ColorPickerTexturizer::Grid viewOf(tb::ColorViewMode mode, float value) {
    ColorPickerTexturizer::Grid grid;
    tb::generateField(mode, value, grid);
    return grid;
}

}  // namespace

ColorPickerTexturizer::ColorPickerTexturizer() {
    ops_.add("SelectColor", [this] { SelectColor(); });
}

ColorPickerTexturizer::Grid ColorPickerTexturizer::HueView(float hue) {
    return viewOf(ColorViewMode::Hue, hue);
}
ColorPickerTexturizer::Grid ColorPickerTexturizer::SaturationView(float s) {
    return viewOf(ColorViewMode::Saturation, s);
}
ColorPickerTexturizer::Grid ColorPickerTexturizer::LightnessView(float l) {
    return viewOf(ColorViewMode::Lightness, l);
}
ColorPickerTexturizer::Grid ColorPickerTexturizer::RedView(float r) {
    return viewOf(ColorViewMode::Red, r);
}
ColorPickerTexturizer::Grid ColorPickerTexturizer::GreenView(float g) {
    return viewOf(ColorViewMode::Green, g);
}
ColorPickerTexturizer::Grid ColorPickerTexturizer::BlueView(float b) {
    return viewOf(ColorViewMode::Blue, b);
}

void ColorPickerTexturizer::GenerateTexture(ColorViewMode mode, float value) {
    // One texture at a time: the old one goes before the new one is made.
    if (colorPickerImage) colorPickerImage->setSprite(nullptr);
    colorPickerMaterial->setMainTexture(nullptr);
    colorPickerTexture.reset();
    hasField_ = false;
    // Generation writes every texel, so the grid needs no separate clearing.
    if (!tb::generateField(mode, value, grid_)) {  // logged; the controller never asks for this
        colorPickerTexture = tb::Texture::create(Grid::kSize, Grid::kSize, "ColorPickerField");
        return;
    }
    hasField_ = true;
    // The new texture is made from the grid's bytes (kept in texture order): one copy, and no
    // clearing of texels that are about to be overwritten.
    std::vector<std::uint8_t> bytes(grid_.data(), grid_.data() + Grid::kByteCount);
    auto image = tb::Image::fromRgba(Grid::kSize, Grid::kSize, std::move(bytes));
    colorPickerTexture = image ? tb::Texture::fromImage(std::move(*image), "ColorPickerField")
                               : tb::Texture::create(Grid::kSize, Grid::kSize, "ColorPickerField");
    if (!image)
        SetTexturePixels(colorPickerTexture, grid_);
    else
        showField(colorPickerTexture);
}

void ColorPickerTexturizer::SetTexturePixels(const tb::TexturePtr& texture, const Grid& grid) {
    if (!texture || texture->width() != Grid::kSize || texture->height() != Grid::kSize) {
        tb::Log::error("Colour field: the texture is missing or not 256 x 256");
        return;
    }
    // The grid is kept in texture order, so writing all 65,536 texels is one copy.
    std::memcpy(texture->pixels().data(), grid.data(), Grid::kByteCount);
    showField(texture);
}

void ColorPickerTexturizer::showField(const tb::TexturePtr& texture) {
    texture->apply();
    colorPickerMaterial->setMainTexture(texture);
    if (colorPickerImage)
        colorPickerImage->setSprite(tb::Sprite::create(texture, {0.5f, 0.5f}, 100.0f, "ColorPickerField"));
}

void ColorPickerTexturizer::SelectColor() {
    SelectColorAt(tb::Input::of(runtime()).pointerPosition());
}

void ColorPickerTexturizer::SelectColorAt(Vec2 screenPoint) {
    const Vec2 position = ConvertToRectPosition(screenPoint);
    MoveCursor(position);
    if (!hasField_) {
        tb::Log::info("Colour field: touched before a field was made; nothing picked");
        return;
    }
    RGBHSL picked = tb::colorAtFieldPosition(grid_, position);
    if (!colorPickerSystem) return;
    // The field is opaque; the player's alpha stays what it was.
    picked.A = colorPickerSystem->current().A;
    colorPickerSystem->SetColorFromXYPicker(picked);
}

Vec2 ColorPickerTexturizer::ConvertToRectPosition(Vec2 screenPoint) const {
    tb::RectTransform& rt = rectTransform ? *rectTransform : tb::RectTransform::of(gameObject());
    const tb::Rect r = rt.rect();
    // Through the field's own units, so the texel under the finger is the one picked at any
    // window size; at the reference resolution, where a pixel is a unit, this is the pointer
    // (y up) plus 120 less the rect's position, given the builder's pivot.
    const Vec2 local = rt.screenToLocal(screenPoint) - r.min();
    return tb::convertToRectPosition(local, Vec2{0.0f, 0.0f}, r.size());
}

void ColorPickerTexturizer::MoveCursor(Vec2 position) {
    if (!colorPickerCursor) return;
    colorPickerCursor->rectTransform().setAnchoredPosition(position);
    tb::Log::infof("Colour field: cursor moved to ({}, {})", position.x, position.y);
}

Vec2 ColorPickerTexturizer::cursorPosition() const {
    return colorPickerCursor ? colorPickerCursor->rectTransform().anchoredPosition() : Vec2{};
}

void ColorPickerTexturizer::onPointerDown(tb::PointerEventData& e) {
    SelectColorAt(e.position);
}

void ColorPickerTexturizer::onInitializePotentialDrag(tb::PointerEventData& e) {
    // Every movement of the finger picks, from the first pixel on.
    e.useDragThreshold = false;
}

void ColorPickerTexturizer::onDrag(tb::PointerEventData& e) {
    SelectColorAt(e.position);
}

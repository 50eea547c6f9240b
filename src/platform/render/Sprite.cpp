/*
 * Builds sprites from a texture and a texel rectangle, either as given, cut down to the visible
 * texels, or with the texels still to come. The constructor clamps the rectangle to the texture
 * and takes the full size from the result; trimmed and deferred then overwrite what that clamping
 * would get wrong. setPlacement records how the drawn part sits in the full rectangle.
 */
#include "platform/render/Sprite.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace tb {

namespace {
// Clamps both edges rather than the width, so a part hanging outside is cut off: {-5, 0, 20, 10}
// in a 10 x 10 texture has edges -5 and 15, and gives {0, 0, 10, 10}.
IntRect clampRect(IntRect r, int w, int h) {
    const int x0 = std::clamp(r.x, 0, w), y0 = std::clamp(r.y, 0, h);
    const int x1 = std::clamp(r.x + std::max(r.w, 0), 0, w);
    const int y1 = std::clamp(r.y + std::max(r.h, 0), 0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Sprite::Sprite(TexturePtr texture, IntRect rect, Vec2 pivot, float pixelsPerUnit, std::string name)
    : texture_(std::move(texture)), pivot_(pivot), ppu_(pixelsPerUnit), name_(std::move(name)) {
    // Written as a negation so that NaN is replaced as well as zero and negative values; size()
    // divides by ppu_.
    if (!(ppu_ > 0)) {
        Log::errorf("sprite {}: pixels per unit must be positive, using 100", name_);
        ppu_ = 100;
    }
    rect_ = texture_ ? clampRect(rect, texture_->width(), texture_->height()) : IntRect{};
    fullW_ = rect_.w;
    fullH_ = rect_.h;
}

std::shared_ptr<Sprite> Sprite::create(TexturePtr texture, Vec2 pivot, float ppu, std::string name) {
    IntRect r = texture ? IntRect{0, 0, texture->width(), texture->height()} : IntRect{};
    return std::make_shared<Sprite>(std::move(texture), r, pivot, ppu, std::move(name));
}

std::shared_ptr<Sprite> Sprite::create(TexturePtr texture, IntRect rect, Vec2 pivot, float ppu,
                                       std::string name) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, ppu, std::move(name));
}

std::optional<IntRect> Sprite::visibleBounds(const Image& image, IntRect rect) {
    rect = clampRect(rect, image.width(), image.height());
    // The bounds start inside out, so the first visible texel sets all four. If none is found, x1
    // stays below x0, which also covers an empty rect.
    int x0 = rect.x + rect.w, y0 = rect.y + rect.h, x1 = rect.x - 1, y1 = rect.y - 1;
    const std::uint8_t* px = image.data();
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const std::uint8_t* row = px + static_cast<std::size_t>(y) * image.stride();
        for (int x = rect.x; x < rect.x + rect.w; ++x)
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < x0) return std::nullopt;
    return IntRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// For a rect {200, 0, 100, 100} whose visible texels fill {240, 10, 20, 30}, the sprite draws
// those 20 x 30 texels, with a full size of 100 x 100 and a trim offset of (40, 10).
std::shared_ptr<Sprite> Sprite::trimmed(TexturePtr texture, IntRect rect, Vec2 pivot, float ppu,
                                        std::string name) {
    auto full = create(texture, rect, pivot, ppu, name);
    if (!texture) return full;
    const IntRect outer = full->rect();
    auto bounds = visibleBounds(texture->image(), outer);
    const IntRect inner = bounds ? *bounds : IntRect{outer.x, outer.y, 0, 0};
    auto s = std::make_shared<Sprite>(std::move(texture), inner, pivot, ppu, std::move(name));
    s->rect_ = inner;  // keep an empty rect empty rather than clamped to something
    s->setPlacement(outer.w, outer.h, inner.x - outer.x, inner.y - outer.y);
    return s;
}

std::shared_ptr<Sprite> Sprite::deferred(TexturePtr texture, IntRect rect, Vec2 pivot, float ppu,
                                         std::string name, std::shared_ptr<SpriteSource> source) {
    // Passes an empty rect because clamping to a texture without texels would lose the real one.
    // The full size therefore stays 0 x 0 until the caller uses setPlacement.
    auto s = std::make_shared<Sprite>(std::move(texture), IntRect{}, pivot, ppu, std::move(name));
    s->rect_ = rect;
    s->source_ = std::move(source);
    return s;
}

void Sprite::setPlacement(int fullWidth, int fullHeight, int trimX, int trimY) {
    fullW_ = std::max(fullWidth, 0);
    fullH_ = std::max(fullHeight, 0);
    trimX_ = trimX;
    trimY_ = trimY;
}

}  // namespace tb

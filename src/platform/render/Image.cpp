/*
 * Stores a picture as one flat byte vector, four bytes a pixel, row after row. validSize guards
 * both ways of making a sized picture, so width_, height_ and pixels_ agree from the start. The
 * accessors test contains first and then find a pixel at y * stride() + x * 4.
 */
#include "platform/render/Image.h"

#include "platform/core/Log.h"

namespace tb {

bool Image::validSize(int width, int height) {
    // The sides are tested first, so the product is only taken of two positive numbers of at most
    // 16384. 16384 x 4096 is exactly 2^26 pixels and passes; 16384 x 4097 does not.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= kMaxPixels;
}

Image::Image(int width, int height) : Image(width, height, Rgba8{}) {}

Image::Image(int width, int height, Rgba8 value) {
    if (!validSize(width, height)) {
        Log::errorf("Image: refusing size {} x {}", width, height);
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    fill(value);
}

std::optional<Image> Image::fromRgba(int width, int height, std::vector<std::uint8_t> rgba) {
    if (!validSize(width, height) ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::errorf("Image: {} bytes do not make a {} x {} RGBA picture", rgba.size(), width, height);
        return std::nullopt;
    }
    Image image;
    image.width_ = width;
    image.height_ = height;
    image.pixels_ = std::move(rgba);
    return image;
}

Rgba8 Image::pixel(int x, int y) const {
    if (!contains(x, y)) return {};
    const std::uint8_t* p =
        pixels_.data() + static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Rgba8 v) {
    if (!contains(x, y)) return;
    std::uint8_t* p =
        pixels_.data() + static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x) * 4;
    p[0] = v.r;
    p[1] = v.g;
    p[2] = v.b;
    p[3] = v.a;
}

void Image::fill(Rgba8 v) {
    // Steps by whole pixels; an empty picture has size 0, so the loop never runs.
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        pixels_[i] = v.r;
        pixels_[i + 1] = v.g;
        pixels_[i + 2] = v.b;
        pixels_[i + 3] = v.a;
    }
}

}  // namespace tb

#pragma once
#include <cstdint>

#include "platform/render/Image.h"

namespace tbtest {

// Deterministic picture with gradients, noise and varied alpha (including colour under
// alpha 0, which a premultiplying path would lose).
inline tb::Image patternImage(int width, int height) {
    tb::Image image(width, height);
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const auto noise = static_cast<std::uint8_t>(seed >> 24);
            image.setPixel(x, y,
                           {static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1)),
                            static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1)), noise,
                            static_cast<std::uint8_t>((x + y) % 4 == 0 ? 0 : noise | 1)});
        }
    }
    return image;
}

}  // namespace tbtest

#pragma once
// The picker's colour record: 8-bit channels plus hue (degrees), saturation and
// brightness. The picker calls the third component "lightness" but it is the largest
// channel (HSV value), and every conversion treats it that way.
#include <concepts>
#include <cstdint>
#include <memory>

class RGBHSL {
  public:
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 255;
    float H = 0.0f;
    float S = 0.0f;
    float L = 0.0f;

    RGBHSL() = default;

    // Channels given; hue, saturation and brightness are derived from them.
    RGBHSL(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

    // Plain integers read as channels (otherwise RGBHSL(255, 0, 0, 255) would be ambiguous
    // with the float constructor); each is taken as a byte.
    template <std::integral R_, std::integral G_, std::integral B_, std::integral A_>
    RGBHSL(R_ r, G_ g, B_ b, A_ a)
        : RGBHSL(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                 static_cast<std::uint8_t>(a)) {}

    // Hue, saturation and brightness given (stored as passed); channels are derived.
    RGBHSL(float h, float s, float l, std::uint8_t a);

    // All seven stored as given, with no check that they agree.
    RGBHSL(std::uint8_t r, std::uint8_t g, std::uint8_t b, float h, float s, float l, std::uint8_t a)
        : R(r), G(g), B(b), A(a), H(h), S(s), L(l) {}

    friend bool operator==(const RGBHSL&, const RGBHSL&) = default;
};

// Holders that must see each other's in-place alpha edits share one record this way.
using RGBHSLRef = std::shared_ptr<RGBHSL>;

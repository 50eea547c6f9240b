#pragma once
// The picker's two generated images: the 256 x 256 field the player touches and the 256-texel
// strip behind the component slider. Both are pure functions of the view mode and the current
// colour. The field is rebuilt on every slider step, so it is computed row by row with the
// per-row and per-column factors hoisted out; every texel still equals the straightforward
// per-texel conversion bit for bit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "colorpicker/ColorViewMode.h"
#include "colorpicker/RGBHSL.h"

namespace tb {

// One RGBA8 texel: r, g, b, a.
using Texel = std::array<std::uint8_t, 4>;

class ColorFieldTexels {
  public:
    static constexpr int kSize = 256;
    static constexpr std::size_t kTexelCount = std::size_t{kSize} * kSize;
    static constexpr std::size_t kByteCount = kTexelCount * 4;

    // Transparent black.
    ColorFieldTexels();

    // Texel (x, y) as the picker addresses it: x to the right, y upwards from the bottom row.
    // Coordinates outside 0..255 give transparent black.
    Texel texel(int x, int y) const;

    // The texels in texture order (rows top to bottom, r g b a per texel), kByteCount bytes:
    // a texture upload is one copy of this block.
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(words_.data()); }

    void clear();

    // One packed texel per word (r in the low byte); row 0 is the top row.
    std::uint32_t* rowWords(int textureRow) { return words_.data() + std::size_t(textureRow) * kSize; }

  private:
    std::vector<std::uint32_t> words_;
};

// Builds the field for a mode. value is the hue in degrees for Hue and 0..1 for the other
// modes. NONE (or any other value) has no view: the field is left transparent black, an error
// is logged and false returned.
bool generateField(ColorViewMode mode, float value, ColorFieldTexels& out);

// The strip behind the slider, row 0 at the bottom. Modes without a strip give transparent
// black rows. A 1 x 256 texture gets row i in its texel (0, 255 - i).
using ColorStripTexels = std::array<Texel, 256>;
ColorStripTexels generateStrip(ColorViewMode mode, const RGBHSL& colour);

}  // namespace tb

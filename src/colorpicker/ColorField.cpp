#include "colorpicker/ColorField.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "colorpicker/ColorConverter.h"
#include "platform/core/Color.h"
#include "platform/core/Log.h"

static_assert(std::endian::native == std::endian::little, "texels are packed with red in the low byte");

namespace tb {

namespace {

constexpr int kSize = ColorFieldTexels::kSize;
constexpr std::uint32_t kOpaque = 0xFF000000u;

// Adding and taking away 1.5 * 2^23 leaves a float in 0..255 rounded to the nearest integer,
// halves to even, exactly like nearbyint in the default rounding mode, but as plain arithmetic
// that the compiler can vectorise.
constexpr float kRoundMagic = 12582912.0f;

// v is a channel already scaled to 0..255; limited and rounded as ColorConverter::RoundToByte.
inline float roundedChannel(float v) {
    v = v < 0.0f ? 0.0f : v;
    v = v > 255.0f ? 255.0f : v;
    return (v + kRoundMagic) - kRoundMagic;
}

inline std::uint32_t channelByte(float v) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(roundedChannel(v)));
}

// The two per-hue quantities of the hue-to-channel conversion, written exactly as
// ColorConverter::ConvertHSL computes them.
float secondaryFactor(float hue) {
    return 1.0f - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1.0f);
}

int hueSector(float hue) {
    if (!(hue >= 0.0f && hue < 360.0f)) hue = 0.0f;
    if (hue < 60.0f) return 0;
    if (hue < 120.0f) return 1;
    if (hue < 180.0f) return 2;
    if (hue < 240.0f) return 3;
    if (hue < 300.0f) return 4;
    return 5;
}

// Bit offsets of the channel that takes the chroma, the secondary value and the bare minimum,
// per 60-degree sector: (C, X, 0), (X, C, 0), (0, C, X), (0, X, C), (X, 0, C), (C, 0, X).
constexpr unsigned kShiftC[6] = {0, 8, 8, 16, 16, 0};
constexpr unsigned kShiftX[6] = {8, 0, 16, 8, 0, 16};
constexpr unsigned kShiftM[6] = {16, 16, 0, 0, 8, 8};

struct Tables {
    float unit[kSize];              // i / 255
    std::uint32_t unitByte[kSize];  // i / 255 back to a byte, as a texture write does
    // Columns of the hue-based fields: hue x * 360 / 255.
    float columnFactor[kSize];
    std::uint32_t columnMaskC[kSize];
    std::uint32_t columnMaskM[kSize];  // with alpha, so the row word brings it along
    float columnPlaceX[kSize];         // 2^shift of the secondary channel, applied in float

    Tables() {
        for (int i = 0; i < kSize; ++i) {
            unit[i] = static_cast<float>(i) / 255.0f;
            unitByte[i] = ColorConverter::RoundToByte(unit[i] * 255.0f);
            const float hue = static_cast<float>(i) * 360.0f / 255.0f;
            const int sector = hueSector(hue);
            columnFactor[i] = secondaryFactor(hue);
            columnMaskC[i] = 0xFFu << kShiftC[sector];
            columnMaskM[i] = (0xFFu << kShiftM[sector]) | kOpaque;
            columnPlaceX[i] = static_cast<float>(1u << kShiftX[sector]);
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// The fills run on every slider step; on x86-64 they also get a build for wider vectors, picked
// when the processor has them. Same operations, same order: the texels do not change.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TB_FIELD_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TB_FIELD_CLONES
#endif

// A channel known to lie in -0.5..255.5 needs no limiting: rounding alone gives the byte
// ColorConverter::RoundToByte would. Rounding to nearest, halves to even, as above; with GCC a
// single conversion instruction does it (the build turns off errno for this file so it can).
inline std::uint32_t byteInRange(float v) {
#if defined(__GNUC__) && !defined(__clang__)
    return static_cast<std::uint32_t>(__builtin_irintf(v));
#else
    return static_cast<std::uint32_t>(static_cast<std::int32_t>((v + kRoundMagic) - kRoundMagic));
#endif
}

// Hue fixed: saturation x / 255 grows to the right, brightness y / 255 upwards.
// Any hue: every channel is limited before rounding.
TB_FIELD_CLONES void fillHueViewLimited(float hue, ColorFieldTexels& out) {
    const Tables& t = tables();
    const float k = secondaryFactor(hue);
    const int sector = hueSector(hue);
    const unsigned shC = kShiftC[sector], shX = kShiftX[sector], shM = kShiftM[sector];
    for (int y = 0; y < kSize; ++y) {
        const float l = t.unit[y];
        std::uint32_t* row = out.rowWords(kSize - 1 - y);
        for (int x = 0; x < kSize; ++x) {
            const float c = t.unit[x] * l;
            const float m = l - c;
            const float xs = c * k;
            row[x] = (channelByte((m + c) * 255.0f) << shC) | (channelByte((m + xs) * 255.0f) << shX) |
                     (channelByte(m * 255.0f) << shM) | kOpaque;
        }
    }
}

// The hues a slider gives (factor k in 0..1). With c = x/255 * l <= l, the minimum l - c, the
// chroma channel and the secondary one all stay in 0..l, so no channel needs limiting. The
// sector's channel places are constants here, so each instance packs with fixed shifts.
template <int Sector>
TB_FIELD_CLONES void fillHueViewSector(float k, ColorFieldTexels& out) {
    constexpr unsigned shC = kShiftC[Sector], shX = kShiftX[Sector], shM = kShiftM[Sector];
    const Tables& t = tables();
    for (int y = 0; y < kSize; ++y) {
        const float l = t.unit[y];
        std::uint32_t* row = out.rowWords(kSize - 1 - y);
        for (int x = 0; x < kSize; ++x) {
            const float c = t.unit[x] * l;
            const float m = l - c;
            const float xs = c * k;
            row[x] = (byteInRange((m + c) * 255.0f) << shC) | (byteInRange((m + xs) * 255.0f) << shX) |
                     (byteInRange(m * 255.0f) << shM) | kOpaque;
        }
    }
}

void fillHueView(float hue, ColorFieldTexels& out) {
    const float k = secondaryFactor(hue);
    if (!(k >= 0.0f && k <= 1.0f)) {  // hues far outside 0..360 (and NaN)
        fillHueViewLimited(hue, out);
        return;
    }
    switch (hueSector(hue)) {
        case 0:
            fillHueViewSector<0>(k, out);
            break;
        case 1:
            fillHueViewSector<1>(k, out);
            break;
        case 2:
            fillHueViewSector<2>(k, out);
            break;
        case 3:
            fillHueViewSector<3>(k, out);
            break;
        case 4:
            fillHueViewSector<4>(k, out);
            break;
        default:
            fillHueViewSector<5>(k, out);
            break;
    }
}

// Hue to the right; the row fixes saturation and brightness, so chroma and minimum are per row
// and only the secondary channel changes along it. Limited selects the rounding: a fixed value
// in 0..1 keeps every secondary channel in 0..l (the column factors are all in 0..1), so it
// needs no limiting; any other value is limited as the converter does.
template <bool Limited>
TB_FIELD_CLONES void fillColumnHueRows(bool saturationFixed, float value, ColorFieldTexels& out) {
    const Tables& t = tables();
    for (int y = 0; y < kSize; ++y) {
        const float s = saturationFixed ? value : t.unit[y];
        const float l = saturationFixed ? t.unit[y] : value;
        const float c = s * l;
        const float m = l - c;
        const std::uint32_t rowC = channelByte((m + c) * 255.0f) * 0x010101u;
        const std::uint32_t rowM = channelByte(m * 255.0f) * 0x010101u | kOpaque;
        std::uint32_t* row = out.rowWords(kSize - 1 - y);
        for (int x = 0; x < kSize; ++x) {
            const float v = (m + c * t.columnFactor[x]) * 255.0f;
            const float xv = Limited ? roundedChannel(v) : (v + kRoundMagic) - kRoundMagic;
            // A whole number times a power of two: exact, so converting it is exact too.
            const std::uint32_t placed = byteInRange(xv * t.columnPlaceX[x]);
            row[x] = (rowC & t.columnMaskC[x]) | (rowM & t.columnMaskM[x]) | placed;
        }
    }
}

void fillColumnHueView(bool saturationFixed, float value, ColorFieldTexels& out) {
    if (value >= 0.0f && value <= 1.0f)
        fillColumnHueRows<false>(saturationFixed, value, out);
    else
        fillColumnHueRows<true>(saturationFixed, value, out);
}

// Channel fields: one channel fixed, one per column, one per row; unquantised floats that
// the texture turns into bytes.
TB_FIELD_CLONES void fillChannelView(ColorViewMode mode, float value, ColorFieldTexels& out) {
    const Tables& t = tables();
    const std::uint32_t fixed = ColorConverter::RoundToByte(value * 255.0f);
    unsigned shFixed = 0, shColumn = 0, shRow = 0;
    switch (mode) {
        case ColorViewMode::Red:
            shFixed = 0;
            shColumn = 8;
            shRow = 16;
            break;  // (r, x, y)
        case ColorViewMode::Green:
            shFixed = 8;
            shColumn = 16;
            shRow = 0;
            break;  // (y, g, x)
        default:
            shFixed = 16;
            shColumn = 0;
            shRow = 8;
            break;  // (x, y, b)
    }
    std::uint32_t column[kSize];
    for (int x = 0; x < kSize; ++x) column[x] = t.unitByte[x] << shColumn;
    for (int y = 0; y < kSize; ++y) {
        const std::uint32_t rowWord = (fixed << shFixed) | (t.unitByte[y] << shRow) | kOpaque;
        std::uint32_t* row = out.rowWords(kSize - 1 - y);
        for (int x = 0; x < kSize; ++x) row[x] = rowWord | column[x];
    }
}

Texel texelOf(const tb::Color& colour) {
    const auto b = colour.toBytes();
    return {b[0], b[1], b[2], b[3]};
}

Texel texelOf(const RGBHSL& record) {
    return texelOf(ColorConverter::ConvertRGBHSL(record));
}

}  // namespace

ColorFieldTexels::ColorFieldTexels() : words_(kTexelCount, 0u) {}

Texel ColorFieldTexels::texel(int x, int y) const {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return {0, 0, 0, 0};
    const std::uint32_t w = words_[std::size_t(kSize - 1 - y) * kSize + std::size_t(x)];
    return {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
            static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 24)};
}

void ColorFieldTexels::clear() {
    std::fill(words_.begin(), words_.end(), 0u);
}

bool generateField(ColorViewMode mode, float value, ColorFieldTexels& out) {
    switch (mode) {
        case ColorViewMode::Hue:
            fillHueView(value, out);
            return true;
        case ColorViewMode::Saturation:
            fillColumnHueView(true, value, out);
            return true;
        case ColorViewMode::Lightness:
            fillColumnHueView(false, value, out);
            return true;
        case ColorViewMode::Red:
        case ColorViewMode::Green:
        case ColorViewMode::Blue:
            fillChannelView(mode, value, out);
            return true;
        case ColorViewMode::NONE:
            break;
    }
    out.clear();
    Log::errorf("Colour field: no view for mode {}", static_cast<int>(mode));
    return false;
}

ColorStripTexels generateStrip(ColorViewMode mode, const RGBHSL& colour) {
    const Tables& t = tables();
    ColorStripTexels strip{};
    for (int i = 0; i < kSize; ++i) {
        const float u = t.unit[i];
        switch (mode) {
            case ColorViewMode::Hue:
                strip[i] =
                    texelOf(ColorConverter::ConvertHSL(static_cast<float>(i) * 360.0f / 255.0f, 1.0f, 1.0f));
                break;
            case ColorViewMode::Saturation:
                strip[i] = texelOf(ColorConverter::ConvertHSL(colour.H, u, colour.L));
                break;
            case ColorViewMode::Lightness:
                strip[i] = texelOf(ColorConverter::ConvertHSL(colour.H, colour.S, u));
                break;
            case ColorViewMode::Red:
                strip[i] = texelOf(tb::Color{u, colour.G / 255.0f, colour.B / 255.0f, 1.0f});
                break;
            case ColorViewMode::Green:
                strip[i] = texelOf(tb::Color{colour.R / 255.0f, u, colour.B / 255.0f, 1.0f});
                break;
            case ColorViewMode::Blue:
                strip[i] = texelOf(tb::Color{colour.R / 255.0f, colour.G / 255.0f, u, 1.0f});
                break;
            case ColorViewMode::NONE:
                break;  // stays transparent black
        }
    }
    return strip;
}

}  // namespace tb

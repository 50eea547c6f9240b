#pragma once
// PNG encode and decode through libpng. Every failure is a log line and an empty result;
// corrupt, truncated or hostile input never crashes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/Image.h"

namespace tb {

// zlib level 0..9 (out of range is clamped, with a log line). Rows are written unfiltered:
// for flat cartoon frames that is several times faster at a small cost in size.
// Returns no bytes on failure (an empty image, for one).
std::vector<std::uint8_t> encodePng(const Image& image, int level = 1);

// Any PNG colour type and bit depth, converted to RGBA8. Checks every chunk's CRC and reads
// through IEND, so a flipped bit or a cut-off file is refused.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes);

// The largest picture a caller accepts. Checked against the header before any pixel is read.
struct PngLimits {
    int maxSide = Image::kMaxSide;
    std::size_t maxPixels = Image::kMaxPixels;
};
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const PngLimits& limits);

// Width and height as the header states them; nothing when the bytes do not begin with a PNG
// signature and an image header.
struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
std::optional<PngSize> pngSize(std::span<const std::uint8_t> bytes);

std::optional<Image> loadPng(const std::filesystem::path& path);

}  // namespace tb

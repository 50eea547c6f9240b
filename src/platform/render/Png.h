#pragma once
// PNG encode and decode through libpng. Every failure is a log line and an empty result;
// corrupt, truncated or hostile input never crashes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Image.h"

namespace tb {

// zlib level 0..9 (out of range is clamped, with a log line). Rows are written unfiltered:
// for flat cartoon frames that is several times faster at a small cost in size.
// Returns no bytes on failure (an empty image, for one).
std::vector<std::uint8_t> encodePng(const Image& image, int level = 1);

// A UTF-8 text chunk (iTXt, uncompressed) written before the pixels. Keywords are 1..79
// printable Latin-1 characters.
struct PngText {
    std::string keyword;
    std::string text;
};
std::vector<std::uint8_t> encodePng(const Image& image, int level, std::span<const PngText> texts);

// The same PNG with an iTXt chunk for each text inserted after its header, replacing any text
// chunk of the same keyword, and ending at its end chunk; empty when the bytes are not a
// well-formed chunk stream (CRCs are checked). The pixels are not decoded.
std::vector<std::uint8_t> withPngTexts(std::span<const std::uint8_t> png, std::span<const PngText> texts);

// Any PNG colour type and bit depth, converted to RGBA8. Checks every chunk's CRC and reads
// through IEND, so a flipped bit or a cut-off file is refused.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes);

// The largest picture a caller accepts. Checked against the header before any pixel is read.
struct PngLimits {
    int maxSide = Image::kMaxSide;
    std::size_t maxPixels = Image::kMaxPixels;
};
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const PngLimits& limits);
// Also hands back the text chunks (tEXt, zTXt, iTXt, before or after the pixels), when texts
// is given.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const PngLimits& limits,
                               std::vector<PngText>* texts);

// Width and height as the header states them; nothing when the bytes do not begin with a PNG
// signature and an image header.
struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
std::optional<PngSize> pngSize(std::span<const std::uint8_t> bytes);

std::optional<Image> loadPng(const std::filesystem::path& path);

}  // namespace tb

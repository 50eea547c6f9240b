#pragma once
// An RGBA8 picture in memory: straight (not premultiplied) alpha, rows top to bottom.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tb {

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

class Image {
  public:
    // Largest side and pixel count accepted anywhere (decoding, creation): a 4K frame fits
    // many times over, and a hostile header cannot make us allocate gigabytes.
    static constexpr int kMaxSide = 16384;
    static constexpr std::size_t kMaxPixels = std::size_t{1} << 26;

    Image() = default;
    // Transparent black. Sizes that are not positive or are too large give an empty image
    // and a log line.
    Image(int width, int height);
    Image(int width, int height, Rgba8 fill);
    // Takes over ready pixels (width * height * 4 bytes); nothing when the sizes disagree.
    static std::optional<Image> fromRgba(int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    std::size_t stride() const { return static_cast<std::size_t>(width_) * 4; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Outside the picture: reads give transparent black, writes are ignored.
    Rgba8 pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba8 value);
    void fill(Rgba8 value);

    // width * height * 4 bytes, r g b a per pixel.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }

    static bool validSize(int width, int height);

    friend bool operator==(const Image&, const Image&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace tb

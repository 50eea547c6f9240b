#pragma once
// A texture made at run time: RGBA8 texels kept in memory, uploaded to the renderer when
// applied. Texel (0, 0) is the top-left corner, rows go down, as in Image.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/render/Image.h"

namespace tb {

class Texture {
  public:
    // Transparent black; sizes out of range give an empty (0 x 0) texture and a log line.
    Texture(int width, int height, std::string name = {});
    explicit Texture(Image image, std::string name = {});
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> create(int width, int height, std::string name = {});
    static std::shared_ptr<Texture> fromImage(Image image, std::string name = {});
    // nullptr and a log line when the file is missing or not a PNG.
    static std::shared_ptr<Texture> loadPng(const std::filesystem::path& path);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const std::string& name() const { return name_; }

    // Texel access; changes show once apply() is called. Outside the texture reads give
    // transparent black and writes are ignored.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    Rgba8 getPixel32(int x, int y) const { return image_.pixel(x, y); }
    void setPixel32(int x, int y, Rgba8 c) { image_.setPixel(x, y, c); }
    // Bulk access: the texels themselves (write them, then apply()).
    Image& pixels() { return image_; }
    const Image& image() const { return image_; }
    // Replaces all texels (and the size); applies.
    void setImage(Image image);

    // Uploads the texels: the renderer picks them up at its next draw.
    void apply();

    // Changes each apply; with id() it keys the renderer's caches.
    std::uint64_t generation() const { return generation_; }
    std::uint64_t id() const { return id_; }
    // Expires when the texture is destroyed, so caches can drop what they hold for it.
    std::weak_ptr<void> lifeToken() const { return life_; }

  private:
    Image image_;
    std::string name_;
    std::uint64_t generation_ = 1;
    std::uint64_t id_;
    std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace tb

/*
 * Keeps texels in memory with an id and a generation number by which caches recognise them.
 * Writing texels leaves the generation alone; apply() raises it, and that is how TextureCache
 * learns its upload is stale. Nothing here talks to the renderer.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"
#include "platform/render/Png.h"

namespace tb {

namespace {
// Shared by both constructors, so no two textures get the same id, even when one takes the place
// of a destroyed one. Being atomic, it allows textures to be constructed on several threads.
std::atomic<std::uint64_t> nextTextureId{1};
}


Texture::Texture(int width, int height, std::string name)
    : image_(width, height), name_(std::move(name)), id_(nextTextureId++) {}

Texture::Texture(Image image, std::string name)
    : image_(std::move(image)), name_(std::move(name)), id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::create(int width, int height, std::string name) {
    return std::make_shared<Texture>(width, height, std::move(name));
}

std::shared_ptr<Texture> Texture::fromImage(Image image, std::string name) {
    return std::make_shared<Texture>(std::move(image), std::move(name));
}

std::shared_ptr<Texture> Texture::loadPng(const std::filesystem::path& path) {
    auto image = tb::loadPng(path);
    if (!image) {
        Log::errorf("texture not loaded: {}", path.string());
        return nullptr;
    }
    return fromImage(std::move(*image), path.stem().string());
}

Color Texture::getPixel(int x, int y) const {
    const Rgba8 p = image_.pixel(x, y);
    return Color::fromBytes(p.r, p.g, p.b, p.a);
}

void Texture::setPixel(int x, int y, Color c) {
    const auto b = c.toBytes();
    image_.setPixel(x, y, {b[0], b[1], b[2], b[3]});
}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    apply();
}

void Texture::apply() {
    ++generation_;
}

}  // namespace tb

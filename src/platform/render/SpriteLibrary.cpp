#include "platform/render/SpriteLibrary.h"

#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Png.h"

namespace tb {

SpriteLibrary::SpriteLibrary(Runtime& rt) : rt_(rt) {
    rt.services().set<SpriteLibrary>(this);
    std::weak_ptr<char> alive = alive_;
    rt.addUnloadHook([this, alive] {
        if (!alive.expired()) unloadUnused();
    });
}

SpriteLibrary::~SpriteLibrary() {
    if (rt_.services().get<SpriteLibrary>() == this) rt_.services().set<SpriteLibrary>(nullptr);
}

SpritePtr SpriteLibrary::makeTrimmed(const Image& image, Vec2 pivot, float ppu, std::string name) {
    const IntRect whole{0, 0, image.width(), image.height()};
    const auto bounds = Sprite::visibleBounds(image, whole);
    if (!bounds) {
        // Nothing visible: a sprite that keeps its size and draws nothing.
        auto s = std::make_shared<Sprite>(Texture::create(1, 1, name), IntRect{0, 0, 0, 0}, pivot, ppu, name);
        s->setPlacement(image.width(), image.height(), 0, 0);
        return s;
    }
    // Keep only the visible texels, so the texture, its tinted copies and every draw are smaller.
    Image crop(bounds->w, bounds->h);
    for (int y = 0; y < bounds->h; ++y)
        std::memcpy(crop.data() + static_cast<std::size_t>(y) * crop.stride(),
                    image.data() + static_cast<std::size_t>(bounds->y + y) * image.stride() + bounds->x * 4,
                    crop.stride());
    auto tex = Texture::fromImage(std::move(crop), name);
    auto s = std::make_shared<Sprite>(tex, IntRect{0, 0, bounds->w, bounds->h}, pivot, ppu, std::move(name));
    s->setPlacement(image.width(), image.height(), bounds->x, bounds->y);
    return s;
}

SpritePtr SpriteLibrary::load(const std::filesystem::path& path, Vec2 pivot, float ppu, bool trim) {
    const std::filesystem::path full = path.is_absolute() || root_.empty() ? path : root_ / path;
    Key key{full.string(), pivot.x, pivot.y, ppu, trim};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto image = loadPng(full);
    if (!image) {
        Log::errorf("sprite not loaded: {}", full.string());
        return nullptr;
    }
    const std::string name = full.stem().string();
    SpritePtr s = trim ? makeTrimmed(*image, pivot, ppu, name)
                       : Sprite::create(Texture::fromImage(std::move(*image), name), pivot, ppu, name);
    cache_[key] = s;
    return s;
}

void SpriteLibrary::registerFolder(std::string name, std::vector<SpritePtr> sprites) {
    folders_[std::move(name)] = std::move(sprites);
}

bool SpriteLibrary::hasFolder(std::string_view name) const { return folders_.find(name) != folders_.end(); }

const std::vector<SpritePtr>& SpriteLibrary::folder(std::string_view name) const {
    static const std::vector<SpritePtr> none;
    auto it = folders_.find(name);
    if (it == folders_.end()) {
        Log::errorf("no resource folder named {}", name);
        return none;
    }
    return it->second;
}

void SpriteLibrary::unloadUnused() {
    std::erase_if(cache_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

}  // namespace tb

#pragma once
// Sprites loaded from PNG files by path, cached, trimmed to their visible texels (keeping their
// placement); and resource folders: named, ordered lists of sprites the scenes register and
// behaviours look up. A service: runtime.services().get<SpriteLibrary>().
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/render/Sprite.h"

namespace tb {

class Runtime;

class SpriteLibrary {
public:
    // Registers itself as a service and with Runtime::unloadUnusedAssets.
    explicit SpriteLibrary(Runtime& rt);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Relative paths given to load are taken from here.
    void setRoot(std::filesystem::path root) { root_ = std::move(root); }
    const std::filesystem::path& root() const { return root_; }

    // The sprite of a PNG file (the whole picture, trimmed unless trim is false), named after
    // the file's stem. Cached per (path, pivot, pixels per unit, trim). nullptr and a log line
    // when the file is missing or broken.
    SpritePtr load(const std::filesystem::path& path, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                   bool trim = true);
    // A sprite of the whole image, trimmed, keeping its size and placement.
    static SpritePtr makeTrimmed(const Image& image, Vec2 pivot, float pixelsPerUnit, std::string name);

    // Resource folders. Registering a name again replaces its list.
    void registerFolder(std::string name, std::vector<SpritePtr> sprites);
    bool hasFolder(std::string_view name) const;
    // The folder's sprites in order; empty and an error line when there is no such folder.
    const std::vector<SpritePtr>& folder(std::string_view name) const;

    // Drops cached sprites (and so their textures) that nothing outside the cache holds.
    void unloadUnused();
    std::size_t cachedCount() const { return cache_.size(); }

private:
    using Key = std::tuple<std::string, float, float, float, bool>;
    Runtime& rt_;
    std::filesystem::path root_;
    std::map<Key, SpritePtr> cache_;
    std::map<std::string, std::vector<SpritePtr>, std::less<>> folders_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace tb

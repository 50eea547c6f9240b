#pragma once
// Sprites loaded from PNG files by path, cached, trimmed to their visible texels (keeping their
// placement); and resource folders: named, ordered lists of sprites the scenes register and
// behaviours look up. A service: runtime.services().get<SpriteLibrary>().
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/render/ArtPack.h"
#include "platform/render/Sprite.h"

namespace tb {

class Runtime;
class WorkerPool;

class SpriteLibrary {
  public:
    // Registers itself as a service and with Runtime::unloadUnusedAssets.
    explicit SpriteLibrary(Runtime& rt);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // Relative paths given to load are taken from here. Reads the root's art pack, if it has one.
    void setRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }
    // A picture under the root: in the art pack, or a file.
    bool exists(const std::filesystem::path& relative) const;

    // Pictures in the art pack load when first shown rather than at load(): the sprite knows its
    // size and placement at once, its texture fills later. With workers the picture is decoded
    // on one of them and put in place at the start of a later frame; without (the default, for
    // tests) it is decoded on the spot when first shown.
    void setWorkers(int threads);
    // Other decoding for the same workers: `work` runs on one of them (at once without workers)
    // and returns what to run on the main thread with its result. Counted and waited for like
    // the pictures.
    void runInBackground(std::function<std::function<void()>()> work);
    // Waits for every picture asked for and puts each in place: what is shown is then there.
    void finishLoads();
    std::size_t pendingLoads() const;
    // Of those, the pictures (not other work run in the background).
    std::size_t pendingPictures() const { return requested_ - jobs_; }
    // Above this many decoded bytes of on-demand art, pictures nothing has shown for
    // unseenSeconds are let go (they load again when shown again).
    void setMemoryBudget(std::size_t bytes, double unseenSeconds);
    std::size_t residentBytes() const { return residentBytes_; }
    std::size_t residentPictures() const;
    const ArtPack& pack() const { return pack_; }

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
    class Deferred;
    struct Decoded;
    friend class Deferred;
    SpritePtr deferredSprite(const std::string& relative, const PackedPicture& p, Vec2 pivot, float ppu,
                             const std::string& name);
    void request(const std::shared_ptr<Deferred>& art);
    void place(Deferred& art, Image image);
    void applyDecoded();
    void trim(double now);

    using Key = std::tuple<std::string, float, float, float, bool>;
    Runtime& rt_;
    std::filesystem::path root_;
    ArtPack pack_;
    std::map<Key, SpritePtr> cache_;
    std::map<std::string, std::vector<SpritePtr>, std::less<>> folders_;
    struct Resident {
        std::weak_ptr<Deferred> art;
        std::size_t bytes = 0;
    };
    std::vector<Resident> resident_;  // loaded on-demand pictures
    std::size_t residentBytes_ = 0;
    std::size_t budget_ = 0;  // 0: keep everything
    double unseenSeconds_ = 30;
    double nextTrim_ = 0;
    std::size_t requested_ = 0;  // asked of the workers and not yet put in place
    std::size_t jobs_ = 0;       // of which runInBackground's
    int hook_ = -1;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    std::shared_ptr<Decoded> decoded_;
    // Last: its threads are joined before anything they hand results to goes.
    std::unique_ptr<WorkerPool> workers_;
};

}  // namespace tb

/*
 * Loads sprites from PNG files or an art pack and caches them by path and settings. A packed
 * picture gets its sprite at once, and its texels when a viewer first shows it: shown() calls
 * request, which decodes on a worker or in place, and place fills the texture on the main thread.
 * Worker results wait in Decoded until applyDecoded collects them. After each frame, trim may
 * empty the textures of pictures unseen for long, which then load again when shown.
 */
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/WorkerPool.h"
#include "platform/render/Png.h"
#include "platform/store/HostStorage.h"

namespace tb {

// One on-demand picture: what the sprite needs to fill its texture, and who shows it.
class SpriteLibrary::Deferred : public SpriteSource {
  public:
    enum class State { Unloaded, Pending, Loaded, Failed };
    SpriteLibrary* library = nullptr;
    // Sprites can outlive the library, so the raw library pointer is followed only after checking
    // this one.
    std::weak_ptr<char> libraryAlive;
    std::weak_ptr<Deferred> self;
    std::filesystem::path file;
    // Weak, because the sprite owns the texture: this record must not keep texels alive for a
    // sprite that is gone.
    std::weak_ptr<Texture> texture;
    int width = 0, height = 0;
    int viewers = 0;
    State state = State::Unloaded;
    double lastSeen = 0;

    // The first viewer starts the load and further ones are just counted. A Pending or Loaded
    // picture needs no request, and a Failed one is not tried again.
    void shown() override {
        if (++viewers != 1 || libraryAlive.expired()) return;
        if (state == State::Unloaded) library->request(self.lock());
    }
    // Frees nothing itself: the last viewer to leave stamps the time, from which trim measures how
    // long the picture has been unseen.
    void hidden() override {
        if (viewers > 0 && --viewers == 0 && !libraryAlive.expired())
            lastSeen = library->rt_.time().realtimeSinceStartup;
    }
    bool settled() const override { return state == State::Loaded || state == State::Failed; }
};

// Pictures decoded on the workers, waiting for the main thread.
struct SpriteLibrary::Decoded {
    // Guards both lists, which workers append to and the main thread empties.
    std::mutex mutex;
    std::vector<std::pair<std::weak_ptr<Deferred>, std::optional<Image>>> ready;
    std::vector<std::function<void()>> finished;  // runInBackground's main-thread halves
};

namespace {

// Reads a packed picture and checks it is the size its index entry says.
std::optional<Image> decodePacked(const std::filesystem::path& file, int width, int height) {
#ifdef __EMSCRIPTEN__
    host::waitForAsset(file);  // the page fetches art packs as they are first needed
#endif
    auto image = loadPng(file);
    if (!image) return std::nullopt;
    // The sprite's rect was made from the index size before the file was read, so a picture of
    // another size would not match it.
    if (image->width() != width || image->height() != height) {
        Log::errorf("art pack: {} is {} x {}, its index says {} x {}; not shown", file.string(),
                    image->width(), image->height(), width, height);
        return std::nullopt;
    }
    return image;
}

}  // namespace

SpriteLibrary::SpriteLibrary(Runtime& rt) : rt_(rt), decoded_(std::make_shared<Decoded>()) {
    rt.services().set<SpriteLibrary>(this);
    // The hooks capture a weak token beside this. The destructor removes the frame hook but not
    // the unload hook, which relies on the token to do nothing once the library is gone.
    std::weak_ptr<char> alive = alive_;
    rt.addUnloadHook([this, alive] {
        if (!alive.expired()) unloadUnused();
    });
    hook_ = rt.addFrameHook(FramePhase::PostFrame, [this, alive] {
        if (!alive.expired() && budget_ > 0) trim(rt_.time().realtimeSinceStartup);
    });
}

SpriteLibrary::~SpriteLibrary() {
    // The pool goes first, while the members its jobs reach through this, such as rt_, still
    // exist.
    workers_.reset();
    rt_.removeFrameHook(hook_);
    // Leaves the service alone if another library has been registered since.
    if (rt_.services().get<SpriteLibrary>() == this) rt_.services().set<SpriteLibrary>(nullptr);
}

void SpriteLibrary::setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    pack_ = ArtPack{};
    if (!root_.empty()) pack_.load(root_ / ArtPack::kIndex);
}

bool SpriteLibrary::exists(const std::filesystem::path& relative) const {
    if (relative.empty()) return false;
    // A packed picture counts as existing even without a loose file. The pack is searched with
    // forward slashes on every platform, as in load.
    if (pack_.find(relative.generic_string())) return true;
    std::error_code ec;
    return std::filesystem::exists(relative.is_absolute() || root_.empty() ? relative : root_ / relative, ec);
}

void SpriteLibrary::setWorkers(int threads) {
    // Results still on their way are applied before their pool goes. With zero threads, later
    // loads run on the calling thread.
    finishLoads();
    workers_.reset();
    if (threads > 0) workers_ = std::make_unique<WorkerPool>(threads);
}

void SpriteLibrary::setMemoryBudget(std::size_t bytes, double unseenSeconds) {
    // A budget of 0 turns trimming off, since the frame hook then skips trim.
    budget_ = bytes;
    unseenSeconds_ = unseenSeconds;
}

std::size_t SpriteLibrary::pendingLoads() const {
    // Counts runInBackground jobs as well as pictures.
    return requested_;
}

std::size_t SpriteLibrary::residentPictures() const {
    return static_cast<std::size_t>(std::count_if(resident_.begin(), resident_.end(),
                                                  [](const Resident& r) { return !r.art.expired(); }));
}

// The packed file holds just the visible part. With a full size of 1000 x 800 and visible {100,
// 50, 300, 200}, the sprite draws {0, 0, 300, 200} of its texture and is placed at trim offset
// (100, 50).
SpritePtr SpriteLibrary::deferredSprite(const std::string& relative, const PackedPicture& p, Vec2 pivot,
                                        float ppu, const std::string& name) {
    if (p.visible.empty()) {
        // Nothing visible: the same empty sprite a trimmed load makes.
        auto s = std::make_shared<Sprite>(Texture::create(1, 1, name), IntRect{0, 0, 0, 0}, pivot, ppu, name);
        s->setPlacement(p.fullWidth, p.fullHeight, 0, 0);
        return s;
    }
    auto art = std::make_shared<Deferred>();
    art->library = this;
    art->libraryAlive = alive_;
    // Lets shown() pass request a shared pointer to this same record.
    art->self = art;
    art->file = ArtPack::packedFile(root_, relative);
    art->width = p.visible.w;
    art->height = p.visible.h;
    auto tex = std::make_shared<Texture>(Image{}, name);
    art->texture = tex;
    auto s = Sprite::deferred(tex, IntRect{0, 0, p.visible.w, p.visible.h}, pivot, ppu, name, art);
    s->setPlacement(p.fullWidth, p.fullHeight, p.visible.x, p.visible.y);
    return s;
}

void SpriteLibrary::request(const std::shared_ptr<Deferred>& art) {
    if (!art || art->state != Deferred::State::Unloaded) return;
    // Without workers the picture is decoded right here, so the texture is filled, or the load has
    // failed, before shown() returns.
    if (!workers_) {
        auto image = decodePacked(art->file, art->width, art->height);
        if (!image) {
            art->state = Deferred::State::Failed;
            return;
        }
        place(*art, std::move(*image));
        return;
    }
    art->state = Deferred::State::Pending;
    ++requested_;
    std::weak_ptr<Deferred> weak = art;
    std::weak_ptr<Decoded> decoded = decoded_;
    std::weak_ptr<char> alive = alive_;
    // The job takes copies of the path and size and merely carries the weak record along, so the
    // state of a Deferred is touched on the main thread alone. If Decoded is gone, the job ends
    // without using this.
    workers_->post([this, weak, decoded, alive, file = art->file, w = art->width, h = art->height] {
        auto image = decodePacked(file, w, h);
        auto out = decoded.lock();
        if (!out) return;
        {
            std::lock_guard lock(out->mutex);
            out->ready.emplace_back(weak, std::move(image));
        }
        rt_.mainThread().post([this, alive] {
            if (!alive.expired()) applyDecoded();
        });
    });
}

// Does nothing when the sprite and its texture went away during the load. The byte count is read
// before the image is moved into the texture.
void SpriteLibrary::place(Deferred& art, Image image) {
    auto tex = art.texture.lock();
    if (!tex) return;
    const std::size_t bytes = image.pixels().size();
    residentBytes_ += bytes;
    tex->setImage(std::move(image));
    art.state = Deferred::State::Loaded;
    // The viewers may have left while the picture was loading. Counting from now gives it the full
    // unseen time before trim may drop it.
    if (art.viewers == 0) art.lastSeen = rt_.time().realtimeSinceStartup;
    resident_.push_back({art.self, bytes});
}

// work runs on a worker and the function it returns runs later on the main thread; without workers
// both run here, one after the other.
void SpriteLibrary::runInBackground(std::function<std::function<void()>()> work) {
    if (!work) return;
    if (!workers_) {
        if (auto done = work()) done();
        return;
    }
    ++requested_;
    ++jobs_;
    std::weak_ptr<Decoded> decoded = decoded_;
    std::weak_ptr<char> alive = alive_;
    workers_->post([this, decoded, alive, work = std::move(work)] {
        auto done = work();
        auto out = decoded.lock();
        if (!out) return;
        {
            std::lock_guard lock(out->mutex);
            // A job that returns no function still queues an empty one, so that applyDecoded
            // lowers the counts for it.
            out->finished.push_back(done ? std::move(done) : [] {});
        }
        rt_.mainThread().post([this, alive] {
            if (!alive.expired()) applyDecoded();
        });
    });
}

void SpriteLibrary::applyDecoded() {
    std::vector<std::pair<std::weak_ptr<Deferred>, std::optional<Image>>> batch;
    std::vector<std::function<void()>> finished;
    {
        std::lock_guard lock(decoded_->mutex);
        batch.swap(decoded_->ready);
        finished.swap(decoded_->finished);
    }
    for (auto& fn : finished) {
        if (requested_ > 0) --requested_;
        if (jobs_ > 0) --jobs_;
        fn();
    }
    for (auto& [weak, image] : batch) {
        // Lowered before the checks below, because a result whose sprite is gone must still be
        // counted off or finishLoads would wait for it.
        if (requested_ > 0) --requested_;
        auto art = weak.lock();
        if (!art || art->state != Deferred::State::Pending) continue;
        if (!image) {
            art->state = Deferred::State::Failed;
            continue;
        }
        place(*art, std::move(*image));
    }
}

void SpriteLibrary::finishLoads() {
    // The workers hand each result over through the main-thread queue as well; taking them
    // here first leaves those hand-offs with nothing to do.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls until nothing is outstanding, sleeping briefly between rounds. Work started by a
    // finished function raises requested_ again and is waited for too, within the same 60 seconds.
    while (requested_ > 0) {
        applyDecoded();
        if (requested_ == 0) break;
        if (!workers_ || std::chrono::steady_clock::now() > deadline) {
            Log::errorf("sprite library: {} pictures did not load in time", requested_);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void SpriteLibrary::trim(double now) {
    if (now < nextTrim_) return;
    nextTrim_ = now + 1.0;  // once a second is plenty
    // Pictures whose sprites are gone took their texels with them.
    std::erase_if(resident_, [this](const Resident& r) {
        if (!r.art.expired()) return false;
        // The subtraction is capped because the total is unsigned and would wrap around below
        // zero.
        residentBytes_ -= std::min(residentBytes_, r.bytes);
        return true;
    });
    // Being over the budget is not enough to drop a picture: it must also be loaded, have no
    // viewer and have been unseen for unseenSeconds_. The total can therefore stay above the
    // budget.
    if (residentBytes_ <= budget_) return;
    std::vector<std::pair<double, std::size_t>> idle;  // (last seen, index)
    for (std::size_t i = 0; i < resident_.size(); ++i)
        if (auto a = resident_[i].art.lock(); a && a->state == Deferred::State::Loaded && a->viewers == 0 &&
                                              now - a->lastSeen >= unseenSeconds_)
            idle.emplace_back(a->lastSeen, i);
    // Longest unseen first.
    std::sort(idle.begin(), idle.end());
    std::vector<bool> dropped(resident_.size(), false);
    // With a budget of 100 MB, 130 MB resident and three idle pictures of 20 MB, the two longest
    // unseen go, leaving 90 MB, and the third stays.
    for (const auto& [seen, i] : idle) {
        if (residentBytes_ <= budget_) break;
        auto a = resident_[i].art.lock();
        // The sprite stays valid with an empty texture. Going back to Unloaded is what lets the
        // next shown() request the picture again.
        if (auto tex = a->texture.lock()) tex->setImage(Image{});
        a->state = Deferred::State::Unloaded;
        residentBytes_ -= std::min(residentBytes_, resident_[i].bytes);
        dropped[i] = true;
    }
    // Entries were only marked in the loop above, because removing them there would shift the
    // indices held in idle. Here the counter walks dropped in step with resident_.
    std::size_t at = 0;
    std::erase_if(resident_, [&](const Resident&) { return dropped[at++]; });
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
    // Copied row by row, since the rows of the crop are shorter than those of the source. Each
    // source row starts bounds->x * 4 bytes in, at four bytes a texel.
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
    // Pivot, scale and trim are part of the key, so one file loaded with two pivots gives two
    // separate sprites.
    Key key{full.string(), pivot.x, pivot.y, ppu, trim};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // The pack serves trimmed loads of relative paths under a root; the rest read the file now. A
    // packed sprite is returned before its file is opened, so a bad file shows up when the sprite
    // is first shown, not as a null here.
    if (trim && !path.is_absolute() && !root_.empty())
        if (const PackedPicture* p = pack_.find(path.generic_string())) {
            auto s = deferredSprite(path.generic_string(), *p, pivot, ppu, full.stem().string());
            cache_[key] = s;
            return s;
        }
    auto image = loadPng(full);
    // A failure is not cached, so the next call for the same path reads the file again.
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

bool SpriteLibrary::hasFolder(std::string_view name) const {
    return folders_.find(name) != folders_.end();
}

const std::vector<SpritePtr>& SpriteLibrary::folder(std::string_view name) const {
    // Static, so the reference returned for an unknown name stays valid after the call.
    static const std::vector<SpritePtr> none;
    auto it = folders_.find(name);
    if (it == folders_.end()) {
        Log::errorf("no resource folder named {}", name);
        return none;
    }
    return it->second;
}

void SpriteLibrary::unloadUnused() {
    // A count of 1 means the cache is the sole owner. Sprites in a registered folder or in use
    // elsewhere have more and stay. A dropped packed sprite takes its Deferred with it, and trim
    // later removes the expired entry and its bytes.
    std::erase_if(cache_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

}  // namespace tb

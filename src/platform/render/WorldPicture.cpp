/*
 * Turns the world's sprites into an Image by drawing them on an off-screen software renderer. The
 * world is first read into plain pieces, already sorted, and a frame without callbacks; drawing
 * uses nothing else, so it can run on another thread. One entry point reads and draws in a single
 * call. The other shares a job between main-thread steps and the worker: the steps repost
 * themselves while sources load, hand over the drawing, then report progress from an atomic count
 * until the job finishes.
 */
#include "platform/render/WorldPicture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureCache.h"

namespace tb {

namespace {

// Climbs from the object to its root, so an inactive, dying or skipped ancestor removes its whole
// subtree. The skip callback is therefore asked about ancestors too, once for each descendant that
// gets that far.
bool live(const GameObject& obj, const WorldView& view) {
    for (const GameObject* o = &obj; o; o = o->parent()) {
        if (!o->activeSelf() || o->isDestroying()) return false;
        if (view.skip && view.skip(*o)) return false;
    }
    return true;
}

struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    // The renderer draws into the surface, so it has to go first.
    ~Target() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
};

// What one renderer draws, read off the world so the drawing can happen later or elsewhere.
struct Piece {
    SpritePtr sprite;
    SpritePtr own;  // the renderer's own picture, drawn when `sprite` has no texels
    // Replaces only the texture; the rect, trim and size still come from the sprite.
    TexturePtr materialTexture;
    Color tint;
    bool flipX = false, flipY = false;
    Mat4 matrix;
};

// The view without its callbacks.
struct Frame {
    int width = 0, height = 0;
    Vec2 centre{};
    float pixelsPerUnit = 100;
    bool transparent = false, smooth = true;
    Color background{0, 0, 0, 0};
};

Frame frameOf(Runtime& rt, const WorldView& view) {
    Frame f{view.width, view.height, view.centre, view.pixelsPerUnit, view.transparent, view.smooth,
            Color{0, 0, 0, 0}};
    if (!view.transparent) {
        // Opaque black stands when there is no main camera.
        f.background = {0, 0, 0, 1};
        if (Camera* cam = Camera::main(rt)) f.background = cam->backgroundColor();
    }
    return f;
}

std::vector<Piece> collect(Runtime& rt, const WorldView& view) {
    SortingLayers* layers = rt.services().get<SortingLayers>();
    std::vector<DrawItem> items;
    rt.forEachObject([&](GameObject& o) {
        if (!live(o, view)) return;
        for (auto* sr : o.getComponents<SpriteRenderer>())
            if (sr->enabled() && sr->sprite())
                items.push_back({layers ? layers->order(sr->sortingLayerName()) : 0, sr->sortingOrder(),
                                 sr->sequence(), sr, -1});
    });
    sortDrawItems(items);
    std::vector<Piece> pieces;
    pieces.reserve(items.size());
    for (const DrawItem& it : items) {
        const SpriteRenderer& sr = *it.sprite;
        Piece p;
        p.own = sr.sprite();
        p.sprite = view.art ? view.art(sr) : nullptr;
        if (!p.sprite) p.sprite = p.own;
        p.tint = sr.color();
        if (const Material* m = sr.material().get()) {
            // Channels multiply: a half-transparent sprite (0.5) under a half-transparent material
            // (0.5) is drawn at 0.25.
            p.tint = {p.tint.r * m->color().r, p.tint.g * m->color().g, p.tint.b * m->color().b,
                      p.tint.a * m->color().a};
            p.materialTexture = m->mainTexture();
        }
        p.flipX = sr.flipX();
        p.flipY = sr.flipY();
        p.matrix = sr.gameObject().worldMatrix();
        pieces.push_back(std::move(p));
    }
    return pieces;
}

void drawOne(SDL_Renderer* sdl, TextureCache& cache, const Piece& piece, const Frame& view) {
    const Sprite* chosen = piece.sprite.get();
    // A level that could not be read: the renderer's own picture stands in.
    if (chosen != piece.own.get() && (!chosen->texture() || chosen->texture()->width() == 0))
        chosen = piece.own.get();
    const Sprite& s = *chosen;
    TexturePtr tex = piece.materialTexture ? piece.materialTexture : s.texture();
    IntRect r = s.rect();
    if (!tex || r.empty() || s.fullWidth() <= 0 || s.fullHeight() <= 0) return;
    // A material's texture can be smaller than the sprite's rect. A rect at x 90, 20 wide, on a
    // texture 100 wide keeps 10 texels; the quad below is built from the reduced size, so those
    // texels keep their scale instead of stretching.
    r.w = std::min(r.w, tex->width() - r.x);
    r.h = std::min(r.h, tex->height() - r.y);
    if (r.empty()) return;
    const auto bytes = piece.tint.toBytes();
    // Tested before the cache is asked, so an invisible piece costs no upload or tinted copy.
    if (bytes[3] == 0) return;
    const TextureCache::Source src = cache.source(*tex, r, bytes);
    if (!src.tex) return;
    SDL_SetTextureScaleMode(src.tex, view.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);

    // The visible texels inside the full rect, in the sprite's local units (y up).
    const float ppu = s.pixelsPerUnit();
    const Vec2 lo = s.localMin();
    float x0 = lo.x + s.trimX() / ppu, x1 = x0 + r.w / ppu;
    // Trim is counted down from the top edge while local y runs up. With 100 pixels per unit, a
    // full height of 64, a trim of 4, 50 visible rows and a lower edge at -0.32, y1 is 0.28 and y0
    // is -0.22.
    float y1 = lo.y + (s.fullHeight() - s.trimY()) / ppu, y0 = y1 - r.h / ppu;
    // Flips mirror about the pivot; the mirrored quad is found below.
    if (piece.flipX) x0 = -x0, x1 = -x1;
    if (piece.flipY) y0 = -y0, y1 = -y1;
    const Mat4& m = piece.matrix;
    // World y runs up and picture y runs down, hence the opposite signs. In an 800x600 picture at
    // 100 pixels per unit, a point one unit right of and one above the centre lands at (500, 200).
    auto screen = [&](float x, float y) {
        const Vec3 w = m.transformPoint({x, y, 0});
        return Vec2{(w.x - view.centre.x) * view.pixelsPerUnit + view.width * 0.5f,
                    view.height * 0.5f - (w.y - view.centre.y) * view.pixelsPerUnit};
    };
    const Vec2 bl = screen(x0, y0), br = screen(x1, y0), tl = screen(x0, y1), tr = screen(x1, y1);
    const Vec2 du = br - bl, dv = tl - bl;
    const float qw = du.length(), qh = dv.length();
    // A quad squashed to nothing, as by a zero scale, has no usable direction for the angle.
    if (qw < 1e-4f || qh < 1e-4f) return;
    const Vec2 c = (bl + tr) * 0.5f;
    double angle = std::atan2(du.y, du.x) * 180.0 / 3.14159265358979323846;
    int flip = SDL_FLIP_NONE;
    // An unmirrored quad gives a negative cross product here because screen y runs down; a
    // positive one means one mirroring, by a flip or a negative scale. For flipX alone, du points
    // left: the angle is 180 and the vertical flip is set, then the half-turn step below toggles
    // both flips and leaves angle 0 with only the horizontal one.
    if (du.x * dv.y - du.y * dv.x > 0) flip ^= SDL_FLIP_VERTICAL;
    // A half turn equals both flips, so the copy needs no rotation. The outer fabs accepts -180 as
    // well as 180.
    if (std::fabs(std::fabs(angle) - 180.0) < 1e-3) {
        angle = 0;
        flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
    }
    const SDL_Rect from{r.x - src.ox, r.y - src.oy, r.w, r.h};
    // The box is given unrotated about the quad's centre, because SDL turns it about its middle
    // when no pivot is passed.
    const SDL_FRect to{c.x - qw * 0.5f, c.y - qh * 0.5f, qw, qh};
    SDL_RenderCopyExF(sdl, src.tex, &from, &to, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// Touches no game object: safe on a worker while the pieces' texels stay put.
Image draw(const Frame& view, const std::vector<Piece>& pieces, std::atomic<int>* drawn = nullptr) {
    Target t;
    t.surface = SDL_CreateRGBSurfaceWithFormat(0, view.width, view.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (t.surface) t.sdl = SDL_CreateSoftwareRenderer(t.surface);
    if (!t.sdl) {
        Log::errorf("world picture of {}x{} not made: {}", view.width, view.height, SDL_GetError());
        return {};
    }
    const auto b = view.background.toBytes();
    SDL_SetRenderDrawBlendMode(t.sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(t.sdl, b[0], b[1], b[2], b[3]);
    SDL_RenderClear(t.sdl);
    // Declared after the target so that on an early return its textures are destroyed before their
    // renderer.
    TextureCache cache;
    cache.attach(t.sdl);
    for (const Piece& p : pieces) {
        drawOne(t.sdl, cache, p, view);
        // The software renderer draws when flushed; flushing each piece makes the count honest.
        if (drawn) {
            SDL_RenderFlush(t.sdl);
            drawn->fetch_add(1);
        }
    }
    SDL_RenderFlush(t.sdl);
    Image out(view.width, view.height);
    // RGBA32 means bytes in the order R, G, B, A on either endianness; the loop below relies on
    // alpha being the fourth.
    if (out.empty() || SDL_RenderReadPixels(t.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(),
                                            static_cast<int>(out.stride())) != 0) {
        Log::errorf("world picture not read: {}", SDL_GetError());
        return {};
    }
    cache.clear();
    if (!view.transparent) return out;
    // Drawn over nothing, the colours came out multiplied by their coverage.
    std::uint8_t* p = out.data();
    // Divides the coverage back out, rounding to nearest: a stored 64 at alpha 128 becomes 128.
    // Alpha 0 would divide by zero and 255 would change nothing; the cap stops a channel slightly
    // above its alpha from wrapping.
    for (std::size_t i = 0; i < out.pixels().size(); i += 4) {
        const unsigned a = p[i + 3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k)
            p[i + k] = static_cast<std::uint8_t>(std::min(255u, (p[i + k] * 255u + a / 2) / a));
    }
    return out;
}

bool validView(const WorldView& view) {
    // Written as a negated comparison so that NaN is refused too.
    if (!Image::validSize(view.width, view.height) || !(view.pixelsPerUnit > 0)) {
        Log::errorf("world picture: bad size {}x{}", view.width, view.height);
        return false;
    }
    return true;
}

// A picture on its way: the pieces' pictures are kept shown (so loaded and not let go) until
// it is drawn.
struct Later {
    Frame frame;
    std::vector<Piece> pieces;
    // Each source appears once and has had one shown() call, which finish() pairs with one
    // hidden().
    std::vector<std::shared_ptr<SpriteSource>> held;
    std::function<void(Image)> done;
    std::function<void(float)> progress;
    // Raised by the worker while the main thread reads it for progress, hence atomic.
    std::atomic<int> drawn{0};
    bool drawing = false, finished = false;
    std::chrono::steady_clock::time_point giveUp;

    // Main thread.
    void finish(Image picture) {
        // Set first, so a step still waiting in the queue returns without reposting. The caller's
        // function runs last, once the pieces and sources have been released.
        finished = true;
        pieces.clear();
        for (auto& s : held) s->hidden();
        held.clear();
        // Nothing the caller handed in may go with the worker's last hold on this.
        progress = {};
        if (auto fn = std::move(done)) fn(std::move(picture));
    }
};

// One turn of the job on the main thread: wait for the sources, start the drawing once, then
// report. Posted turns share ownership of the job but hold the runtime by reference, so the
// runtime must outlive them.
void step(Runtime& rt, const std::shared_ptr<Later>& job) {
    if (job->finished) return;
    if (!job->drawing) {
        const bool settled =
            std::all_of(job->held.begin(), job->held.end(), [](const auto& s) { return s->settled(); });
        // Past the deadline the job goes ahead with whatever has loaded, so a stuck source cannot
        // hold it forever.
        if (!settled && std::chrono::steady_clock::now() < job->giveUp) {
            if (job->progress) job->progress(0);
            rt.mainThread().post([&rt, job] { step(rt, job); });
            return;
        }
        if (!settled) Log::errorf("world picture: some pictures did not load in time; drawn without them");
        job->drawing = true;
        auto* library = rt.services().get<SpriteLibrary>();
        if (!library) {
            job->finish(draw(job->frame, job->pieces));
            return;
        }
        library->runInBackground([job]() -> std::function<void()> {
            // Held by pointer so the returned function stays copyable, as std::function requires,
            // and can still move the image out.
            auto picture = std::make_shared<Image>(draw(job->frame, job->pieces, &job->drawn));
            return [job, picture] { job->finish(std::move(*picture)); };
        });
        // The library may have run the work and its completion before returning; nothing is left
        // to report then.
        if (job->finished) return;
    }
    // Only the size of the pieces is read here, as the worker is reading them too. With 3 of 12
    // drawn this reports 0.25.
    if (job->progress && !job->pieces.empty())
        job->progress(std::min(1.0f, static_cast<float>(job->drawn.load()) / job->pieces.size()));
    rt.mainThread().post([&rt, job] { step(rt, job); });
}

}  // namespace

Image renderWorldPicture(Runtime& rt, const WorldView& view) {
    if (!validView(view)) return {};
    // Pictures the world shows but whose texels are still on their way.
    if (auto* library = rt.services().get<SpriteLibrary>()) library->finishLoads();
    return draw(frameOf(rt, view), collect(rt, view));
}

void renderWorldPictureLater(Runtime& rt, const WorldView& view, std::function<void(Image)> done,
                             std::function<void(float)> progress) {
    if (!validView(view)) {
        // Here the callback runs before this function returns. That can also happen on the normal
        // path, since the first step is called directly below.
        if (done) done({});
        return;
    }
    auto job = std::make_shared<Later>();
    job->frame = frameOf(rt, view);
    job->pieces = collect(rt, view);
    job->done = std::move(done);
    job->progress = std::move(progress);
    job->giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Both pictures are held because the choice between them is made only at drawing time. Shared
    // sources are entered once, to keep shown() and hidden() balanced.
    for (const Piece& p : job->pieces)
        for (const SpritePtr& s : {p.sprite, p.own})
            if (s && s->source() &&
                std::find(job->held.begin(), job->held.end(), s->source()) == job->held.end()) {
                s->source()->shown();
                job->held.push_back(s->source());
            }
    step(rt, job);
}

}  // namespace tb

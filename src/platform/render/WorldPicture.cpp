#include "platform/render/WorldPicture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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
    ~Target() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
};

void drawOne(SDL_Renderer* sdl, TextureCache& cache, const SpriteRenderer& sr, const WorldView& view) {
    const Sprite& s = *sr.sprite();
    TexturePtr tex = s.texture();
    Color tint = sr.color();
    if (const Material* m = sr.material().get()) {
        tint = {tint.r * m->color().r, tint.g * m->color().g, tint.b * m->color().b, tint.a * m->color().a};
        if (m->mainTexture()) tex = m->mainTexture();
    }
    IntRect r = s.rect();
    if (!tex || r.empty() || s.fullWidth() <= 0 || s.fullHeight() <= 0) return;
    r.w = std::min(r.w, tex->width() - r.x);
    r.h = std::min(r.h, tex->height() - r.y);
    if (r.empty()) return;
    const auto bytes = tint.toBytes();
    if (bytes[3] == 0) return;
    const TextureCache::Source src = cache.source(*tex, r, bytes);
    if (!src.tex) return;
    SDL_SetTextureScaleMode(src.tex, view.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);

    // The visible texels inside the full rect, in the sprite's local units (y up).
    const float ppu = s.pixelsPerUnit();
    const Vec2 lo = s.localMin();
    float x0 = lo.x + s.trimX() / ppu, x1 = x0 + r.w / ppu;
    float y1 = lo.y + (s.fullHeight() - s.trimY()) / ppu, y0 = y1 - r.h / ppu;
    // Flips mirror about the pivot; the mirrored quad is found below.
    if (sr.flipX()) x0 = -x0, x1 = -x1;
    if (sr.flipY()) y0 = -y0, y1 = -y1;
    const Mat4 m = sr.gameObject().worldMatrix();
    auto screen = [&](float x, float y) {
        const Vec3 w = m.transformPoint({x, y, 0});
        return Vec2{(w.x - view.centre.x) * view.pixelsPerUnit + view.width * 0.5f,
                    view.height * 0.5f - (w.y - view.centre.y) * view.pixelsPerUnit};
    };
    const Vec2 bl = screen(x0, y0), br = screen(x1, y0), tl = screen(x0, y1), tr = screen(x1, y1);
    const Vec2 du = br - bl, dv = tl - bl;
    const float qw = du.length(), qh = dv.length();
    if (qw < 1e-4f || qh < 1e-4f) return;
    const Vec2 c = (bl + tr) * 0.5f;
    double angle = std::atan2(du.y, du.x) * 180.0 / 3.14159265358979323846;
    int flip = SDL_FLIP_NONE;
    if (du.x * dv.y - du.y * dv.x > 0) flip ^= SDL_FLIP_VERTICAL;
    if (std::fabs(std::fabs(angle) - 180.0) < 1e-3) {
        angle = 0;
        flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
    }
    const SDL_Rect from{r.x - src.ox, r.y - src.oy, r.w, r.h};
    const SDL_FRect to{c.x - qw * 0.5f, c.y - qh * 0.5f, qw, qh};
    SDL_RenderCopyExF(sdl, src.tex, &from, &to, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace

Image renderWorldPicture(Runtime& rt, const WorldView& view) {
    if (!Image::validSize(view.width, view.height) || !(view.pixelsPerUnit > 0)) {
        Log::errorf("world picture: bad size {}x{}", view.width, view.height);
        return {};
    }
    // Pictures the world shows but whose texels are still on their way.
    if (auto* library = rt.services().get<SpriteLibrary>()) library->finishLoads();
    Target t;
    t.surface = SDL_CreateRGBSurfaceWithFormat(0, view.width, view.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (t.surface) t.sdl = SDL_CreateSoftwareRenderer(t.surface);
    if (!t.sdl) {
        Log::errorf("world picture of {}x{} not made: {}", view.width, view.height, SDL_GetError());
        return {};
    }
    Color bg{0, 0, 0, 0};
    if (!view.transparent) {
        bg = {0, 0, 0, 1};
        if (Camera* cam = Camera::main(rt)) bg = cam->backgroundColor();
    }
    const auto b = bg.toBytes();
    SDL_SetRenderDrawBlendMode(t.sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(t.sdl, b[0], b[1], b[2], b[3]);
    SDL_RenderClear(t.sdl);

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
    {
        TextureCache cache;
        cache.attach(t.sdl);
        for (const DrawItem& it : items) drawOne(t.sdl, cache, *it.sprite, view);
        SDL_RenderFlush(t.sdl);
        Image out(view.width, view.height);
        if (out.empty() || SDL_RenderReadPixels(t.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(),
                                                static_cast<int>(out.stride())) != 0) {
            Log::errorf("world picture not read: {}", SDL_GetError());
            return {};
        }
        cache.clear();
        if (!view.transparent) return out;
        // Drawn over nothing, the colours came out multiplied by their coverage.
        std::uint8_t* p = out.data();
        for (std::size_t i = 0; i < out.pixels().size(); i += 4) {
            const unsigned a = p[i + 3];
            if (a == 0 || a == 255) continue;
            for (int k = 0; k < 3; ++k)
                p[i + k] = static_cast<std::uint8_t>(std::min(255u, (p[i + k] * 255u + a / 2) / a));
        }
        return out;
    }
}

}  // namespace tb

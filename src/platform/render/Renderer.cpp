#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextEngine.h"

namespace tb {

namespace {

std::uint8_t mulByte(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

Color mulColor(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// RGBA bytes -> ARGB8888 words, optionally multiplied by a tint.
std::vector<std::uint32_t> toArgb(const Image& img, IntRect r, const std::array<std::uint8_t, 4>* tint) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(r.w) * r.h);
    for (int y = 0; y < r.h; ++y) {
        const std::uint8_t* src = img.data() + static_cast<std::size_t>(r.y + y) * img.stride() + r.x * 4;
        std::uint32_t* dst = out.data() + static_cast<std::size_t>(y) * r.w;
        for (int x = 0; x < r.w; ++x, src += 4) {
            std::uint8_t cr = src[0], cg = src[1], cb = src[2], ca = src[3];
            if (tint) {
                cr = mulByte(cr, (*tint)[0]);
                cg = mulByte(cg, (*tint)[1]);
                cb = mulByte(cb, (*tint)[2]);
                ca = mulByte(ca, (*tint)[3]);
            }
            dst[x] = (std::uint32_t{ca} << 24) | (std::uint32_t{cr} << 16) | (std::uint32_t{cg} << 8) | cb;
        }
    }
    return out;
}

bool allOpaque(const std::vector<std::uint32_t>& argb) {
    std::uint32_t all = 0xFF000000u;
    for (std::uint32_t p : argb) all &= p;
    return (all & 0xFF000000u) == 0xFF000000u;
}

// Texels without any transparency are copied instead of blended: the same pixels for a
// fraction of the work on the software renderer.
void setBlendFor(SDL_Texture* tex, const std::vector<std::uint32_t>& argb) {
    SDL_SetTextureBlendMode(tex, allOpaque(argb) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool safeFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (char ch : name)
        if (ch == '/' || ch == '\\' || ch == '\0' || static_cast<unsigned char>(ch) < 32) return false;
    return true;
}

// A polygon in the sprite's normalised full-rect coordinates (u right, v up, 0..1).
using Poly = std::vector<Vec2>;

Poly clipPoly(const Poly& in, float u0, float u1, float v0, float v1) {
    Poly p = in;
    auto clipEdge = [&](auto inside, auto intersect) {
        Poly out;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vec2 a = p[i], b = p[(i + 1) % p.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(intersect(a, b));
        }
        p = std::move(out);
    };
    auto lerpX = [](Vec2 a, Vec2 b, float x) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    auto lerpY = [](Vec2 a, Vec2 b, float y) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    clipEdge([&](Vec2 q) { return q.x >= u0; }, [&](Vec2 a, Vec2 b) { return lerpX(a, b, u0); });
    if (p.empty()) return p;
    clipEdge([&](Vec2 q) { return q.x <= u1; }, [&](Vec2 a, Vec2 b) { return lerpX(a, b, u1); });
    if (p.empty()) return p;
    clipEdge([&](Vec2 q) { return q.y >= v0; }, [&](Vec2 a, Vec2 b) { return lerpY(a, b, v0); });
    if (p.empty()) return p;
    clipEdge([&](Vec2 q) { return q.y <= v1; }, [&](Vec2 a, Vec2 b) { return lerpY(a, b, v1); });
    return p;
}

}  // namespace

struct Renderer::Impl : DrawContext {
    Renderer& owner;
    Runtime& rt;
    SDL_Renderer* sdl = nullptr;
    int w = 0, h = 0;
    // Only a software target gains from keeping copies at their drawn size; a GPU scales for free.
    bool keepScaledCopies = false;

    SortingLayers ownLayers;
    SortingLayers* layers = &ownLayers;
    std::vector<int> hookIds;
    std::shared_ptr<char> alive = std::make_shared<char>(0);

    struct Callback {
        int id;
        DrawSlot slot;
        DrawCallback fn;
        std::uint64_t seq;
        bool removed = false;
    };
    // Shared so a frame being drawn keeps what it walks even if a callback changes the list.
    std::vector<std::shared_ptr<Callback>> callbacks;
    int callbackSeq = 0;
    std::uint64_t callbacksVersion = 1;

    struct Snapshot {
        std::uint64_t changes = 0, textures = 0, materials = 0, layers = 0, callbacks = 0;
        int w = 0, h = 0;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    std::optional<Snapshot> drawn;  // what the last frame drawn showed
    std::uint64_t drawCount = 0;
    bool drawing = false;

    // Uploaded textures by texture id; tinted copies of a sprite's rect by (id, generation, rect, tint).
    struct Upload {
        std::weak_ptr<void> life;
        std::uint64_t generation = 0;
        SDL_Texture* tex = nullptr;
        int tw = 0, th = 0;
    };
    std::unordered_map<std::uint64_t, Upload> uploads;
    using TintKey = std::tuple<std::uint64_t, std::uint64_t, int, int, int, int, std::uint32_t>;
    struct Tinted {
        std::weak_ptr<void> life;
        SDL_Texture* tex = nullptr;
        bool used = true;
    };
    std::map<TintKey, Tinted> tinted;
    // Copies already scaled to the size they are drawn at, by (id, generation, texel rect, tint,
    // drawn size): a scaled blend on the software renderer costs several times a 1:1 one.
    using ScaleKey = std::tuple<std::uint64_t, std::uint64_t, int, int, int, int, std::uint32_t, int, int>;
    std::map<ScaleKey, Tinted> scaled;

    std::unique_ptr<TextEngine> text;

    // Clipping for the callback being run.
    std::vector<SDL_Rect> clips;
    bool clipEmpty = false;

    // Captures waiting for the frame's end, and the writer that encodes them.
    struct Capture {
        std::filesystem::path path;
        CaptureDone done;
    };
    std::vector<Capture> captures;
    std::unique_ptr<PngFileWriter> writer;

    Camera* camera = nullptr;  // for the frame being drawn

    Impl(Renderer& o, Runtime& r) : owner(o), rt(r) {}

    ~Impl() override { releaseAll(); }

    void releaseAll() {
        for (auto& [k, u] : uploads)
            if (u.tex) SDL_DestroyTexture(u.tex);
        uploads.clear();
        for (auto& [k, t] : tinted)
            if (t.tex) SDL_DestroyTexture(t.tex);
        tinted.clear();
        for (auto& [k, t] : scaled)
            if (t.tex) SDL_DestroyTexture(t.tex);
        scaled.clear();
        text.reset();
    }

    Snapshot snapshot() const {
        return {rt.changeCounter(), Texture::appliedCount(), Material::changeCount(), layers->version(),
                callbacksVersion, w, h};
    }

    TextEngine& textEngine() {
        if (!text) text = std::make_unique<TextEngine>();
        return *text;
    }

    // ---- textures

    Upload* upload(const Texture& t) {
        if (!sdl || t.width() <= 0 || t.height() <= 0) return nullptr;
        Upload& u = uploads[t.id()];
        if (u.tex && u.generation == t.generation()) return &u;
        if (u.tex && (u.tw != t.width() || u.th != t.height())) {
            SDL_DestroyTexture(u.tex);
            u.tex = nullptr;
        }
        if (!u.tex) {
            u.tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
            if (!u.tex) {
                Log::errorf("texture {} not uploaded: {}", t.name(), SDL_GetError());
                uploads.erase(t.id());
                return nullptr;
            }
        }
        const auto px = toArgb(t.image(), {0, 0, t.width(), t.height()}, nullptr);
        SDL_UpdateTexture(u.tex, nullptr, px.data(), t.width() * 4);
        setBlendFor(u.tex, px);
        u.life = t.lifeToken();
        u.generation = t.generation();
        u.tw = t.width();
        u.th = t.height();
        return &u;
    }

    struct Source {
        SDL_Texture* tex = nullptr;
        int ox = 0, oy = 0;  // subtract from texel coordinates of the texture
        int tw = 1, th = 1;
    };

    // The texture to copy the rect from: the upload itself, or (tinted) a cached tinted copy
    // of just that rect, since colour modulation on the software renderer costs several times
    // a plain blend.
    Source source(const Texture& t, IntRect r, const std::array<std::uint8_t, 4>& tint) {
        const bool white = tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255;
        if (white) {
            Upload* u = upload(t);
            if (!u) return {};
            return {u->tex, 0, 0, u->tw, u->th};
        }
        const std::uint32_t tk = (std::uint32_t{tint[0]} << 24) | (tint[1] << 16) | (tint[2] << 8) | tint[3];
        TintKey key{t.id(), t.generation(), r.x, r.y, r.w, r.h, tk};
        auto it = tinted.find(key);
        if (it == tinted.end()) {
            SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
            if (!tex) {
                Log::errorf("tinted copy of {} not created: {}", t.name(), SDL_GetError());
                return {};
            }
            const auto px = toArgb(t.image(), r, &tint);
            SDL_UpdateTexture(tex, nullptr, px.data(), r.w * 4);
            setBlendFor(tex, px);
            it = tinted.emplace(key, Tinted{t.lifeToken(), tex, true}).first;
        }
        it->second.used = true;
        return {it->second.tex, r.x, r.y, r.w, r.h};
    }

    // The texels rect of t (tinted) scaled to dw x dh the way the renderer scales a copy, made
    // once and kept while it is drawn. Null when it cannot be made (the caller draws scaled).
    SDL_Texture* scaledCopy(const Texture& t, IntRect rect, const std::array<std::uint8_t, 4>& tint, int dw, int dh) {
        const std::uint32_t tk = (std::uint32_t{tint[0]} << 24) | (tint[1] << 16) | (tint[2] << 8) | tint[3];
        ScaleKey key{t.id(), t.generation(), rect.x, rect.y, rect.w, rect.h, tk, dw, dh};
        auto it = scaled.find(key);
        if (it == scaled.end()) {
            const bool white = tk == 0xFFFFFFFFu;
            auto px = toArgb(t.image(), rect, white ? nullptr : &tint);
            SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), rect.w, rect.h, 32, rect.w * 4,
                                                                   SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Texture* tex = nullptr;
            if (from && to) {
                SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
                SDL_Rect all{0, 0, dw, dh};
                if (SDL_BlitScaled(from, nullptr, to, &all) == 0) {
                    tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, dw, dh);
                    if (tex) {
                        SDL_UpdateTexture(tex, nullptr, to->pixels, to->pitch);
                        SDL_SetTextureBlendMode(tex, allOpaque(px) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    }
                }
            }
            if (from) SDL_FreeSurface(from);
            if (to) SDL_FreeSurface(to);
            if (!tex) return nullptr;
            it = scaled.emplace(key, Tinted{t.lifeToken(), tex, true}).first;
        }
        it->second.used = true;
        return it->second.tex;
    }

    // Drops what the frame just drawn did not use, or whose texture is gone.
    template <typename Cache>
    static void sweep(Cache& cache) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (!it->second.used || it->second.life.expired()) {
                SDL_DestroyTexture(it->second.tex);
                it = cache.erase(it);
            } else {
                it->second.used = false;
                ++it;
            }
        }
    }

    void sweepCaches() {
        sweep(tinted);
        sweep(scaled);
        for (auto it = uploads.begin(); it != uploads.end();) {
            if (it->second.life.expired()) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
        if (text) text->endFrame();
    }

    // ---- DrawContext

    int width() const override { return w; }
    int height() const override { return h; }

    Vec2 worldToScreen(Vec3 p) const override {
        if (camera) return camera->worldToScreen(p, w, h);
        return {p.x + w * 0.5f, h * 0.5f - p.y};
    }
    Vec3 screenToWorld(Vec2 s) const override {
        if (camera) return camera->screenToWorld(s, w, h);
        return {s.x - w * 0.5f, h * 0.5f - s.y, 0};
    }

    void drawSprite(const Sprite& sprite, const ScreenQuad& quad, Color tint, const Fill& fill,
                    const Material* material) override {
        if (!sdl || clipEmpty) return;
        const Texture* tex = sprite.texture().get();
        if (material) {
            tint = mulColor(tint, material->color());
            if (material->mainTexture()) tex = material->mainTexture().get();
        }
        IntRect r = sprite.rect();
        if (!tex || r.empty() || sprite.fullWidth() <= 0 || sprite.fullHeight() <= 0) return;
        // A material's texture may be smaller than the sprite's.
        r.w = std::min(r.w, tex->width() - r.x);
        r.h = std::min(r.h, tex->height() - r.y);
        if (r.empty()) return;
        const auto tb = tint.toBytes();
        if (tb[3] == 0) return;
        // Where the texels come from; the texture itself is fetched (and a tinted copy made)
        // only when it is drawn from directly.
        const bool white = tb[0] == 255 && tb[1] == 255 && tb[2] == 255 && tb[3] == 255;
        Source src = white ? Source{nullptr, 0, 0, tex->width(), tex->height()} : Source{nullptr, r.x, r.y, r.w, r.h};
        auto fetch = [&] {
            src.tex = source(*tex, r, tb).tex;
            return src.tex != nullptr;
        };

        const float fw = static_cast<float>(sprite.fullWidth()), fh = static_cast<float>(sprite.fullHeight());
        // The drawn texels inside the full rect, in normalised coordinates (v up).
        float u0 = sprite.trimX() / fw, u1 = (sprite.trimX() + r.w) / fw;
        float v0 = 1.0f - (sprite.trimY() + r.h) / fh, v1 = 1.0f - sprite.trimY() / fh;
        const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
        if (fill.method != FillMethod::None && amount <= 0.0f) return;
        if (fill.method == FillMethod::Horizontal) {
            if (fill.fromEnd) u0 = std::max(u0, 1.0f - amount);
            else u1 = std::min(u1, amount);
        } else if (fill.method == FillMethod::Vertical) {
            if (fill.fromEnd) v0 = std::max(v0, 1.0f - amount);
            else v1 = std::min(v1, amount);
        }
        if (u1 <= u0 || v1 <= v0) return;

        const Vec2 O = quad.corners[0];
        const Vec2 U = quad.corners[3] - quad.corners[0];
        const Vec2 V = quad.corners[1] - quad.corners[0];
        auto at = [&](float u, float v) { return O + U * u + V * v; };
        // Normalised -> texel of the source texture.
        auto texel = [&](float u, float v) {
            return Vec2{u * fw - sprite.trimX() + r.x - src.ox, (1.0f - v) * fh - sprite.trimY() + r.y - src.oy};
        };

        if (fill.method == FillMethod::Radial360 && amount < 1.0f) {
            if (fetch()) drawRadial(src, amount, fill.fromEnd, u0, u1, v0, v1, at, texel);
            return;
        }

        const Vec2 t0 = texel(u0, v1), t1 = texel(u1, v0);
        SDL_Rect s{static_cast<int>(std::lround(t0.x)), static_cast<int>(std::lround(t0.y)), 0, 0};
        s.w = static_cast<int>(std::lround(t1.x)) - s.x;
        s.h = static_cast<int>(std::lround(t1.y)) - s.y;
        if (s.w <= 0 || s.h <= 0) return;

        const Vec2 bl = at(u0, v0), br = at(u1, v0), tl = at(u0, v1), tr = at(u1, v1);
        const Vec2 du = br - bl, dv = tl - bl;
        const float qw = du.length(), qh = dv.length();
        if (qw < 1e-4f || qh < 1e-4f) return;
        const Vec2 c = (bl + tr) * 0.5f;
        double angle = std::atan2(du.y, du.x) * 180.0 / 3.14159265358979323846;
        int flip = SDL_FLIP_NONE;
        if (du.x * dv.y - du.y * dv.x > 0) flip ^= SDL_FLIP_VERTICAL;  // mirrored quad
        if (std::fabs(std::fabs(angle) - 180.0) < 1e-3) {
            angle = 0;
            flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
        }
        if (std::fabs(angle) < 1e-3) angle = 0;
        const SDL_FRect d{c.x - qw * 0.5f, c.y - qh * 0.5f, qw, qh};
        if (angle != 0 || flip != SDL_FLIP_NONE) {
            if (fetch())
                SDL_RenderCopyExF(sdl, src.tex, &s, &d, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // The renderer places a copy at whole pixels, cutting the fractions off; a copy kept at
        // that size is then drawn 1:1. Only for texels inside the sprite's rect (rounding may
        // reach past it, which the renderer clips), and not for copies far larger than the
        // screen, which would mostly be cut off.
        const SDL_Rect whole{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                             static_cast<int>(d.h)};
        const IntRect texels{s.x + src.ox, s.y + src.oy, s.w, s.h};
        const bool keep = keepScaledCopies && (whole.w != s.w || whole.h != s.h) && whole.w > 0 && whole.h > 0 &&
                          std::int64_t{whole.w} * whole.h <= std::int64_t{4} * w * h && texels.x >= r.x &&
                          texels.y >= r.y && texels.x + texels.w <= r.x + r.w && texels.y + texels.h <= r.y + r.h;
        if (keep)
            if (SDL_Texture* copy = scaledCopy(*tex, texels, tb, whole.w, whole.h)) {
                SDL_RenderCopy(sdl, copy, nullptr, &whole);
                return;
            }
        if (fetch()) SDL_RenderCopyF(sdl, src.tex, &s, &d);
    }

    template <typename At, typename Texel>
    void drawRadial(const Source& src, float amount, bool anticlockwise, float u0, float u1, float v0, float v1,
                    At at, Texel texel) {
        // Pie from 12 o'clock: boundary points on the unit square every 45 degrees and at the end.
        const float total = amount * 360.0f;
        std::vector<float> angles;
        for (float a = 0; a < total; a += 45.0f) angles.push_back(a);
        angles.push_back(total);
        auto edgePoint = [&](float deg) {
            const float rad = deg * kDegToRad;
            float dx = std::sin(rad), dy = std::cos(rad);
            if (anticlockwise) dx = -dx;
            const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            return Vec2{0.5f + dx * t, 0.5f + dy * t};
        };
        std::vector<SDL_Vertex> verts;
        std::vector<int> idx;
        const Vec2 centre{0.5f, 0.5f};
        for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            Poly tri{centre, edgePoint(angles[i]), edgePoint(angles[i + 1])};
            Poly p = clipPoly(tri, u0, u1, v0, v1);
            if (p.size() < 3) continue;
            const int base = static_cast<int>(verts.size());
            for (Vec2 q : p) {
                const Vec2 s = at(q.x, q.y);
                const Vec2 t = texel(q.x, q.y);
                verts.push_back({{s.x, s.y}, {255, 255, 255, 255}, {t.x / src.tw, t.y / src.th}});
            }
            for (std::size_t k = 1; k + 1 < p.size(); ++k) {
                idx.push_back(base);
                idx.push_back(base + static_cast<int>(k));
                idx.push_back(base + static_cast<int>(k) + 1);
            }
        }
        if (!idx.empty())
            SDL_RenderGeometry(sdl, src.tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                               static_cast<int>(idx.size()));
    }

    void fillRect(const ScreenRect& rect, Color color) override {
        if (!sdl || clipEmpty) return;
        const auto c = color.toBytes();
        if (c[3] == 0) return;
        SDL_SetRenderDrawBlendMode(sdl, c[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c[0], c[1], c[2], c[3]);
        const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
        SDL_RenderFillRectF(sdl, &r);
    }

    void drawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) override {
        if (!sdl || clipEmpty || utf8.empty()) return;
        const auto t = textEngine().render(sdl, utf8, style, box.w);
        if (!t.texture) return;
        float x = box.x, y = box.y;
        if (style.alignH == TextAlignH::Center) x += (box.w - t.width) * 0.5f;
        if (style.alignH == TextAlignH::Right) x += box.w - t.width;
        if (style.alignV == TextAlignV::Middle) y += (box.h - t.height) * 0.5f;
        if (style.alignV == TextAlignV::Bottom) y += box.h - t.height;
        // Whole pixels keep glyphs crisp.
        const SDL_Rect d{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t.width, t.height};
        SDL_RenderCopy(sdl, t.texture, nullptr, &d);
    }

    void applyClip() {
        clipEmpty = false;
        if (clips.empty()) {
            SDL_RenderSetClipRect(sdl, nullptr);
            return;
        }
        const SDL_Rect& r = clips.back();
        if (r.w <= 0 || r.h <= 0) {
            clipEmpty = true;
            return;
        }
        SDL_RenderSetClipRect(sdl, &r);
    }

    void pushClip(const ScreenRect& rect) override {
        if (!sdl) return;
        const int x0 = static_cast<int>(std::floor(rect.x)), y0 = static_cast<int>(std::floor(rect.y));
        const int x1 = static_cast<int>(std::ceil(rect.x + rect.w)), y1 = static_cast<int>(std::ceil(rect.y + rect.h));
        SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        if (!clips.empty()) {
            SDL_Rect out{0, 0, 0, 0};
            if (!SDL_IntersectRect(&clips.back(), &r, &out)) out = {0, 0, 0, 0};
            r = out;
        }
        clips.push_back(r);
        applyClip();
    }

    void popClip() override {
        if (!sdl || clips.empty()) return;
        clips.pop_back();
        applyClip();
    }

    void runCallback(const Callback& cb) {
        if (cb.removed || !cb.fn) return;
        clips.clear();
        applyClip();
        cb.fn(*this);
        clips.clear();
        applyClip();
    }

    // ---- the frame

    void drawSpriteRenderer(const SpriteRenderer& sr) {
        const Sprite& s = *sr.sprite();
        const Mat4 m = sr.gameObject().worldMatrix();
        Vec2 lo = s.localMin(), hi = s.localMax();
        // Flips mirror about the pivot.
        if (sr.flipX()) lo.x = -lo.x, hi.x = -hi.x;
        if (sr.flipY()) lo.y = -lo.y, hi.y = -hi.y;
        auto p = [&](float x, float y) { return worldToScreen(m.transformPoint({x, y, 0})); };
        const ScreenQuad q{{p(lo.x, lo.y), p(lo.x, hi.y), p(hi.x, hi.y), p(hi.x, lo.y)}};
        drawSprite(s, q, sr.color(), {}, sr.material().get());
    }

    void drawFrame() {
        if (!sdl || drawing) return;
        drawing = true;
        camera = Camera::main(rt);
        const Color bg = camera ? camera->backgroundColor() : Color{0, 0, 0, 1};
        const auto b = bg.toBytes();
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, b[0], b[1], b[2], 255);
        SDL_RenderClear(sdl);

        struct Item {
            int layer;
            int order;
            std::uint64_t seq;
            const SpriteRenderer* sprite;
            std::shared_ptr<Callback> callback;
        };
        std::vector<Item> items;
        rt.forEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto* sr : o.getComponents<SpriteRenderer>())
                if (sr->enabled() && sr->sprite())
                    items.push_back({layers->order(sr->sortingLayerName()), sr->sortingOrder(), sr->sequence(), sr, nullptr});
        });
        std::vector<std::shared_ptr<Callback>> overlays;
        for (const auto& cb : callbacks) {
            if (cb->slot.kind == DrawSlot::Kind::World)
                items.push_back({layers->order(cb->slot.sortingLayer), cb->slot.order, cb->seq, nullptr, cb});
            else
                overlays.push_back(cb);
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& c) {
            return std::tie(a.layer, a.order, a.seq) < std::tie(c.layer, c.order, c.seq);
        });
        std::stable_sort(overlays.begin(), overlays.end(), [](const auto& a, const auto& c) {
            return std::tie(a->slot.order, a->seq) < std::tie(c->slot.order, c->seq);
        });
        for (const Item& it : items) {
            if (it.sprite) drawSpriteRenderer(*it.sprite);
            else runCallback(*it.callback);
        }
        for (const auto& cb : overlays) runCallback(*cb);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderFlush(sdl);
        sweepCaches();
        ++drawCount;
        camera = nullptr;
        drawing = false;
    }
};

Renderer::Renderer(Runtime& rt) : impl_(std::make_unique<Impl>(*this, rt)) {
    if (auto* existing = rt.services().get<SortingLayers>()) impl_->layers = existing;
    else rt.services().set<SortingLayers>(&impl_->ownLayers);
    rt.services().set<DrawHost>(this);
    rt.services().set<Renderer>(this);
    impl_->hookIds.push_back(rt.addFrameHook(FramePhase::Draw, [this] { onDrawPhase(); }));
    impl_->hookIds.push_back(rt.addFrameHook(FramePhase::EndOfFrame, [this] {
        if (impl_->captures.empty()) return;
        auto caps = std::move(impl_->captures);
        impl_->captures.clear();
        Image frame = readScreen();
        for (auto& c : caps) {
            if (frame.empty()) {
                Log::errorf("screen capture {} failed: nothing was drawn", c.path.string());
                if (c.done) c.done(c.path, false);
                continue;
            }
            if (!impl_->writer) impl_->writer = std::make_unique<PngFileWriter>(impl_->rt.mainThread());
            impl_->writer->write(frame, c.path, std::move(c.done));
        }
    }));
    std::weak_ptr<char> alive = impl_->alive;
    rt.addUnloadHook([this, alive] {
        if (!alive.expired()) dropCaches();
    });
}

Renderer::~Renderer() {
    Runtime& rt = impl_->rt;
    for (int id : impl_->hookIds) rt.removeFrameHook(id);
    if (rt.services().get<DrawHost>() == this) rt.services().set<DrawHost>(nullptr);
    if (rt.services().get<Renderer>() == this) rt.services().set<Renderer>(nullptr);
    if (rt.services().get<SortingLayers>() == &impl_->ownLayers) rt.services().set<SortingLayers>(nullptr);
    impl_->writer.reset();  // finishes queued captures
    impl_->releaseAll();
}

Runtime& Renderer::runtime() const { return impl_->rt; }
SortingLayers& Renderer::sortingLayers() { return *impl_->layers; }

int Renderer::addDrawCallback(DrawSlot slot, DrawCallback fn) {
    const int id = ++impl_->callbackSeq;
    impl_->callbacks.push_back(
        std::make_shared<Impl::Callback>(Impl::Callback{id, std::move(slot), std::move(fn), nextDrawSequence()}));
    ++impl_->callbacksVersion;
    return id;
}

void Renderer::removeDrawCallback(int id) {
    const auto n = std::erase_if(impl_->callbacks, [&](const auto& cb) {
        if (cb->id != id) return false;
        cb->removed = true;
        return true;
    });
    if (n) ++impl_->callbacksVersion;
}

void Renderer::setDrawSlot(int id, DrawSlot slot) {
    for (auto& cb : impl_->callbacks)
        if (cb->id == id) {
            cb->slot = std::move(slot);
            ++impl_->callbacksVersion;
        }
}

Vec2 Renderer::measureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
    if (utf8.empty()) return {0, 0};
    const auto lay = impl_->textEngine().layout(utf8, style.sizePx, style.wrap, maxWidth);
    return {static_cast<float>(lay.width), static_cast<float>(lay.height)};
}

int Renderer::width() const { return impl_->w; }
int Renderer::height() const { return impl_->h; }

bool Renderer::drawIfNeeded() {
    if (!impl_->sdl) return false;
    if (impl_->drawn && *impl_->drawn == impl_->snapshot()) return false;
    draw();
    return true;
}

void Renderer::draw() {
    if (!impl_->sdl || impl_->drawing) return;
    impl_->drawFrame();
    // Taken after drawing: changes a draw callback makes while laying out are part of this frame.
    impl_->drawn = impl_->snapshot();
}

std::uint64_t Renderer::drawCount() const { return impl_->drawCount; }

Image Renderer::readScreen() {
    if (!impl_->sdl) return {};
    prepareRead();
    Image img(impl_->w, impl_->h);
    if (img.empty()) return {};
    const int rc = SDL_RenderReadPixels(impl_->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(),
                                        static_cast<int>(img.stride()));
    finishRead();
    if (rc != 0) {
        Log::errorf("reading the screen failed: {}", SDL_GetError());
        return {};
    }
    return img;
}

void Renderer::prepareRead() {
    // A window's back buffer is undefined after presenting, so its reads draw afresh.
    if (readsNeedRedraw()) draw();
    else drawIfNeeded();
}

void Renderer::finishRead() {
    // What a window read drew was not presented: the next draw phase must draw and present.
    if (readsNeedRedraw()) invalidate();
}

TexturePtr Renderer::readScreenTexture() {
    Image img = readScreen();
    if (img.empty()) return nullptr;
    return Texture::fromImage(std::move(img), "Screen");
}

Rgba8 Renderer::readPixel(int x, int y) {
    if (!impl_->sdl || x < 0 || y < 0 || x >= impl_->w || y >= impl_->h) return {};
    prepareRead();
    std::uint8_t px[4] = {0, 0, 0, 0};
    const SDL_Rect r{x, y, 1, 1};
    const int rc = SDL_RenderReadPixels(impl_->sdl, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    finishRead();
    if (rc != 0) return {};
    return {px[0], px[1], px[2], px[3]};
}

void Renderer::captureScreenshot(const std::filesystem::path& folder, std::string_view fileName, CaptureDone done) {
    const std::filesystem::path path = folder / std::string(fileName);
    if (!safeFileName(fileName)) {
        Log::errorf("screen capture refused: bad file name \"{}\"", fileName);
        if (done) done(path, false);
        return;
    }
    impl_->captures.push_back({path, std::move(done)});
}

int Renderer::pendingCaptures() const {
    return static_cast<int>(impl_->captures.size()) + (impl_->writer ? impl_->writer->pending() : 0);
}

int Renderer::pendingWrites() const { return impl_->writer ? impl_->writer->pending() : 0; }

void Renderer::dropCaches() {
    for (auto& [k, t] : impl_->tinted)
        if (t.tex) SDL_DestroyTexture(t.tex);
    impl_->tinted.clear();
    for (auto& [k, t] : impl_->scaled)
        if (t.tex) SDL_DestroyTexture(t.tex);
    impl_->scaled.clear();
    for (auto it = impl_->uploads.begin(); it != impl_->uploads.end();) {
        if (it->second.life.expired()) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = impl_->uploads.erase(it);
        } else {
            ++it;
        }
    }
    if (impl_->text) impl_->text->clear();
}

void Renderer::attachTarget(SDL_Renderer* renderer, int width, int height) {
    impl_->releaseAll();
    impl_->sdl = renderer;
    SDL_RendererInfo info{};
    impl_->keepScaledCopies = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targetResized(width, height);
}

void Renderer::targetResized(int width, int height) {
    impl_->w = width;
    impl_->h = height;
    impl_->rt.screen.width = width;
    impl_->rt.screen.height = height;
    // The game's whole screen is what it draws into (a window on a desktop, the display on a
    // phone), so the resolution the display profile reads follows it.
    impl_->rt.screen.resolutionWidth = width;
    impl_->rt.screen.resolutionHeight = height;
    impl_->drawn.reset();
}

void Renderer::invalidate() { impl_->drawn.reset(); }

}  // namespace tb

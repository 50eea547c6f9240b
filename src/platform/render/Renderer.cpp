/*
 * Draws the scenes into an SDL renderer and, where it can, redraws only what changed. A frame is
 * first recorded: sprites and callbacks become commands in next. next is compared with shown, the
 * list behind the pixels on the target, to get the regions to redraw, and the commands touching
 * each region are executed, clipped to it. The lists then change places. drawIfNeeded skips all of
 * this while a snapshot of counters stays the same. A target must be attached before anything is
 * drawn, and reading the screen brings the frame up to date first.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/CaptureQueue.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextEngine.h"
#include "platform/render/TextureCache.h"

namespace tb {

namespace {

Color mulColor(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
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
    // Called only for an edge with one end inside and the other outside, so the two ends differ in
    // x and the divisor is not zero; lerpY does the same for y.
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

// TB_FULL_REDRAW=1 draws every frame whole; =check also draws each partial frame whole and
// logs where the two differ. Both are for comparing, never for playing.
Renderer::RedrawMode redrawModeFromEnvironment() {
    const char* v = std::getenv("TB_FULL_REDRAW");
    // An empty value counts as unset. Any value other than 0 and check, such as yes, asks for full
    // redraws.
    if (!v || !*v || std::strcmp(v, "0") == 0) return Renderer::RedrawMode::Partial;
    if (std::strcmp(v, "check") == 0) return Renderer::RedrawMode::Check;
    return Renderer::RedrawMode::Full;
}

}  // namespace

// Records a frame: the draw callbacks and sprite renderers speak to it as their DrawContext,
// and each call becomes a command of the list with the pixels it can touch.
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

    // removed is set when the callback is taken off the list. A frame being recorded walks its own
    // copy of the list and would otherwise still call it. seq is kept when the slot changes.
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

    // All that drawIfNeeded compares to decide whether to draw. A change that moves none of these
    // values does not bring a redraw by itself; it needs invalidate or draw.
    struct Snapshot {
        std::uint64_t changes = 0, watchedChanged = 0, layers = 0, callbacks = 0;
        int w = 0, h = 0;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    // The textures and materials the last frame looked at, with the version it saw: one that
    // changed since (an apply, a new colour) asks for a redraw. Kept per renderer, so another
    // runtime's pictures never wake this one.
    struct Watched {
        const void* object;
        std::weak_ptr<void> life;
        std::uint64_t version;
        bool material;
    };
    // watching is filled while a frame is recorded; drawFrame then swaps it into watched, which
    // watchedChanges reads until the next frame.
    std::vector<Watched> watched, watching;
    void watch(const Texture* t) {
        if (t) watching.push_back({t, t->lifeToken(), t->generation(), false});
    }
    void watch(const Material* m) {
        if (m) watching.push_back({m, m->lifeToken(), m->version(), true});
    }
    // How many of the watched have changed (a gone one has taken its drawer with it, which is
    // a change of the scene already).
    std::uint64_t watchedChanges() const {
        std::uint64_t n = 0;
        for (const Watched& w : watched) {
            // Has to come before the casts below: object is a plain pointer, and it dangles once
            // its token has expired.
            if (w.life.expired()) continue;
            const std::uint64_t now = w.material ? static_cast<const Material*>(w.object)->version()
                                                 : static_cast<const Texture*>(w.object)->generation();
            if (now != w.version) ++n;
        }
        return n;
    }
    std::optional<Snapshot> drawn;  // what the last frame drawn showed
    std::uint64_t drawCount = 0;
    bool drawing = false;

    TextureCache cache;
    std::unique_ptr<TextEngine> text;

    // The frame on the target, and the one being recorded.
    DrawList shown;
    bool hidden = false;      // this frame left out commands covered by an opaque one
    bool shownValid = false;  // false: the target's pixels are not shown's (drawn whole next)
    const Scene* shownScene = nullptr;
    DrawList next;
    RedrawMode mode = redrawModeFromEnvironment();

    // Clipping for the callback being recorded.
    std::vector<PixelRect> clips;
    // True when the innermost clip has no area, so the drawing calls can return before doing any
    // work.
    bool clipEmpty = false;

    CaptureQueue captures;
    Camera* camera = nullptr;  // for the frame being drawn

    DrawStats stats;
    std::vector<PixelRect> unpresented;

    Impl(Renderer& o, Runtime& r) : owner(o), rt(r), captures(r.mainThread()) {}

    ~Impl() override { releaseAll(); }

    // Lets go of what belongs to the current SDL renderer. SDL destroys a renderer's textures
    // along with it, so attachTarget calls this before it takes over the new one. The lists lose
    // their textures too, which is why the next frame has to be drawn whole.
    void releaseAll() {
        cache.clear();
        text.reset();
        shown.releaseTextures();
        next.releaseTextures();
        shownValid = false;
    }

    Snapshot snapshot() const {
        return {rt.changeCounter(),
                watchedChanges(),
                layers->version(),
                callbacksVersion,
                w,
                h};
    }

    TextEngine& textEngine() {
        if (!text) text = std::make_unique<TextEngine>();
        return *text;
    }

    PixelRect screen() const { return {0, 0, w, h}; }
    // The top of the stack is enough, because pushClip has already cut it by the clips below it.
    PixelRect currentClip() const { return clips.empty() ? screen() : clips.back().intersect(screen()); }

    // Keeps cmd when it can touch anything.
    void record(DrawCommand&& cmd, PixelRect reach) {
        // The clip is stored with the command because the stack will have changed by the time it
        // is executed. bounds is the part of its reach that can show; on a 100 x 100 screen
        // without clips, a reach from -5 to 10 is kept as 0 to 10.
        cmd.clip = currentClip();
        cmd.bounds = reach.intersect(cmd.clip);
        if (cmd.bounds.empty()) return;
        next.commands.push_back(std::move(cmd));
    }

    // ---- DrawContext

    int width() const override { return w; }
    int height() const override { return h; }

    Vec2 worldToScreen(Vec3 p) const override {
        // Without a camera one unit is one pixel, with the origin in the middle and y pointing up.
        // On an 800 x 600 target the point (10, 20) lands at (410, 280). screenToWorld undoes
        // exactly this.
        if (camera) return camera->worldToScreen(p, w, h);
        return {p.x + w * 0.5f, h * 0.5f - p.y};
    }
    Vec3 screenToWorld(Vec2 s) const override {
        if (camera) return camera->screenToWorld(s, w, h);
        return {s.x - w * 0.5f, h * 0.5f - s.y, 0};
    }

    // Works out which texels go where, then records one of three kinds of command: triangles for a
    // partial radial fill, CopyEx for a turned or mirrored quad, and a straight copy for the rest.
    // Each early return means that nothing would show. Nothing is drawn here; execute does that
    // later.
    void drawSprite(const Sprite& sprite, const ScreenQuad& quad, Color tint, const Fill& fill,
                    const Material* material) override {
        if (!sdl || clipEmpty) return;
        TexturePtr tex = sprite.texture();
        // Watched before any early return: a picture still loading draws nothing yet, and its
        // texels arriving must bring the redraw.
        watch(tex.get());
        watch(material);
        if (material) watch(material->mainTexture().get());
        if (material) {
            tint = mulColor(tint, material->color());
            if (material->mainTexture()) tex = material->mainTexture();
        }
        IntRect r = sprite.rect();
        if (!tex || r.empty() || sprite.fullWidth() <= 0 || sprite.fullHeight() <= 0) return;
        // A material's texture may be smaller than the sprite's.
        r.w = std::min(r.w, tex->width() - r.x);
        // A rect starting at y = 100 with 50 rows, on a texture 120 high, is cut to 20 rows. On
        // one only 90 high the height comes to -10, and nothing is drawn.
        r.h = std::min(r.h, tex->height() - r.y);
        if (r.empty()) return;
        const auto tb = tint.toBytes();
        if (tb[3] == 0) return;
        DrawCommand cmd;
        cmd.colour = tb;
        cmd.textureId = tex->id();
        cmd.generation = tex->generation();
        cmd.rect = r;
        // Where the texels come from: the texture itself, or (tinted) a copy of just the rect.
        const bool white = isWhite(tb);
        // A tinted copy holds only the rect, so its texels count from the rect's corner: for a
        // rect at x = 64, texel 64 of the texture is texel 0 of the copy. An untinted draw samples
        // the whole texture and needs no offset.
        const int ox = white ? 0 : r.x, oy = white ? 0 : r.y;
        const int tw = white ? tex->width() : r.w, th = white ? tex->height() : r.h;
        // Moved only here, since the sizes above are still read through tex.
        cmd.texture = std::move(tex);

        const float fw = static_cast<float>(sprite.fullWidth()), fh = static_cast<float>(sprite.fullHeight());
        // The drawn texels inside the full rect, in normalised coordinates (v up).
        float u0 = sprite.trimX() / fw, u1 = (sprite.trimX() + r.w) / fw;
        // v runs up while texture rows run down, so the ends change places. With a full height of
        // 100, 10 rows trimmed off the top and 60 rows drawn, v0 is 1 - 70/100 = 0.3 and v1 is 1 -
        // 10/100 = 0.9.
        float v0 = 1.0f - (sprite.trimY() + r.h) / fh, v1 = 1.0f - sprite.trimY() / fh;
        const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
        if (fill.method != FillMethod::None && amount <= 0.0f) return;
        // The amount is measured on the full rect, not on the trimmed part. Texels from u 0.2 to
        // 0.9 at amount 0.5 are cut to 0.2 to 0.5, or with fromEnd to 0.5 to 0.9.
        if (fill.method == FillMethod::Horizontal) {
            if (fill.fromEnd)
                u0 = std::max(u0, 1.0f - amount);
            else
                u1 = std::min(u1, amount);
        } else if (fill.method == FillMethod::Vertical) {
            if (fill.fromEnd)
                v0 = std::max(v0, 1.0f - amount);
            else
                v1 = std::min(v1, amount);
        }
        // Happens when the filled part ends inside the trimmed margin, for example amount 0.1 on a
        // sprite whose texels start at u 0.2.
        if (u1 <= u0 || v1 <= v0) return;

        // Three corners are enough, as the quad is taken for a parallelogram: 0 is the origin, 3
        // the end of the u axis and 1 the end of the v axis. recordSpriteRenderer lists them in
        // that order.
        const Vec2 O = quad.corners[0];
        const Vec2 U = quad.corners[3] - quad.corners[0];
        const Vec2 V = quad.corners[1] - quad.corners[0];
        auto at = [&](float u, float v) { return O + U * u + V * v; };
        // Normalised -> texel of the source texture.
        auto texel = [&](float u, float v) {
            // With a full width of 100, 10 columns trimmed off the left and a rect at x = 64, u =
            // 0.5 is texel 50 - 10 + 64 = 104 of the texture, or 40 of a tinted copy.
            return Vec2{u * fw - sprite.trimX() + r.x - ox, (1.0f - v) * fh - sprite.trimY() + r.y - oy};
        };

        // At amount 1 the whole sprite shows, so a full radial fill goes on to the cheaper copy
        // below.
        if (fill.method == FillMethod::Radial360 && amount < 1.0f) {
            planRadial(cmd, amount, fill.fromEnd, u0, u1, v0, v1, tw, th, at, texel);
            return;
        }

        // v1 goes with the top texel, because rows run down. Both edges are rounded and the size
        // is taken from the difference, so an edge shared by two pieces rounds the same way in
        // both: 10.4 to 20.6 becomes 10 to 21, a width of 11.
        const Vec2 t0 = texel(u0, v1), t1 = texel(u1, v0);
        SDL_Rect s{static_cast<int>(std::lround(t0.x)), static_cast<int>(std::lround(t0.y)), 0, 0};
        s.w = static_cast<int>(std::lround(t1.x)) - s.x;
        s.h = static_cast<int>(std::lround(t1.y)) - s.y;
        if (s.w <= 0 || s.h <= 0) return;

        const Vec2 bl = at(u0, v0), br = at(u1, v0), tl = at(u0, v1), tr = at(u1, v1);
        // SDL cannot copy onto a free quad, only onto an upright rectangle turned about its centre
        // and flipped. So the quad is taken apart into the lengths of its sides, a centre, an
        // angle and flips.
        const Vec2 du = br - bl, dv = tl - bl;
        const float qw = du.length(), qh = dv.length();
        if (qw < 1e-4f || qh < 1e-4f) return;
        const Vec2 c = (bl + tr) * 0.5f;
        double angle = std::atan2(du.y, du.x) * 180.0 / 3.14159265358979323846;
        int flip = SDL_FLIP_NONE;
        if (du.x * dv.y - du.y * dv.x > 0) flip ^= SDL_FLIP_VERTICAL;  // mirrored quad
        // Half a turn is the same as both flips and needs no rotation. A sprite mirrored left to
        // right has du pointing left and dv up: the angle is 180 and the test above sets the
        // vertical flip. Toggling both flips here leaves just the horizontal one at angle 0.
        if (std::fabs(std::fabs(angle) - 180.0) < 1e-3) {
            angle = 0;
            flip ^= SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL;
        }
        // Rounding in atan2 can leave a tiny angle on an upright sprite, which would send it down
        // the CopyEx path.
        if (std::fabs(angle) < 1e-3) angle = 0;
        const SDL_FRect d{c.x - qw * 0.5f, c.y - qh * 0.5f, qw, qh};
        cmd.src = s;
        cmd.dst = d;
        if (angle != 0 || flip != SDL_FLIP_NONE) {
            cmd.kind = DrawCommand::Kind::CopyEx;
            cmd.angle = angle;
            cmd.flip = flip;
            cmd.exact = false;
            // The box around all four corners, since a turned quad reaches beyond its unturned
            // rectangle d.
            float x0 = bl.x, x1 = bl.x, y0 = bl.y, y1 = bl.y;
            for (Vec2 p : {br, tl, tr}) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            record(std::move(cmd), PixelRect::around(x0, y0, x1, y1, 3));
            return;
        }
        // The renderer places a copy at whole pixels, cutting the fractions off; a copy kept at
        // that size is then drawn 1:1. Only for texels inside the sprite's rect (rounding may
        // reach past it, which the renderer clips), and not for copies far larger than the
        // screen, which would mostly be cut off.
        const SDL_Rect whole{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w),
                             static_cast<int>(d.h)};
        // Back in the texture's own coordinates: s counts from the rect's corner when the sprite
        // is tinted, and adding ox and oy undoes that.
        const IntRect texels{s.x + ox, s.y + oy, s.w, s.h};
        // Copies that are already 1:1 gain nothing from being kept. The size limit is four
        // screens: on 800 x 600 that is 1,920,000 pixels. The products are taken in 64 bits
        // because a sprite scaled up a long way would overflow an int.
        const bool keep = keepScaledCopies && (whole.w != s.w || whole.h != s.h) && whole.w > 0 &&
                          whole.h > 0 && std::int64_t{whole.w} * whole.h <= std::int64_t{4} * w * h &&
                          texels.x >= r.x && texels.y >= r.y && texels.x + texels.w <= r.x + r.w &&
                          texels.y + texels.h <= r.y + r.h;
        cmd.whole = whole;
        cmd.texels = texels;
        cmd.kind = keep ? DrawCommand::Kind::KeptCopy : DrawCommand::Kind::Copy;
        // A scaled blit samples from where the clip starts; a 1:1 one does not.
        cmd.exact = keep || !keepScaledCopies || (whole.w == s.w && whole.h == s.h);
        record(std::move(cmd), PixelRect::around(d.x, d.y, d.x + d.w, d.y + d.h, cmd.exact ? 1 : 3));
    }

    // Builds the pie as slices from the centre to the edge of the unit square, clips each slice to
    // the part that has texels and is shown, and splits the result into triangles. Working in
    // normalised coordinates lets one set of points give both the screen position, through at, and
    // the texel, through texel.
    template <typename At, typename Texel>
    void planRadial(DrawCommand& cmd, float amount, bool anticlockwise, float u0, float u1, float v0,
                    float v1, int tw, int th, At at, Texel texel) {
        // Pie from 12 o'clock: boundary points on the unit square every 45 degrees and at the end.
        const float total = amount * 360.0f;
        std::vector<float> angles;
        // An amount of 0.3 is 108 degrees and gives 0, 45, 90 and 108. The square's corners lie at
        // odd multiples of 45, so they are always among the points; a slice running past one would
        // cut it off.
        for (float a = 0; a < total; a += 45.0f) angles.push_back(a);
        angles.push_back(total);
        auto edgePoint = [&](float deg) {
            const float rad = deg * kDegToRad;
            float dx = std::sin(rad), dy = std::cos(rad);
            if (anticlockwise) dx = -dx;
            // Stretches the direction until its longer part reaches 0.5, the edge of the square.
            // At 45 degrees both parts are about 0.707, so t is about 0.707 and the point is the
            // corner (1, 1); at 0 it is (0.5, 1). Sine and cosine are never both zero, so neither
            // is the divisor.
            const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            return Vec2{0.5f + dx * t, 0.5f + dy * t};
        };
        const Vec2 centre{0.5f, 0.5f};
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
            Poly tri{centre, edgePoint(angles[i]), edgePoint(angles[i + 1])};
            Poly p = clipPoly(tri, u0, u1, v0, v1);
            // Fewer than three points have no area: the slice lies wholly in the trimmed margin.
            if (p.size() < 3) continue;
            // The vertices of all slices share one array, so each slice's indices start from where
            // its own vertices begin.
            const int base = static_cast<int>(cmd.vertices.size());
            for (Vec2 q : p) {
                const Vec2 s = at(q.x, q.y);
                const Vec2 t = texel(q.x, q.y);
                // The vertices are white because the tint is already in the texels of the copy.
                // SDL wants texture coordinates from 0 to 1, hence the division by the size of the
                // texture or copy being sampled.
                cmd.vertices.push_back({{s.x, s.y}, {255, 255, 255, 255}, {t.x / tw, t.y / th}});
                x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y),
                y1 = std::max(y1, s.y);
            }
            // A fan around the first point, which works because a clipped triangle stays convex.
            // Four points give the triangles 0 1 2 and 0 2 3.
            for (std::size_t k = 1; k + 1 < p.size(); ++k) {
                cmd.indices.push_back(base);
                cmd.indices.push_back(base + static_cast<int>(k));
                cmd.indices.push_back(base + static_cast<int>(k) + 1);
            }
        }
        if (cmd.indices.empty()) return;
        cmd.kind = DrawCommand::Kind::Geometry;
        cmd.exact = false;
        record(std::move(cmd), PixelRect::around(x0, y0, x1, y1, 3));
    }

    void fillRect(const ScreenRect& rect, Color color) override {
        if (!sdl || clipEmpty) return;
        DrawCommand cmd;
        cmd.colour = color.toBytes();
        if (cmd.colour[3] == 0) return;
        cmd.kind = DrawCommand::Kind::Fill;
        cmd.dst = {rect.x, rect.y, rect.w, rect.h};
        record(std::move(cmd), PixelRect::around(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h));
    }

    void drawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) override {
        if (!sdl || clipEmpty || utf8.empty()) return;
        // Rendered while recording, not when executed, because the alignment below needs the size
        // of the finished label.
        const auto t = textEngine().render(sdl, utf8, style, box.w);
        if (!t.texture) return;
        float x = box.x, y = box.y;
        // A label 80 wide in a box of 200 moves right by 60 when centred and by 120 when
        // right-aligned. A label wider than its box gets a negative shift and sticks out: on both
        // sides when centred, on the left when right-aligned.
        if (style.alignH == TextAlignH::Center) x += (box.w - t.width) * 0.5f;
        if (style.alignH == TextAlignH::Right) x += box.w - t.width;
        if (style.alignV == TextAlignV::Middle) y += (box.h - t.height) * 0.5f;
        if (style.alignV == TextAlignV::Bottom) y += box.h - t.height;
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Text;
        cmd.text = std::string(utf8);
        cmd.style = style;
        cmd.boxWidth = box.w;
        cmd.label = t.texture;
        // Whole pixels keep glyphs crisp.
        const SDL_Rect d{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), t.width,
                         t.height};
        cmd.whole = d;
        cmd.dst = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w),
                   static_cast<float>(d.h)};
        record(std::move(cmd), {d.x, d.y, d.x + d.w, d.y + d.h});
    }

    void pushClip(const ScreenRect& rect) override {
        if (!sdl) return;
        // Rounded outwards, so a pixel that is partly inside the clip is still drawn: 10.2 to 20.1
        // becomes 10 to 21.
        const int x0 = static_cast<int>(std::floor(rect.x)), y0 = static_cast<int>(std::floor(rect.y));
        const int x1 = static_cast<int>(std::ceil(rect.x + rect.w)),
                  y1 = static_cast<int>(std::ceil(rect.y + rect.h));
        // A negative width or height becomes an empty clip at the start edge instead of an
        // inverted one.
        PixelRect r{x0, y0, std::max(x0, x1), std::max(y0, y1)};
        // Cut by the clip around it, so an inner clip can only narrow the area, never widen it.
        if (!clips.empty()) r = r.intersect(clips.back());
        clips.push_back(r);
        clipEmpty = r.empty();
    }

    void popClip() override {
        if (!sdl || clips.empty()) return;
        clips.pop_back();
        // Worked out again from the new top, since the outer clip may be empty as well. With no
        // clip left the whole screen is open.
        clipEmpty = !clips.empty() && clips.back().empty();
    }

    void runCallback(const Callback& cb) {
        if (cb.removed || !cb.fn) return;
        // Cleared before and after, so a callback that pushes more clips than it pops cannot cut
        // what is recorded after it.
        clips.clear();
        clipEmpty = false;
        cb.fn(*this);
        clips.clear();
        clipEmpty = false;
    }

    void recordSpriteRenderer(const SpriteRenderer& sr) {
        const Sprite& s = *sr.sprite();
        const Mat4 m = sr.gameObject().worldMatrix();
        Vec2 lo = s.localMin(), hi = s.localMax();
        // Flips mirror about the pivot.
        if (sr.flipX()) lo.x = -lo.x, hi.x = -hi.x;
        if (sr.flipY()) lo.y = -lo.y, hi.y = -hi.y;
        auto p = [&](float x, float y) { return worldToScreen(m.transformPoint({x, y, 0})); };
        // Corners in the order drawSprite expects: bottom left, top left, top right, bottom right.
        // A flip has negated lo and hi, so lo may now be the larger one: -2 and 3 become 2 and -3.
        // drawSprite notices this as a mirrored quad or as half a turn.
        const ScreenQuad q{{p(lo.x, lo.y), p(lo.x, hi.y), p(hi.x, hi.y), p(hi.x, lo.y)}};
        drawSprite(s, q, sr.color(), {}, sr.material().get());
    }

    // Live objects: not destroyed, active up to the root. Scenes are walked flat: the draw
    // order comes from sorting, and a tree walk costs more than the drawing of an idle frame.
    template <typename Fn>
    void forEachLiveObject(Fn fn) {
        for (Scene* scene : {&rt.activeScene(), &rt.keptScene()})
            for (const auto& obj : scene->objects()) {
                bool live = true;
                // Climbs from the object to its root and stops at the first ancestor that is
                // inactive or being destroyed, so an object under a hidden parent is left out.
                for (const GameObject* o = obj.get(); o && live; o = o->parent())
                    live = o->activeSelf() && !o->isDestroying();
                if (live) fn(*obj);
            }
    }

    // The frame as commands, in drawing order.
    void recordFrame() {
        // Everything is recorded afresh, even for a partial redraw: the comparison with shown
        // needs the full list. World items, sprites and callbacks alike, come first in sorted
        // order, and the overlays follow on top.
        next.commands.clear();
        watching.clear();
        next.width = w;
        next.height = h;

        std::vector<DrawItem> items;
        Camera* onlyCamera = nullptr;
        int cameras = 0;
        forEachLiveObject([&](GameObject& o) {
            // onlyCamera ends up as the last enabled camera found. It is used only when the count
            // is at most one, and is null when there is none.
            if (auto* cam = o.getComponent<Camera>(); cam && cam->enabled()) onlyCamera = cam, ++cameras;
            for (auto* sr : o.getComponents<SpriteRenderer>())
                if (sr->enabled() && sr->sprite())
                    items.push_back(
                        {layers->order(sr->sortingLayerName()), sr->sortingOrder(), sr->sequence(), sr, -1});
        });
        // With more than one camera the tags and the scene order decide.
        camera = cameras > 1 ? Camera::main(rt) : onlyCamera;
        const Color bg = camera ? camera->backgroundColor() : Color{0, 0, 0, 1};
        const auto b = bg.toBytes();
        // Packed as red, green, blue from the top byte down, with the lowest byte fixed at 255.
        // drawRegion unpacks it with the same shifts, and regionsToDraw compares it as one number.
        // Without a camera it is opaque black, 0x000000FF.
        next.background =
            (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | 255;

        const auto walked = callbacks;  // callbacks may register or remove others
        std::vector<DrawItem> overlays;
        for (std::size_t i = 0; i < walked.size(); ++i) {
            const auto& cb = walked[i];
            // An index into walked, not into callbacks, which may have changed by the time the
            // item is run. Sprites carry -1 instead.
            const int index = static_cast<int>(i);
            if (cb->slot.kind == DrawSlot::Kind::World)
                items.push_back(
                    {layers->order(cb->slot.sortingLayer), cb->slot.order, cb->seq, nullptr, index});
            else
                overlays.push_back({0, cb->slot.order, cb->seq, nullptr, index});
        }
        sortDrawItems(items);
        sortDrawItems(overlays);
        for (const DrawItem& it : items) {
            if (it.sprite)
                recordSpriteRenderer(*it.sprite);
            else
                runCallback(*walked[static_cast<std::size_t>(it.callback)]);
        }
        for (const DrawItem& it : overlays) runCallback(*walked[static_cast<std::size_t>(it.callback)]);
    }

    // ---- drawing the commands

    void setClip(const PixelRect& r) {
        const SDL_Rect c = r.sdl();
        SDL_RenderSetClipRect(sdl, &c);
    }

    void execute(const DrawCommand& c) {
        switch (c.kind) {
            case DrawCommand::Kind::Fill:
                // An opaque fill replaces what is below it, so it can skip the blending.
                SDL_SetRenderDrawBlendMode(sdl,
                                           c.colour[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sdl, c.colour[0], c.colour[1], c.colour[2], c.colour[3]);
                SDL_RenderFillRectF(sdl, &c.dst);
                return;
            case DrawCommand::Kind::Text:
                SDL_RenderCopy(sdl, c.label, nullptr, &c.whole);
                return;
            // When the cache has no scaled copy to give, the break leads on to the scaling copy at
            // the end; src and dst are set for a KeptCopy as well, so that path draws the same
            // sprite.
            case DrawCommand::Kind::KeptCopy:
                if (SDL_Texture* copy =
                        cache.scaledCopy(*c.texture, c.texels, c.colour, c.whole.w, c.whole.h)) {
                    SDL_RenderCopy(sdl, copy, nullptr, &c.whole);
                    return;
                }
                break;
            default:
                break;
        }
        SDL_Texture* from = cache.source(*c.texture, c.rect, c.colour).tex;
        // Without a source texture the command is left out, and the rest of the frame goes on.
        if (!from) return;
        switch (c.kind) {
            case DrawCommand::Kind::CopyEx:
                SDL_RenderCopyExF(sdl, from, &c.src, &c.dst, c.angle, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip));
                return;
            case DrawCommand::Kind::Geometry:
                SDL_RenderGeometry(sdl, from, c.vertices.data(), static_cast<int>(c.vertices.size()),
                                   c.indices.data(), static_cast<int>(c.indices.size()));
                return;
            default:
                SDL_RenderCopyF(sdl, from, &c.src, &c.dst);
                return;
        }
    }

    // Clears region and draws every command touching it, clipped to it.
    void drawRegion(const PixelRect& region, bool whole) {
        const std::uint32_t bg = next.background;
        const auto r = static_cast<std::uint8_t>(bg >> 24), g = static_cast<std::uint8_t>(bg >> 16),
                   b = static_cast<std::uint8_t>(bg >> 8);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, r, g, b, 255);
        // SDL_RenderClear ignores the clip rectangle and clears the whole target. It would wipe
        // the pixels a partial redraw means to keep, so a region is filled instead.
        if (whole) {
            SDL_RenderSetClipRect(sdl, nullptr);
            SDL_RenderClear(sdl);
        } else {
            setClip(region);
            const SDL_Rect all = region.sdl();
            SDL_RenderFillRect(sdl, &all);
        }
        const std::size_t first = firstShown(region);
        // Tells drawFrame that some commands were not executed, so their cached copies have to be
        // kept by keepCopies even in a frame drawn whole.
        if (first > 0) hidden = true;
        for (std::size_t i = first; i < next.commands.size(); ++i) {
            const DrawCommand& c = next.commands[i];
            // Cutting each clip by the region keeps a partial redraw from touching pixels outside
            // it, where blending a second time would darken or thicken what is already there.
            const PixelRect clip = c.clip.intersect(region);
            if (clip.empty() || !clip.intersects(c.bounds)) continue;
            setClip(clip);
            execute(c);
        }
    }

    // The last command that covers all of region with opaque texels, copied 1:1 at whole pixels:
    // nothing drawn before it shows there (a panel or cover over the whole editor, say).
    std::size_t firstShown(const PixelRect& region) {
        // Searches from the top down, so the first match is the last cover and leaves the least to
        // draw. The test lowers i before the body runs, which ends the loop at 0 with an unsigned
        // index. A result of 0 also stands for no cover at all: then everything is drawn.
        for (std::size_t i = next.commands.size(); i-- > 0;)
            if (coversOpaquely(next.commands[i], region)) return i;
        return 0;
    }

    bool coversOpaquely(const DrawCommand& c, const PixelRect& region) {
        // Cheap tests first: the command needs a sprite texture, and both its clip and its target
        // rectangle must hold the whole region. Only then is the cache asked. Fills and labels
        // carry no sprite texture, so they do not count as covers.
        const SDL_Rect& at = c.whole;
        if (!c.texture || !c.clip.contains(region) ||
            !PixelRect{at.x, at.y, at.x + at.w, at.y + at.h}.contains(region))
            return false;
        SDL_Texture* from = nullptr;
        if (c.kind == DrawCommand::Kind::KeptCopy)
            from = cache.scaledCopy(*c.texture, c.texels, c.colour, at.w, at.h);
        else if (c.kind == DrawCommand::Kind::Copy && c.src.w == at.w && c.src.h == at.h)
            from = cache.source(*c.texture, c.rect, c.colour).tex;
        // Only texels without any transparency are copied rather than blended.
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        // Other kinds leave from null, and a texture whose blend mode cannot be read counts as
        // see-through. Either way the commands below are drawn too, which costs time but not a
        // wrong picture.
        return from && SDL_GetTextureBlendMode(from, &blend) == 0 && blend == SDL_BLENDMODE_NONE;
    }

    // What the partial redraw will keep in the caches without drawing.
    void keepCopies() {
        // A KeptCopy touches both its scaled copy and its source, since execute may need either.
        for (const DrawCommand& c : next.commands) {
            if (!c.texture) continue;
            if (c.kind == DrawCommand::Kind::KeptCopy)
                cache.touchScaled(c.textureId, c.generation, c.texels, c.colour, c.whole.w, c.whole.h);
            cache.touch(c.textureId, c.generation, c.rect, c.colour);
        }
    }

    std::vector<PixelRect> regionsToDraw(bool forceWhole) {
        // Drawing only the changes is right only while the target still holds the pixels of shown,
        // at the same size, over the same background and for the same active scene. If one of
        // these fails, the region is the whole screen.
        const bool whole = forceWhole || mode == RedrawMode::Full || !shownValid ||
                           !owner.targetKeepsFrame() || shown.width != w || shown.height != h ||
                           shown.background != next.background || shownScene != &rt.activeScene();
        if (whole) return {screen()};
        return next.regionsFor(DrawList::changes(shown, next));
    }

    void drawFrame(bool forceWhole) {
        // The drawing flag stops a nested frame: a callback that read the screen would otherwise
        // start recording again and clear next while it is being filled.
        if (!sdl || drawing) return;
        const auto started = std::chrono::steady_clock::now();
        drawing = true;
        recordFrame();
        // After recording and not before, as watching is only then complete. From here on watched
        // describes this frame.
        std::swap(watched, watching);
        const auto regions = regionsToDraw(forceWhole);
        // Goes by the result and not by forceWhole, because changes can add up to the full screen
        // as well.
        const bool whole = regions.size() == 1 && regions[0] == screen();
        hidden = false;
        for (const auto& region : regions) drawRegion(region, whole);
        // Copies of what is hidden now or lies outside the regions stay for when it shows again.
        if (!whole || hidden) keepCopies();
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderFlush(sdl);
        // The comparison draws from next, so it has to come before the swap.
        if (mode == RedrawMode::Check && !whole && !regions.empty()) checkAgainstWhole();
        cache.sweep();
        if (text) text->endFrame();
        // shown now describes the pixels on the target and is what the next frame is compared
        // with. That needs only the commands, so its textures are released. next holds the older
        // frame and is emptied for reuse.
        std::swap(shown, next);
        shown.releaseTextures();
        next.commands.clear();
        shownValid = true;
        shownScene = &rt.activeScene();
        ++drawCount;
        // Outside a frame worldToScreen and screenToWorld use the plain centred mapping, not a
        // camera that may be gone by then.
        camera = nullptr;
        drawing = false;

        std::int64_t area = 0;
        for (const auto& r : regions) area += r.area();
        // Adds up over several frames until takeUnpresented collects it. A whole frame replaces
        // all earlier regions, a partial one is merged with them, and one that drew nothing leaves
        // them alone.
        if (whole)
            unpresented = {screen()};
        else if (!regions.empty())
            unpresented = mergeRects([&] {
                auto all = unpresented;
                all.insert(all.end(), regions.begin(), regions.end());
                return all;
            }());
        ++stats.frames;
        stats.pixels += area;
        stats.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    // The partial frame just drawn against the same commands drawn whole.
    void checkAgainstWhole() {
        auto read = [&] {
            Image img(w, h);
            if (!img.empty())
                SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(),
                                     static_cast<int>(img.stride()));
            return img;
        };
        const Image partial = read();
        // Draws the same commands over the partial result, so any difference comes from the choice
        // of regions and clips and not from a change in the scene. The target is left holding the
        // full version.
        drawRegion(screen(), true);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_RenderFlush(sdl);
        const Image full = read();
        if (partial.empty() || full.empty()) return;
        // Logs only the first differing pixel, row by row from the top, since one mistake usually
        // spoils many.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!(partial.pixel(x, y) == full.pixel(x, y))) {
                    Log::errorf("a partial redraw differs from a full one first at ({}, {})", x, y);
                    return;
                }
    }
};

Renderer::Renderer(Runtime& rt) : impl_(std::make_unique<Impl>(*this, rt)) {
    // Layers that are already registered are shared, so every user sorts by the same order.
    // Otherwise this renderer offers its own, and the destructor withdraws them.
    if (auto* existing = rt.services().get<SortingLayers>())
        impl_->layers = existing;
    else
        rt.services().set<SortingLayers>(&impl_->ownLayers);
    rt.services().set<DrawHost>(this);
    rt.services().set<Renderer>(this);
    impl_->hookIds.push_back(rt.addFrameHook(FramePhase::Draw, [this] { onDrawPhase(); }));
    impl_->hookIds.push_back(rt.addFrameHook(FramePhase::EndOfFrame, [this] {
        // Reading pixels back is slow and may redraw the frame, so it is done only when a capture
        // is waiting.
        if (impl_->captures.empty()) return;
        impl_->captures.takeFrom(readScreen());
    }));
    // The destructor does not remove this hook, so the hook may outlive the renderer. The token
    // goes away with impl_, and from then on the hook does nothing.
    std::weak_ptr<char> alive = impl_->alive;
    rt.addUnloadHook([this, alive] {
        if (!alive.expired()) dropCaches();
    });
}

Renderer::~Renderer() {
    Runtime& rt = impl_->rt;
    for (int id : impl_->hookIds) rt.removeFrameHook(id);
    // Each service is cleared only if it still points to this renderer; another one may have
    // registered itself since, and its entry must stay.
    if (rt.services().get<DrawHost>() == this) rt.services().set<DrawHost>(nullptr);
    if (rt.services().get<Renderer>() == this) rt.services().set<Renderer>(nullptr);
    if (rt.services().get<SortingLayers>() == &impl_->ownLayers) rt.services().set<SortingLayers>(nullptr);
    impl_->captures.finish();  // finishes queued captures
    // After finish, so that captures still queued are dealt with before the cached textures go.
    impl_->releaseAll();
}

Runtime& Renderer::runtime() const {
    return impl_->rt;
}
SortingLayers& Renderer::sortingLayers() {
    return *impl_->layers;
}

int Renderer::addDrawCallback(DrawSlot slot, DrawCallback fn) {
    // Counted up before use, so the first id is 1 and 0 is never handed out.
    const int id = ++impl_->callbackSeq;
    impl_->callbacks.push_back(std::make_shared<Impl::Callback>(
        Impl::Callback{id, std::move(slot), std::move(fn), nextDrawSequence()}));
    ++impl_->callbacksVersion;
    return id;
}

void Renderer::removeDrawCallback(int id) {
    // The flag is set as well as the entry erased, because a frame being recorded holds its own
    // references and checks the flag before each call.
    const auto n = std::erase_if(impl_->callbacks, [&](const auto& cb) {
        if (cb->id != id) return false;
        cb->removed = true;
        return true;
    });
    if (n) ++impl_->callbacksVersion;
}

// The callback keeps its id and its sequence number, so moving it to another slot and back
// restores its old place among equals. An unknown id changes nothing.
void Renderer::setDrawSlot(int id, DrawSlot slot) {
    for (auto& cb : impl_->callbacks)
        if (cb->id == id) {
            cb->slot = std::move(slot);
            ++impl_->callbacksVersion;
        }
}

// Only lays the text out, without rendering it, so it works before a target is attached.
Vec2 Renderer::measureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
    if (utf8.empty()) return {0, 0};
    const auto lay = impl_->textEngine().layout(utf8, style.sizePx, style.wrap, maxWidth);
    return {static_cast<float>(lay.width), static_cast<float>(lay.height)};
}

int Renderer::width() const {
    return impl_->w;
}
int Renderer::height() const {
    return impl_->h;
}

bool Renderer::drawIfNeeded() {
    if (!impl_->sdl) return false;
    // drawn is empty before the first frame and after a resize or invalidate, so those always
    // draw. Otherwise an unchanged snapshot means that the target is still right.
    if (impl_->drawn && *impl_->drawn == impl_->snapshot()) return false;
    drawFrame(false);
    return true;
}

void Renderer::draw() {
    drawFrame(true);
}

void Renderer::drawFrame(bool whole) {
    // Checked here as well as in Impl::drawFrame, so that a nested call returns before it can
    // store a snapshot of a half-recorded frame.
    if (!impl_->sdl || impl_->drawing) return;
    impl_->drawFrame(whole);
    // Taken after drawing: changes a draw callback makes while laying out are part of this frame.
    impl_->drawn = impl_->snapshot();
}

std::uint64_t Renderer::drawCount() const {
    return impl_->drawCount;
}

void Renderer::setRedrawMode(RedrawMode mode) {
    impl_->mode = mode;
}
Renderer::RedrawMode Renderer::redrawMode() const {
    return impl_->mode;
}
const Renderer::DrawStats& Renderer::drawStats() const {
    return impl_->stats;
}

// Hands the regions over once: they are cleared here, so the caller has to present them or keep
// them itself.
std::vector<SDL_Rect> Renderer::takeUnpresented() {
    std::vector<SDL_Rect> out;
    for (const auto& r : impl_->unpresented) out.push_back(r.sdl());
    impl_->unpresented.clear();
    return out;
}

void Renderer::countPresent(double seconds) {
    ++impl_->stats.presents;
    impl_->stats.presentSeconds += seconds;
}

bool Renderer::presentsWhole(const std::vector<SDL_Rect>& rects) const {
    return rects.size() == 1 && rects[0].x == 0 && rects[0].y == 0 && rects[0].w == impl_->w &&
           rects[0].h == impl_->h;
}

Image Renderer::readScreen() {
    if (!impl_->sdl) return {};
    prepareRead();
    Image img(impl_->w, impl_->h);
    if (img.empty()) return {};
    // Reads into the picture's own rows: SDL_PIXELFORMAT_RGBA32 gives the bytes in the order r, g,
    // b, a on any machine, which is how Image stores them.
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
    if (readsNeedRedraw())
        draw();
    else
        drawIfNeeded();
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
    // A point off the screen gives transparent black, the same as Image::pixel, and costs no
    // redraw.
    if (!impl_->sdl || x < 0 || y < 0 || x >= impl_->w || y >= impl_->h) return {};
    prepareRead();
    std::uint8_t px[4] = {0, 0, 0, 0};
    const SDL_Rect r{x, y, 1, 1};
    const int rc = SDL_RenderReadPixels(impl_->sdl, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    finishRead();
    if (rc != 0) return {};
    return {px[0], px[1], px[2], px[3]};
}

void Renderer::captureScreenshot(const std::filesystem::path& folder, std::string_view fileName,
                                 CaptureDone done, std::vector<PngText> texts) {
    impl_->captures.add(folder, fileName, std::move(done), std::move(texts));
}

void Renderer::writePicture(Image picture, const std::filesystem::path& folder, std::string_view fileName,
                            CaptureDone done, std::vector<PngText> texts) {
    impl_->captures.write(std::move(picture), folder, fileName, std::move(done), std::move(texts));
}

// Counts captures waiting for the end of a frame together with pictures being written;
// pendingWrites counts only the latter.
int Renderer::pendingCaptures() const {
    return impl_->captures.waiting() + impl_->captures.writing();
}

int Renderer::pendingWrites() const {
    return impl_->captures.writing();
}

void Renderer::dropCaches() {
    impl_->cache.dropCopies();
    if (impl_->text) impl_->text->clear();
}

void Renderer::attachTarget(SDL_Renderer* renderer, int width, int height) {
    // The old target's textures are let go first, while sdl and the cache still belong to it.
    impl_->releaseAll();
    impl_->sdl = renderer;
    impl_->cache.attach(renderer);
    SDL_RendererInfo info{};
    impl_->keepScaledCopies =
        renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Sets the size and, by forgetting what was drawn, makes the first frame on the new target a
    // whole one. A null renderer is allowed: drawing then returns at once.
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
    // Both are needed here and in invalidate. Clearing drawn makes drawIfNeeded draw although no
    // counter moved; clearing shownValid makes that frame a whole one. With the first alone, the
    // comparison could find no changes and leave wrong pixels on the target.
    impl_->drawn.reset();
    impl_->shownValid = false;
}

void Renderer::invalidate() {
    impl_->drawn.reset();
    impl_->shownValid = false;
}

}  // namespace tb

/*
 * Works out which parts of the screen must be drawn again between two frames. DrawList::changes
 * compares two command lists and returns the bounds of what differs, unsorted and possibly
 * overlapping. regionsFor cuts those to the screen, joins them through mergeRects, grows them over
 * inexact commands and falls back to the full screen when they cover too much. The comparison
 * rests on plain values, not on texture pointers, so a list still serves as the earlier frame
 * after releaseTextures.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace tb {

namespace {

// Rectangles closer than this in wasted area are drawn as one: each area costs a pass over
// the commands and a clear.
constexpr std::int64_t kMergeSlack = 64 * 64;
// mergeRects returns no more areas than this.
constexpr std::size_t kMaxRects = 12;
// Past this share of the screen one full redraw costs about what the areas would.
constexpr double kFullShare = 0.6;
// The largest stretch of shown and hidden commands matched one by one (its cells are compared
// pairwise); a larger one is redrawn as a whole.
constexpr std::size_t kAlignCells = 256 * 256;

bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.sizePx == b.sizePx && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a && a.alignH == b.alignH && a.alignV == b.alignV &&
           a.wrap == b.wrap;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameFRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const SDL_Vertex &p = a[i], &q = b[i];
        if (p.position.x != q.position.x || p.position.y != q.position.y || p.tex_coord.x != q.tex_coord.x ||
            p.tex_coord.y != q.tex_coord.y || std::memcmp(&p.color, &q.color, sizeof p.color) != 0)
            return false;
    }
    return true;
}

}  // namespace

PixelRect PixelRect::intersect(const PixelRect& o) const {
    // Rectangles that do not meet would give reversed edges here; they become the default empty
    // one instead.
    PixelRect r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    if (r.empty()) return {};
    return r;
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    // An empty side is left out, or its default corner at 0, 0 would stretch the result to the
    // screen's origin.
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// Rounds outwards, then adds the slack: x from 10.2 to 20.5 with slack 1 gives 9 to 22. The clamp
// comes before the cast, since converting a float beyond int's range is undefined.
PixelRect PixelRect::around(float fx0, float fy0, float fx1, float fy1, int slack) {
    auto lo = [&](float v) { return static_cast<int>(std::clamp(std::floor(v), -1e8f, 1e8f)) - slack; };
    auto hi = [&](float v) { return static_cast<int>(std::clamp(std::ceil(v), -1e8f, 1e8f)) + slack; };
    // Negated tests, so NaN edges give an empty rectangle as reversed ones do.
    if (!(fx1 >= fx0) || !(fy1 >= fy0)) return {};
    return {lo(fx0), lo(fy0), hi(fx1), hi(fy1)};
}

// Compares the fields that matter to the kind. Fill and Text return before the texture test; for
// the others, the same textureId with another generation counts as different.
bool DrawCommand::sameAs(const DrawCommand& o) const {
    if (kind != o.kind || clip != o.clip || bounds != o.bounds || colour != o.colour) return false;
    switch (kind) {
        case Kind::Fill:
            return sameFRect(dst, o.dst);
        case Kind::Text:
            return text == o.text && sameStyle(style, o.style) && boxWidth == o.boxWidth &&
                   sameFRect(dst, o.dst);
        default:
            break;
    }
    if (textureId != o.textureId || generation != o.generation || !(rect == o.rect)) return false;
    switch (kind) {
        case Kind::Copy:
            return sameRect(src, o.src) && sameFRect(dst, o.dst);
        case Kind::KeptCopy:
            return sameRect(whole, o.whole) && texels == o.texels && sameRect(src, o.src) &&
                   sameFRect(dst, o.dst);
        case Kind::CopyEx:
            return sameRect(src, o.src) && sameFRect(dst, o.dst) && angle == o.angle && flip == o.flip;
        case Kind::Geometry:
            return indices == o.indices && sameVertices(vertices, o.vertices);
        default:
            return false;
    }
}

// Layer decides first, then order, then seq.
void sortDrawItems(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& c) {
        return std::tie(a.layer, a.order, a.seq) < std::tie(c.layer, c.order, c.seq);
    });
}

// Looks at the commands only: a different background, width or height adds no area here.
std::vector<PixelRect> DrawList::changes(const DrawList& before, const DrawList& after) {
    std::vector<PixelRect> out;
    const auto& a = before.commands;
    const auto& b = after.commands;
    if (a.size() == b.size()) {
        // The usual case: something moved, was tinted or changed its texels.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!a[i].sameAs(b[i])) {
                // Both bounds are needed: the old place has to be cleared of what was there, the
                // new one drawn.
                out.push_back(a[i].bounds);
                out.push_back(b[i].bounds);
            }
        return out;
    }
    // Something shown or hidden: everything between the common start and the common end.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head].sameAs(b[head])) ++head;
    std::size_t tail = 0;
    // The tail stops short of the head so that no command is matched twice: X against X, X gives
    // head 1 and tail 0, leaving one added X.
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail].sameAs(b[b.size() - 1 - tail]))
        ++tail;
    const std::size_t na = a.size() - tail - head, nb = b.size() - tail - head;
    // The limit also keeps the counts below within 16 bits: with at most 65536 cells, the shorter
    // side, and so the common run, is at most 256.
    if (na * nb > kAlignCells) {
        for (std::size_t i = head; i < a.size() - tail; ++i) out.push_back(a[i].bounds);
        for (std::size_t i = head; i < b.size() - tail; ++i) out.push_back(b[i].bounds);
        return out;
    }
    // Between them, the commands both frames draw in the same order (a longest common
    // subsequence) leave their pixels alone wherever nothing else touches them; only what one
    // frame draws and the other does not is redrawn. A caret shown under a dimmed panel then
    // redraws the caret, not the panel's whole dim.
    std::vector<std::uint16_t> common((na + 1) * (nb + 1), 0);
    // at(i, j) is the length of the longest common run of a from head + i and b from head + j. The
    // extra row and column stay 0 for a used-up side, and filling from the end has the needed
    // neighbours ready.
    auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return common[i * (nb + 1) + j]; };
    for (std::size_t i = na; i-- > 0;)
        for (std::size_t j = nb; j-- > 0;)
            at(i, j) = a[head + i].sameAs(b[head + j]) ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                                       : std::max(at(i + 1, j), at(i, j + 1));
    std::size_t i = 0, j = 0;
    while (i < na && j < nb) {
        // The count alone does not prove a match. For P, Q against Q, R, S, at(0, 0) is 1 and
        // at(1, 1) + 1 is 1 too, yet P is not Q. So P is reported, Q is matched, and R and S are
        // left for the loops after this one.
        if (at(i, j) == at(i + 1, j + 1) + 1 && a[head + i].sameAs(b[head + j])) {
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            out.push_back(a[head + i++].bounds);
        } else {
            out.push_back(b[head + j++].bounds);
        }
    }
    for (; i < na; ++i) out.push_back(a[head + i].bounds);
    for (; j < nb; ++j) out.push_back(b[head + j].bounds);
    return out;
}

std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects) {
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    // The passes below compare pairs again and again, so more than 48 rectangles are joined into
    // one straight away.
    if (rects.size() > 4 * kMaxRects) {
        PixelRect all;
        for (const auto& r : rects) all = all.unite(r);
        return {all};
    }
    // Starts over after each merge, since the grown rectangle may now reach one it was already
    // tested against. Each merge removes a rectangle, so this ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
                const PixelRect u = rects[i].unite(rects[j]);
                // Two 100 x 100 squares side by side with a gap of 40 merge (24000 <= 20000 +
                // 4096); with a gap of 50 they stay apart (25000 > 24096).
                if (rects[i].intersects(rects[j]) ||
                    u.area() <= rects[i].area() + rects[j].area() + kMergeSlack) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
    while (rects.size() > kMaxRects) {
        std::size_t bi = 0, bj = 1;
        std::int64_t best = -1;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                // The pixels the union would add beyond its two parts; this picks the pair to join
                // when there are still too many.
                const std::int64_t growth =
                    rects[i].unite(rects[j]).area() - rects[i].area() - rects[j].area();
                if (best < 0 || growth < best) best = growth, bi = i, bj = j;
            }
        rects[bi] = rects[bi].unite(rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return rects;
}

std::vector<PixelRect> DrawList::regionsFor(std::vector<PixelRect> changed) const {
    const PixelRect screen{0, 0, width, height};
    // Changes wholly off screen become empty here, and mergeRects drops them.
    for (auto& r : changed) r = r.intersect(screen);
    auto regions = mergeRects(std::move(changed));
    // An inexact command is drawn whole or not at all.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& region : regions)
            for (const auto& c : commands)
                if (!c.exact && region.intersects(c.bounds) && !region.contains(c.bounds)) {
                    // A grown area may touch a further inexact command, and so may a merged one,
                    // hence the repeat until nothing grows. This needs bounds that lie on screen:
                    // the area is cut to the screen and could never contain one that reaches past
                    // it.
                    region = region.unite(c.bounds).intersect(screen);
                    grew = true;
                }
        if (grew) regions = mergeRects(std::move(regions));
    }
    std::int64_t area = 0;
    for (const auto& r : regions) area += r.area();
    // On a 1000 x 500 screen, areas adding up to 300000 pixels or more become one full redraw.
    if (static_cast<double>(area) >= kFullShare * static_cast<double>(screen.area())) return {screen};
    return regions;
}

void DrawList::releaseTextures() {
    for (auto& c : commands) {
        // textureId and generation stay, which is all sameAs needs of the texture.
        c.texture.reset();
        c.label = nullptr;
    }
}

}  // namespace tb

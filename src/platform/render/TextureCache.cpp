/*
 * Keeps the SDL textures that stand for Texture objects on one renderer. There are three stores:
 * whole uploads by texture id, tinted copies of a rectangle, and smoothly scaled copies. A request
 * looks in its store, and on a miss converts the texels to ARGB words, scales them if needed and
 * uploads them. Copies carry a used flag that requests and the touch calls set and sweep() clears,
 * so unused ones go at the next sweep; uploads stay until their Texture is destroyed or the cache
 * is cleared.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace tb {

namespace {

// Multiplies two bytes as fractions of 255, rounded to nearest: 200 and 100 give (20000 + 127) /
// 255 = 78. A tint byte of 255 leaves the value unchanged.
std::uint8_t mulByte(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// RGBA bytes -> ARGB8888 words, optionally multiplied by a tint.
std::vector<std::uint32_t> toArgb(const Image& img, IntRect r, const TintBytes* tint) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(r.w) * r.h);
    for (int y = 0; y < r.h; ++y) {
        // The source steps by the image's stride while the output is packed to r.w words a row.
        // The rectangle is not clipped here, so it must lie inside the image.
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

// ANDs all the words together: a single alpha below 255 clears at least one of the top eight bits,
// so they stay full only if every texel is opaque.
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

// For one axis, the source texels each drawn pixel takes and how much of each. Shrinking averages
// the texels a pixel covers; growing blends the two nearest (bilinear); equal sizes copy.
struct Taps {
    // Drawn pixel i reads count[i] neighbouring source texels starting at first[i].
    std::vector<int> first, count;
    std::vector<float> weight;  // count[i] weights from offset[i]
    std::vector<int> offset;
};

// The weights of one drawn pixel add up to 1, apart from float rounding, so brightness is kept.
// Both sizes must be above zero, which scaledCopy() checks.
Taps tapsFor(int from, int to) {
    Taps t;
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        t.offset.push_back(static_cast<int>(t.weight.size()));
        if (ratio > 1) {
            // Pixel i covers the source span from a to b, and a texel weighs as much as its
            // overlap with that span. From 3 to 2 the ratio is 1.5: pixel 0 covers 0 to 1.5 and
            // takes texel 0 with 2/3 and texel 1 with 1/3. The min keeps rounding in b from
            // reaching past the last texel.
            const double a = i * ratio, b = (i + 1) * ratio;
            const int x0 = static_cast<int>(a), x1 = std::min(from, static_cast<int>(std::ceil(b)));
            t.first.push_back(x0);
            t.count.push_back(x1 - x0);
            for (int x = x0; x < x1; ++x)
                t.weight.push_back(
                    static_cast<float>((std::min(b, x + 1.0) - std::max(a, double(x))) / ratio));
        } else {
            // Maps the pixel's centre to a source position, held within the outermost texel
            // centres. From 2 to 4 the positions are 0, 0.25, 0.75 and 1, so pixel 1 mixes 3/4 of
            // texel 0 with 1/4 of texel 1. At equal sizes the position is exactly i and one texel
            // is copied.
            const double c = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
            const int x0 = static_cast<int>(c);
            const float f = static_cast<float>(c - x0);
            t.first.push_back(x0);
            if (f > 0 && x0 + 1 < from) {
                t.count.push_back(2);
                t.weight.push_back(1 - f);
                t.weight.push_back(f);
            } else {
                t.count.push_back(1);
                t.weight.push_back(1);
            }
        }
    }
    return t;
}

// ARGB words scaled to dw x dh through premultiplied colour, so the clear texels round a shape
// (black in our pictures) never darken its edge.
std::vector<std::uint32_t> smoothScale(const std::vector<std::uint32_t>& src, int sw, int sh, int dw,
                                       int dh) {
    const Taps tx = tapsFor(sw, dw), ty = tapsFor(sh, dh);
    // Source rows scaled across, made when first needed and let go once passed: a full-screen
    // picture never has more than a few rows of floats in memory.
    std::vector<std::vector<float>> across(static_cast<std::size_t>(sh));
    // Scratch for one premultiplied source row, overwritten for each row that is scaled.
    std::vector<float> pre(static_cast<std::size_t>(sw) * 4);
    const auto row = [&](int y) -> const std::vector<float>& {
        std::vector<float>& out = across[static_cast<std::size_t>(y)];
        // An empty vector means the row is not made yet, so neighbouring output rows that share a
        // source row scale it across only once.
        if (!out.empty()) return out;
        for (int x = 0; x < sw; ++x) {
            const std::uint32_t p = src[static_cast<std::size_t>(y) * sw + x];
            const float a = static_cast<float>(p >> 24) / 255.0f;
            // Channel 0 is alpha from 0 to 1; the other three are red, green and blue from 0 to
            // 255, already multiplied by it.
            pre[x * 4 + 0] = a;
            pre[x * 4 + 1] = static_cast<float>((p >> 16) & 0xFF) * a;
            pre[x * 4 + 2] = static_cast<float>((p >> 8) & 0xFF) * a;
            pre[x * 4 + 3] = static_cast<float>(p & 0xFF) * a;
        }
        out.assign(static_cast<std::size_t>(dw) * 4, 0.0f);
        for (int x = 0; x < dw; ++x) {
            const float* w = &tx.weight[static_cast<std::size_t>(tx.offset[x])];
            for (int k = 0; k < tx.count[x]; ++k) {
                const float* in = &pre[static_cast<std::size_t>(tx.first[x] + k) * 4];
                for (int c = 0; c < 4; ++c) out[x * 4 + c] += in[c] * w[k];
            }
        }
        return out;
    };
    std::vector<std::uint32_t> dst(static_cast<std::size_t>(dw) * dh);
    for (int y = 0, kept = 0; y < dh; ++y) {
        // first never decreases as y grows, so the rows before it are not needed again. Swapping
        // with an empty vector gives the memory back, which clear() would not.
        for (; kept < ty.first[y]; ++kept) std::vector<float>().swap(across[static_cast<std::size_t>(kept)]);
        const float* w = &ty.weight[static_cast<std::size_t>(ty.offset[y])];
        std::vector<const float*> in;
        // These pointers stay valid while more rows are made, because across has its full length
        // from the start and is not resized.
        for (int k = 0; k < ty.count[y]; ++k) in.push_back(row(ty.first[y] + k).data());
        for (int x = 0; x < dw; ++x) {
            float v[4] = {0, 0, 0, 0};
            for (int k = 0; k < ty.count[y]; ++k)
                for (int c = 0; c < 4; ++c) v[c] += in[static_cast<std::size_t>(k)][x * 4 + c] * w[k];
            const auto byte = [](float f) {
                return static_cast<std::uint32_t>(std::clamp(std::lround(f), 0L, 255L));
            };
            const std::uint32_t a = byte(v[0] * 255.0f);
            std::uint32_t word = a << 24;
            if (a > 0) {
                // Takes the premultiplication out again. Opaque red averaged evenly with a clear
                // texel gives alpha 0.5 and red 127.5, and dividing returns the full 255 at half
                // alpha. A rounded alpha above zero also means v[0] is above zero, so the division
                // is defined.
                const float un = 1.0f / v[0];
                word |= byte(v[1] * un) << 16 | byte(v[2] * un) << 8 | byte(v[3] * un);
            }
            dst[static_cast<std::size_t>(y) * dw + x] = word;
        }
    }
    return dst;
}

// Packs the tint for use in cache keys; the byte order differs from the ARGB texels, which is
// harmless because the word is only compared.
std::uint32_t tintWord(const TintBytes& t) {
    return (std::uint32_t{t[0]} << 24) | (std::uint32_t{t[1]} << 16) | (std::uint32_t{t[2]} << 8) | t[3];
}

}  // namespace

// SDL textures belong to the renderer that created them, so the old ones are destroyed before the
// new renderer is taken.
void TextureCache::attach(SDL_Renderer* renderer) {
    clear();
    sdl_ = renderer;
}

// Returns the up-to-date upload of the whole texture, or null without a renderer, for an empty
// texture or when creation fails. The pointer refers into uploads_ and is good only until that
// entry is erased.
TextureCache::Upload* TextureCache::upload(const Texture& t) {
    if (!sdl_ || t.width() <= 0 || t.height() <= 0) return nullptr;
    Upload& u = uploads_[t.id()];
    if (u.tex && u.generation == t.generation()) return &u;
    // A changed generation alone rewrites the texels in place; a new size needs a new SDL texture,
    // since its size is fixed at creation.
    if (u.tex && (u.tw != t.width() || u.th != t.height())) {
        SDL_DestroyTexture(u.tex);
        u.tex = nullptr;
    }
    if (!u.tex) {
        u.tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width(),
                                  t.height());
        if (!u.tex) {
            Log::errorf("texture {} not uploaded: {}", t.name(), SDL_GetError());
            // The lookup above has already inserted an entry, so a failed creation takes it out
            // again. u dangles after this and must not be used.
            uploads_.erase(t.id());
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

// The numbers returned with the texture say which part of the image it covers. White uses the
// shared upload, covering everything from 0, 0; a tinted copy holds only r, so for a rectangle at
// 32, 16 its first texel is image texel 32, 16.
TextureCache::Source TextureCache::source(const Texture& t, IntRect r, const TintBytes& tint) {
    if (!sdl_) return {};
    if (isWhite(tint)) {
        Upload* u = upload(t);
        if (!u) return {};
        return {u->tex, 0, 0, u->tw, u->th};
    }
    // The generation is part of the key, so after an apply() a fresh copy is made, and the old one
    // is no longer found and goes at a sweep.
    TintKey key{t.id(), t.generation(), r.x, r.y, r.w, r.h, tintWord(tint)};
    auto it = tinted_.find(key);
    if (it == tinted_.end()) {
        SDL_Texture* tex =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.w, r.h);
        if (!tex) {
            Log::errorf("tinted copy of {} not created: {}", t.name(), SDL_GetError());
            return {};
        }
        const auto px = toArgb(t.image(), r, &tint);
        SDL_UpdateTexture(tex, nullptr, px.data(), r.w * 4);
        setBlendFor(tex, px);
        it = tinted_.emplace(key, Copy{t.lifeToken(), tex, true}).first;
    }
    it->second.used = true;
    return {it->second.tex, r.x, r.y, r.w, r.h};
}

SDL_Texture* TextureCache::scaledCopy(const Texture& t, IntRect rect, const TintBytes& tint, int dw, int dh) {
    if (!sdl_) return nullptr;
    ScaleKey key{t.id(), t.generation(), rect.x, rect.y, rect.w, rect.h, tintWord(tint), dw, dh};
    auto it = scaled_.find(key);
    if (it == scaled_.end()) {
        // The sizes need checking only on a miss, because no copy is stored under an empty size.
        if (rect.w <= 0 || rect.h <= 0 || dw <= 0 || dh <= 0) return nullptr;
        const auto px = toArgb(t.image(), rect, isWhite(tint) ? nullptr : &tint);
        const auto scaled = smoothScale(px, rect.w, rect.h, dw, dh);
        SDL_Texture* tex =
            SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, dw, dh);
        if (!tex) return nullptr;
        SDL_UpdateTexture(tex, nullptr, scaled.data(), dw * 4);
        // Judged from the unscaled texels, which is enough: averaging or blending opaque texels
        // gives opaque ones.
        SDL_SetTextureBlendMode(tex, allOpaque(px) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        it = scaled_.emplace(key, Copy{t.lifeToken(), tex, true}).first;
    }
    it->second.used = true;
    return it->second.tex;
}

// Marks a tinted copy as in use from its key alone, without the Texture and without creating
// anything. White has nothing to mark, since source() serves it from the upload, which does not
// depend on use.
void TextureCache::touch(std::uint64_t id, std::uint64_t generation, IntRect r, const TintBytes& tint) {
    if (isWhite(tint)) return;
    auto it = tinted_.find(TintKey{id, generation, r.x, r.y, r.w, r.h, tintWord(tint)});
    if (it != tinted_.end()) it->second.used = true;
}

// Has no shortcut for white, because scaledCopy() stores white copies in the same map as tinted
// ones.
void TextureCache::touchScaled(std::uint64_t id, std::uint64_t generation, IntRect r, const TintBytes& tint,
                               int dw, int dh) {
    auto it = scaled_.find(ScaleKey{id, generation, r.x, r.y, r.w, r.h, tintWord(tint), dw, dh});
    if (it != scaled_.end()) it->second.used = true;
}

template <typename Cache>
void TextureCache::sweepCopies(Cache& cache) {
    // A copy goes when nothing asked for it since the last sweep, or when its Texture is gone. New
    // copies start as used, so they last through the first sweep after their creation if the
    // Texture lives.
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

template <typename Cache>
void TextureCache::destroyAll(Cache& cache) {
    for (auto& [k, c] : cache)
        if (c.tex) SDL_DestroyTexture(c.tex);
    cache.clear();
}

void TextureCache::dropExpiredUploads() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (it->second.life.expired()) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

// Between two sweeps, whatever still shows a copy has to request or touch it, or the SDL texture
// it holds is destroyed here.
void TextureCache::sweep() {
    sweepCopies(tinted_);
    sweepCopies(scaled_);
    dropExpiredUploads();
}

// Lets go of all tinted and scaled copies, used or not, but keeps the uploads of living textures;
// the copies are made again from the texels on request.
void TextureCache::dropCopies() {
    destroyAll(tinted_);
    destroyAll(scaled_);
    dropExpiredUploads();
}

void TextureCache::clear() {
    for (auto& [k, u] : uploads_)
        if (u.tex) SDL_DestroyTexture(u.tex);
    uploads_.clear();
    destroyAll(tinted_);
    destroyAll(scaled_);
}

}  // namespace tb

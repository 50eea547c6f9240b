#include "platform/render/TextureCache.h"

#include <vector>

#include "platform/core/Log.h"

namespace tb {

namespace {

std::uint8_t mulByte(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// RGBA bytes -> ARGB8888 words, optionally multiplied by a tint.
std::vector<std::uint32_t> toArgb(const Image& img, IntRect r, const TintBytes* tint) {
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

std::uint32_t tintWord(const TintBytes& t) {
    return (std::uint32_t{t[0]} << 24) | (std::uint32_t{t[1]} << 16) | (std::uint32_t{t[2]} << 8) | t[3];
}

}  // namespace

void TextureCache::attach(SDL_Renderer* renderer) {
    clear();
    sdl_ = renderer;
}

TextureCache::Upload* TextureCache::upload(const Texture& t) {
    if (!sdl_ || t.width() <= 0 || t.height() <= 0) return nullptr;
    Upload& u = uploads_[t.id()];
    if (u.tex && u.generation == t.generation()) return &u;
    if (u.tex && (u.tw != t.width() || u.th != t.height())) {
        SDL_DestroyTexture(u.tex);
        u.tex = nullptr;
    }
    if (!u.tex) {
        u.tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width(),
                                  t.height());
        if (!u.tex) {
            Log::errorf("texture {} not uploaded: {}", t.name(), SDL_GetError());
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

TextureCache::Source TextureCache::source(const Texture& t, IntRect r, const TintBytes& tint) {
    if (!sdl_) return {};
    if (isWhite(tint)) {
        Upload* u = upload(t);
        if (!u) return {};
        return {u->tex, 0, 0, u->tw, u->th};
    }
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
        auto px = toArgb(t.image(), rect, isWhite(tint) ? nullptr : &tint);
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), rect.w, rect.h, 32, rect.w * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* tex = nullptr;
        if (from && to) {
            SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
            SDL_Rect all{0, 0, dw, dh};
            if (SDL_BlitScaled(from, nullptr, to, &all) == 0) {
                tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, dw, dh);
                if (tex) {
                    SDL_UpdateTexture(tex, nullptr, to->pixels, to->pitch);
                    SDL_SetTextureBlendMode(tex, allOpaque(px) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                }
            }
        }
        if (from) SDL_FreeSurface(from);
        if (to) SDL_FreeSurface(to);
        if (!tex) return nullptr;
        it = scaled_.emplace(key, Copy{t.lifeToken(), tex, true}).first;
    }
    it->second.used = true;
    return it->second.tex;
}

void TextureCache::touch(std::uint64_t id, std::uint64_t generation, IntRect r, const TintBytes& tint) {
    if (isWhite(tint)) return;
    auto it = tinted_.find(TintKey{id, generation, r.x, r.y, r.w, r.h, tintWord(tint)});
    if (it != tinted_.end()) it->second.used = true;
}

void TextureCache::touchScaled(std::uint64_t id, std::uint64_t generation, IntRect r, const TintBytes& tint,
                               int dw, int dh) {
    auto it = scaled_.find(ScaleKey{id, generation, r.x, r.y, r.w, r.h, tintWord(tint), dw, dh});
    if (it != scaled_.end()) it->second.used = true;
}

template <typename Cache>
void TextureCache::sweepCopies(Cache& cache) {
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

void TextureCache::sweep() {
    sweepCopies(tinted_);
    sweepCopies(scaled_);
    dropExpiredUploads();
}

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

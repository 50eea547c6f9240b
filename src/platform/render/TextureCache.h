#pragma once
// The renderer's copies of textures on its SDL target: each texture uploaded once per
// generation, tinted copies of a sprite's rect (colour modulation on the software renderer costs
// several times a plain blend) and copies already scaled to the size they are drawn at (so is a
// scaled blend). Copies not used during a frame go at its end; uploads go with their texture.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace tb {

using TintBytes = std::array<std::uint8_t, 4>;

inline bool isWhite(const TintBytes& t) {
    return t[0] == 255 && t[1] == 255 && t[2] == 255 && t[3] == 255;
}

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache() { clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The target the copies are made for; a new one drops everything made for the old.
    void attach(SDL_Renderer* renderer);

    struct Source {
        SDL_Texture* tex = nullptr;
        int ox = 0, oy = 0;  // subtract from texel coordinates of the texture
        int tw = 1, th = 1;
    };
    // The texture to copy rect from: the upload itself, or (tinted) a tinted copy of that rect.
    Source source(const Texture& t, IntRect rect, const TintBytes& tint);
    // The texels rect of t (tinted) scaled to dw x dh the way the renderer scales a copy. Null
    // when it cannot be made (the caller draws scaled).
    SDL_Texture* scaledCopy(const Texture& t, IntRect rect, const TintBytes& tint, int dw, int dh);
    // Keeps the copies a command would use through this frame's sweep without drawing it.
    void touch(std::uint64_t id, std::uint64_t generation, IntRect rect, const TintBytes& tint);
    void touchScaled(std::uint64_t id, std::uint64_t generation, IntRect rect, const TintBytes& tint, int dw,
                     int dh);

    // The frame's end: drops copies not used since the last sweep and uploads of textures gone.
    void sweep();
    // Drops every copy and the uploads of textures gone.
    void dropCopies();
    void clear();

  private:
    struct Upload {
        std::weak_ptr<void> life;
        std::uint64_t generation = 0;
        SDL_Texture* tex = nullptr;
        int tw = 0, th = 0;
    };
    struct Copy {
        std::weak_ptr<void> life;
        SDL_Texture* tex = nullptr;
        bool used = true;
    };
    using TintKey = std::tuple<std::uint64_t, std::uint64_t, int, int, int, int, std::uint32_t>;
    using ScaleKey = std::tuple<std::uint64_t, std::uint64_t, int, int, int, int, std::uint32_t, int, int>;

    Upload* upload(const Texture& t);
    void dropExpiredUploads();
    template <typename Cache>
    static void sweepCopies(Cache& cache);
    template <typename Cache>
    static void destroyAll(Cache& cache);

    SDL_Renderer* sdl_ = nullptr;
    std::unordered_map<std::uint64_t, Upload> uploads_;
    std::map<TintKey, Copy> tinted_;
    std::map<ScaleKey, Copy> scaled_;
};

}  // namespace tb

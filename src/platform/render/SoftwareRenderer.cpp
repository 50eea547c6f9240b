/*
 * Sets up a drawing surface in memory with a software SDL renderer over it, and passes that
 * renderer to the base class through attachTarget. The constructor and resize share create, while
 * resize and the destructor share the teardown: detach the base with a null target first, then
 * destroy.
 */
#include "platform/render/SoftwareRenderer.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/Image.h"

namespace tb {

SoftwareRenderer::SoftwareRenderer(Runtime& rt, int width, int height) : Renderer(rt) {
    create(width, height);
}

SoftwareRenderer::~SoftwareRenderer() {
    attachTarget(nullptr, width(), height());  // textures go before their renderer
    destroy();
}

bool SoftwareRenderer::create(int width, int height) {
    if (!Image::validSize(width, height)) {
        Log::errorf("offscreen renderer: bad size {}x{}", width, height);
        return false;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::errorf("offscreen surface not created: {}", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::errorf("software renderer not created: {}", SDL_GetError());
        // Both pointers end up null after a failure, so ok() reports false and a later destroy()
        // has nothing to free.
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    attachTarget(renderer_, width, height);
    return true;
}

void SoftwareRenderer::destroy() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
}

// The size is checked before the teardown, so a bad size leaves the current target and its frame
// in place.
bool SoftwareRenderer::resize(int width, int height) {
    if (!Image::validSize(width, height)) {
        Log::errorf("offscreen renderer: bad size {}x{}", width, height);
        return false;
    }
    attachTarget(nullptr, this->width(), this->height());
    destroy();
    return create(width, height);
}

}  // namespace tb

#pragma once
// The offscreen backend: SDL's software renderer drawing into an ARGB8888 surface. Needs no
// display and no SDL_Init (tests and --headless). Frames are drawn only when read.
#include "platform/render/Renderer.h"

struct SDL_Surface;

namespace tb {

class SoftwareRenderer : public Renderer {
  public:
    SoftwareRenderer(Runtime& rt, int width = 1280, int height = 720);
    ~SoftwareRenderer() override;

    bool ok() const override { return renderer_ != nullptr; }
    // A new target size (the old frame is dropped).
    bool resize(int width, int height);
    SDL_Surface* surface() const { return surface_; }

  private:
    bool create(int width, int height);
    void destroy();
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace tb

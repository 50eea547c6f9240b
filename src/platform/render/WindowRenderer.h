#pragma once
// The window backend: a resizable SDL window with an accelerated renderer (software when no
// accelerated one starts, when OpenGL would run on the processor (no graphics device, or Mesa's
// llvmpipe), or with SDL_RENDER_DRIVER=software). Redraws at the frame's draw phase only
// when something visible changed, or the window was exposed or resized; keeps the screen awake
// while Runtime::sleepTimeout is -1.
//
// The frame is kept between presents so only changes are drawn: the software renderer draws
// into the window's own surface and sends only the changed areas to the display; an
// accelerated one draws into a texture that is copied to the back buffer for each present.
#include <string>

#include "platform/render/Renderer.h"

struct SDL_Window;
struct SDL_Texture;
union SDL_Event;

namespace tb {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;  // desktop fullscreen
    bool vsync = true;
    std::string title = "Tailorbird";
};

class WindowRenderer : public Renderer {
  public:
    // Initialises SDL video. Without a display ok() is false (logged).
    WindowRenderer(Runtime& rt, const WindowOptions& options = {});
    ~WindowRenderer() override;

    bool ok() const override { return renderer_ != nullptr; }
    SDL_Window* window() const { return window_; }
    std::uint32_t windowId() const;

    // The app's event pump passes every event here: resizes and exposes are handled, the rest
    // ignored. True when the event was the window's.
    bool handleEvent(const SDL_Event& event);

    // Covers the desktop at its own size, or returns to the window it was.
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

  protected:
    void onDrawPhase() override;
    bool readsNeedRedraw() const override { return !targetKeepsFrame(); }
    bool targetKeepsFrame() const override { return software_ || frame_ != nullptr; }

  private:
    void syncSize();
    void makeFrameTexture(int width, int height);
    void present();
    SDL_Texture* frame_ = nullptr;  // accelerated: the frame kept between presents
    bool software_ = false;
    void applyScreenSaver();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    int screenSaverState_ = 0;  // 1 disabled by us, 2 enabled, 0 not yet set
    bool fullscreen_ = false;
    int windowedW_ = 1280, windowedH_ = 720;  // the size to return to from fullscreen
};

}  // namespace tb

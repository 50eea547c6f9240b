#include "platform/render/WindowRenderer.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace tb {

namespace {

// True for an OpenGL renderer whose driver rasterises on the processor (Mesa's llvmpipe,
// softpipe, swrast), as on a virtual display.
bool emulatedOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (!name) return false;
    const std::string driver(name);
    return driver.find("llvmpipe") != std::string::npos || driver.find("softpipe") != std::string::npos ||
           driver.find("swrast") != std::string::npos;
}

// True when this machine has no graphics device for OpenGL to run on (no DRI node, no NVIDIA
// device) or software GL is asked for, so any OpenGL would be emulated on the processor. Trying
// it anyway would load and start a whole software GL stack (some 60 MiB resident, a dozen
// threads) only to set it aside for the software renderer.
bool openGlWouldBeEmulated() {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;  // the player chose; SDL follows it
    if (const char* sw = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); sw && *sw && std::strcmp(sw, "0") != 0)
        return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return false;
    }
    return true;
}

}  // namespace

WindowRenderer::WindowRenderer(Runtime& rt, const WindowOptions& options) : Renderer(rt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::errorf("no display for the game window ({}); try --headless", SDL_GetError());
        return;
    }
    videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = options.width > 0 ? options.width : 1280;
    int h = options.height > 0 ? options.height : 720;
    windowedW_ = w;
    windowedH_ = h;
    fullscreen_ = options.fullscreen;
    // Made at the desktop's size from the start: without a window manager to resize it, a
    // smaller window would be drawn for the desktop's size and show only part of the frame.
    SDL_DisplayMode desktop;
    if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
        w = desktop.w;
        h = desktop.h;
    }
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        Log::errorf("game window not created: {}", SDL_GetError());
        return;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    const bool noGpu = openGlWouldBeEmulated();
    if (noGpu) {
        // Without the hint SDL would put the window's own surface on an emulated GPU.
        Log::info("no graphics device: the window uses the software renderer");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    }
    if (!renderer_ && !noGpu) {
        Log::errorf("accelerated renderer not created ({}); using the software one", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else if (!noGpu && emulatedOnTheProcessor(renderer_)) {
        // A GPU emulated on the processor redraws and sends the whole window each present; our
        // software renderer draws and sends only what changed. SDL would put the window's own
        // surface on that same emulated GPU unless told not to.
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::errorf("window renderer not created: {}", SDL_GetError());
        return;
    }
    int ow = w, oh = h;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    Log::infof("window renderer: {}", info.name ? info.name : "unknown");
    if (!software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0) makeFrameTexture(ow, oh);
    attachTarget(renderer_, ow, oh);
    applyScreenSaver();
}

WindowRenderer::~WindowRenderer() {
    attachTarget(nullptr, width(), height());  // textures go before their renderer
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (screenSaverState_ == 1) SDL_EnableScreenSaver();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t WindowRenderer::windowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

void WindowRenderer::syncSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    int fw = 0, fh = 0;
    if (frame_ && SDL_QueryTexture(frame_, nullptr, nullptr, &fw, &fh) == 0 && (fw != w || fh != h))
        makeFrameTexture(w, h);
    targetResized(w, h);
}

void WindowRenderer::makeFrameTexture(int width, int height) {
    if (frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (frame_ && SDL_SetRenderTarget(renderer_, frame_) != 0) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    // Without one every present draws the whole frame, as the back buffer is lost each time.
    if (!frame_) Log::infof("the window draws whole frames: no frame texture ({})", SDL_GetError());
}

void WindowRenderer::present() {
    const auto rects = takeUnpresented();
    if (rects.empty()) return;
    const auto started = SDL_GetPerformanceCounter();
    if (software_) {
        SDL_RenderFlush(renderer_);
        if (presentsWhole(rects))
            SDL_RenderPresent(renderer_);
        else
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    } else if (frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        SDL_SetRenderTarget(renderer_, frame_);
    } else {
        SDL_RenderPresent(renderer_);
    }
    countPresent(static_cast<double>(SDL_GetPerformanceCounter() - started) /
                 static_cast<double>(SDL_GetPerformanceFrequency()));
}

bool WindowRenderer::handleEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != windowId()) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            syncSize();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            invalidate();
            break;
        default:
            break;
    }
    return true;
}

void WindowRenderer::applyScreenSaver() {
    const bool keepAwake = runtime().sleepTimeout == -1;
    const int want = keepAwake ? 1 : 2;
    if (want == screenSaverState_) return;
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    screenSaverState_ = want;
}

void WindowRenderer::onDrawPhase() {
    if (!renderer_) return;
    applyScreenSaver();
    drawIfNeeded();
    present();
}

void WindowRenderer::setFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (on) {
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &desktop) == 0) {
            SDL_SetWindowPosition(window_, 0, 0);
            SDL_SetWindowSize(window_, desktop.w, desktop.h);
        }
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::errorf("fullscreen not available: {}", SDL_GetError());
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    fullscreen_ = on;
    syncSize();
}

}  // namespace tb

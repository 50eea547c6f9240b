#pragma once
// The renderer: draws the world (every active sprite renderer, through the main camera) and the
// registered draw callbacks into an SDL render target. Two backends share all of it:
// SoftwareRenderer (an offscreen surface, no display; tests and --headless) and WindowRenderer.
//
// It draws only when needed: when Runtime::changeCounter(), a texture or material, the sorting
// layers or the draw callbacks changed since the last frame drawn. The window backend checks at
// each frame's draw phase; the offscreen one only when a frame is read (readScreen, readPixel,
// a capture). Of such a frame it draws again only the areas whose pixels can differ from the
// frame on the target (see DrawList.h); new sizes, scenes and targets are drawn whole.
//
// Construction registers the renderer as the DrawHost service and its SortingLayers (unless one
// is registered already); destruction removes its hooks and services.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/DrawApi.h"
#include "platform/render/Image.h"
#include "platform/render/PngFileWriter.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Texture.h"

struct SDL_Renderer;
struct SDL_Rect;

namespace tb {

class Runtime;

class Renderer : public DrawHost {
  public:
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when the backend could not start (logged); a failed renderer draws nothing.
    virtual bool ok() const = 0;

    Runtime& runtime() const;
    SortingLayers& sortingLayers();

    // ---- DrawHost
    int addDrawCallback(DrawSlot slot, DrawCallback fn) override;
    void removeDrawCallback(int id) override;
    void setDrawSlot(int id, DrawSlot slot) override;
    Vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth) override;
    int width() const override;
    int height() const override;

    // ---- drawing
    // Draws the frame if anything changed since the last one drawn; true when it drew.
    bool drawIfNeeded();
    // Draws the whole frame now.
    void draw();
    // Frames drawn so far.
    std::uint64_t drawCount() const;

    // Partial redraws, or (to compare against them) whole ones, or both with a logged error
    // where they differ. TB_FULL_REDRAW=1 or =check in the environment sets it at the start.
    enum class RedrawMode { Partial, Full, Check };
    void setRedrawMode(RedrawMode mode);
    RedrawMode redrawMode() const;
    // Totals since the start, for frame statistics.
    struct DrawStats {
        std::uint64_t frames = 0;
        std::int64_t pixels = 0;  // redrawn
        double seconds = 0;       // drawing
        std::uint64_t presents = 0;
        double presentSeconds = 0;  // presenting (with vsync, mostly waiting for the display)
    };
    const DrawStats& drawStats() const;

    // ---- reading the screen (each draws the frame first when needed)
    Image readScreen();
    TexturePtr readScreenTexture();
    Rgba8 readPixel(int x, int y);

    // Writes the screen as `fileName` (a plain file name, e.g. "Girl1.png") in `folder` at the
    // end of the frame (the next frame's end when called outside one). Encoded and written off
    // the main thread, under a temporary name then renamed. A bad name, a failed read or a failed
    // write is logged, leaves no file and calls done(path, false).
    using CaptureDone = PngFileWriter::Done;
    // texts go into the file as text chunks.
    void captureScreenshot(const std::filesystem::path& folder, std::string_view fileName,
                           CaptureDone done = {}, std::vector<PngText> texts = {});
    // Writes a picture drawn some other way (a world picture) the way captures are written.
    void writePicture(Image picture, const std::filesystem::path& folder, std::string_view fileName,
                      CaptureDone done = {}, std::vector<PngText> texts = {});
    // Captures waiting for the frame's end or being written.
    int pendingCaptures() const;
    // Captures taken and still being written on the writer's thread.
    int pendingWrites() const;
    // Frees cached tinted and scaled copies and text textures (also done by
    // Runtime::unloadUnusedAssets).
    void dropCaches();

  protected:
    explicit Renderer(Runtime& rt);
    // Backends call this once their SDL renderer exists (or with null when it failed).
    void attachTarget(SDL_Renderer* renderer, int width, int height);
    // The target changed size (window resized): updates Runtime::screen and forces a redraw.
    void targetResized(int width, int height);
    // Forces the next drawIfNeeded to draw (window exposed).
    void invalidate();
    // Called at each frame's draw phase.
    virtual void onDrawPhase() {}
    // True when the target's contents are gone after presenting (a window's back buffer), so a
    // read draws the frame again first.
    virtual bool readsNeedRedraw() const { return false; }
    // True when the target keeps the last frame drawn, so the next one may draw only changes.
    virtual bool targetKeepsFrame() const { return true; }
    // The areas drawn since the last call (merged), for a backend that presents only those.
    std::vector<SDL_Rect> takeUnpresented();
    bool presentsWhole(const std::vector<SDL_Rect>& rects) const;
    // A backend presented, taking this long.
    void countPresent(double seconds);

  private:
    void drawFrame(bool whole);
    void prepareRead();
    void finishRead();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tb

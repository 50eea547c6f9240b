#pragma once
// A sprite: a rectangle of a texture with a pivot and a scale (texels per world unit).
//
// A trimmed sprite draws only its visible texels but keeps the size and placement of the
// rectangle it was cut from, so layered full-canvas art still lines up after trimming.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace tb {

// Texels, x right and y down from the texture's top-left corner.
struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const IntRect&, const IntRect&) = default;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Where the texels of a sprite come from when they are loaded on demand: told each time a
// component starts or stops showing the sprite, so it can load the picture when first shown and
// let it go once nothing has shown it for a while.
class SpriteSource {
  public:
    virtual ~SpriteSource() = default;
    virtual void shown() = 0;
    virtual void hidden() = 0;
    // False while the texels asked for by shown() are still on their way.
    virtual bool settled() const { return true; }
};

class Sprite {
  public:
    // rect is clamped to the texture. pivot: (0, 0) bottom-left .. (1, 1) top-right of the rect.
    Sprite(TexturePtr texture, IntRect rect, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
           std::string name = {});
    // The whole texture.
    static std::shared_ptr<Sprite> create(TexturePtr texture, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, std::string name = {});
    static std::shared_ptr<Sprite> create(TexturePtr texture, IntRect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, std::string name = {});
    // Cut from rect, keeping only the bounds of texels with alpha above zero. The sprite keeps
    // rect's size and pivot. A fully transparent rect gives a sprite that draws nothing.
    static std::shared_ptr<Sprite> trimmed(TexturePtr texture, IntRect rect, Vec2 pivot = {0.5f, 0.5f},
                                           float pixelsPerUnit = 100.0f, std::string name = {});
    // Bounds of the texels with alpha above zero inside rect (nothing when all are clear).
    static std::optional<IntRect> visibleBounds(const Image& image, IntRect rect);

    const TexturePtr& texture() const { return texture_; }
    // The texels drawn.
    const IntRect& rect() const { return rect_; }
    // Size in texels of the rectangle the sprite stands for (larger than rect() when trimmed).
    int fullWidth() const { return fullW_; }
    int fullHeight() const { return fullH_; }
    // Where rect() sits inside the full rectangle (texels from its top-left).
    int trimX() const { return trimX_; }
    int trimY() const { return trimY_; }
    bool isTrimmed() const { return trimX_ != 0 || trimY_ != 0 || rect_.w != fullW_ || rect_.h != fullH_; }

    Vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return ppu_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Full size in world units.
    Vec2 size() const { return {fullW_ / ppu_, fullH_ / ppu_}; }
    // The full rectangle in the sprite's local units, the pivot at the origin, y up.
    Vec2 localMin() const { return {-pivot_.x * fullW_ / ppu_, -pivot_.y * fullH_ / ppu_}; }
    Vec2 localMax() const { return localMin() + size(); }

    // Used by the loader, which crops the texture itself.
    void setPlacement(int fullWidth, int fullHeight, int trimX, int trimY);
    // A sprite whose texture is filled later: rect is taken as it is, not clamped to the
    // texture (which is empty until the source loads it).
    static std::shared_ptr<Sprite> deferred(TexturePtr texture, IntRect rect, Vec2 pivot, float pixelsPerUnit,
                                            std::string name, std::shared_ptr<SpriteSource> source);
    const std::shared_ptr<SpriteSource>& source() const { return source_; }

  private:
    TexturePtr texture_;
    IntRect rect_;
    Vec2 pivot_;
    float ppu_;
    std::string name_;
    int fullW_ = 0, fullH_ = 0;
    int trimX_ = 0, trimY_ = 0;
    std::shared_ptr<SpriteSource> source_;
};

using SpritePtr = std::shared_ptr<Sprite>;

// Kept by a component that draws a sprite: tells the sprite's source while the component shows
// it (the component is live and the sprite is its own). Plain sprites have no source and cost
// nothing here.
class SpriteViewer {
  public:
    SpriteViewer() = default;
    SpriteViewer(const SpriteViewer&) = delete;
    SpriteViewer& operator=(const SpriteViewer&) = delete;
    ~SpriteViewer() { setShown(false); }

    void watch(const SpritePtr& sprite) {
        std::shared_ptr<SpriteSource> next = sprite ? sprite->source() : nullptr;
        if (next == source_) return;
        if (shown_ && source_) source_->hidden();
        source_ = std::move(next);
        if (shown_ && source_) source_->shown();
    }
    void setShown(bool on) {
        if (on == shown_) return;
        shown_ = on;
        if (source_) on ? source_->shown() : source_->hidden();
    }

  private:
    std::shared_ptr<SpriteSource> source_;
    bool shown_ = false;
};

}  // namespace tb

#pragma once
// A frame as a list of drawing commands, each with the screen area it can touch. Comparing the
// list of the frame on screen with the next one gives the areas whose pixels can differ; only
// those are drawn again, each cleared and every command touching it drawn clipped to it.
//
// A clipped draw must give the pixels an unclipped one gives inside the clip. That holds for
// plain copies, fills and text; the software renderer's scaled, rotated and geometry draws
// shift their sampling when clipped, so an area touching one of those grows to cover all of it.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/DrawApi.h"
#include "platform/render/TextureCache.h"

namespace tb {

class SpriteRenderer;

// Whole pixels, x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t area() const { return empty() ? 0 : std::int64_t{x1 - x0} * (y1 - y0); }
    PixelRect intersect(const PixelRect& o) const;
    PixelRect unite(const PixelRect& o) const;
    bool intersects(const PixelRect& o) const { return !intersect(o).empty(); }
    bool contains(const PixelRect& o) const { return o.empty() || intersect(o) == o; }
    SDL_Rect sdl() const { return {x0, y0, x1 - x0, y1 - y0}; }
    // The pixels a float rectangle can reach, one pixel of slack each side for rounding.
    static PixelRect around(float x0, float y0, float x1, float y1, int slack = 1);
};

struct DrawCommand {
    enum class Kind : std::uint8_t {
        Fill,      // a solid rectangle
        Copy,      // texels to a float rectangle
        KeptCopy,  // a copy kept at its drawn size, drawn 1:1
        CopyEx,    // rotated or mirrored
        Geometry,  // triangles (a radial fill)
        Text,
    };
    Kind kind = Kind::Fill;
    bool exact = true;  // clipped, it draws the pixels an unclipped draw gives inside the clip
    PixelRect clip;     // the caller's clipping (the screen when none)
    PixelRect bounds;   // what it can touch, inside clip

    TintBytes colour{};  // fill colour or tint
    SDL_FRect dst{};
    // Sprite draws: the texture (held only while the frame is drawn) and its texels.
    TexturePtr texture;
    std::uint64_t textureId = 0, generation = 0;
    IntRect rect;    // the sprite's texels, which key its tinted copy
    SDL_Rect src{};  // in the source's coordinates
    SDL_Rect whole{};
    IntRect texels;  // KeptCopy: the texels scaled
    double angle = 0;
    int flip = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Text: the label as drawn at dst's position.
    std::string text;
    TextStyle style;
    float boxWidth = 0;
    SDL_Texture* label = nullptr;  // the text engine's, valid while the frame is drawn

    // Draws the same pixels.
    bool sameAs(const DrawCommand& o) const;
};

// The world's sprite renderers and the draw callbacks in drawing order.
struct DrawItem {
    int layer = 0;
    int order = 0;
    std::uint64_t seq = 0;
    const SpriteRenderer* sprite = nullptr;
    int callback = -1;  // index into the caller's callbacks
};
void sortDrawItems(std::vector<DrawItem>& items);

class DrawList {
  public:
    std::vector<DrawCommand> commands;
    std::uint32_t background = 0;  // the clear colour, 0xRRGGBBAA
    int width = 0, height = 0;

    // Areas where the pixels of after's frame can differ from before's.
    static std::vector<PixelRect> changes(const DrawList& before, const DrawList& after);
    // The areas to draw again for these changes: merged, grown over whole inexact commands and
    // kept on screen. One area the size of the screen when that is about as cheap.
    std::vector<PixelRect> regionsFor(std::vector<PixelRect> changed) const;
    // Lets go of the textures once the frame is drawn (what it showed is still compared).
    void releaseTextures();
};

// Merges rectangles that overlap or nearly so, and keeps their number small.
std::vector<PixelRect> mergeRects(std::vector<PixelRect> rects);

}  // namespace tb

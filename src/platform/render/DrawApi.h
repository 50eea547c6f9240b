#pragma once
// The low-level drawing API the interface layer draws its images and texts through.
//
// Coordinates: every call takes screen pixels of the render target, origin at the top-left,
// x to the right, y DOWN (the target is ctx.width() x ctx.height(), equal to Runtime::screen).
// World points are turned into screen pixels with ctx.worldToScreen (main camera), so a
// camera-mode canvas computes its corners in the world and converts them.
//
// How it is used: a canvas registers one draw callback with the DrawHost (a service, found with
// runtime.services().get<DrawHost>(); absent in logic-only tests, so check for null). The
// renderer calls it with a DrawContext each time it draws a frame; the callback issues its
// drawSprite / fillRect / drawText calls in back-to-front order. Callbacks do not change the
// scene. Nothing is drawn outside a callback.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace tb {

class Sprite;
class Material;

// An axis-aligned rectangle in screen pixels (x, y = top-left corner).
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Where a sprite lands on screen: its four corners in screen pixels, in the order
// bottom-left, top-left, top-right, bottom-right of the sprite as it is meant to be seen (the
// order a rect's world corners come in). Rotation and non-uniform scale are fine; shear is not
// (a sheared quad is drawn as its nearest rotated rectangle).
struct ScreenQuad {
    Vec2 corners[4];
    // The quad of an axis-aligned rect (no rotation).
    static ScreenQuad fromRect(const ScreenRect& r) {
        return {{{r.x, r.y + r.h}, {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}}};
    }
};

// Partial drawing of an image, as a fill bar or a radial timer does.
enum class FillMethod {
    None,        // the whole sprite
    Horizontal,  // `amount` of the width, growing from the left edge (or the right: fromEnd)
    Vertical,    // `amount` of the height, growing from the bottom edge (or the top: fromEnd)
    Radial360,   // a pie slice from the top (12 o'clock), clockwise (anticlockwise: fromEnd)
};

struct Fill {
    FillMethod method = FillMethod::None;
    float amount = 1.0f;  // 0..1, clamped
    bool fromEnd = false;
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    int sizePx = 16;  // font size in screen pixels (the caller applies its canvas scale)
    Color color{1, 1, 1, 1};
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;  // wrap at word boundaries within the box width; false: one line per '\n'
};

// Handed to draw callbacks. Valid only during the callback.
class DrawContext {
  public:
    virtual ~DrawContext() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;

    // Main camera conversions (identity-like fallbacks when the scene has no camera: world units
    // are then screen pixels with y up around the screen centre).
    virtual Vec2 worldToScreen(Vec3 world) const = 0;
    virtual Vec3 screenToWorld(Vec2 screen) const = 0;

    // The sprite (its full untrimmed rect, so trimmed art keeps its placement) mapped onto the
    // quad, multiplied by tint. With a material, its "_Color" property (if set) multiplies too and
    // its main texture (if set) replaces the sprite's texture under the same rect.
    virtual void drawSprite(const Sprite& sprite, const ScreenQuad& quad, Color tint, const Fill& fill = {},
                            const Material* material = nullptr) = 0;

    // A solid rectangle (alpha blended).
    virtual void fillRect(const ScreenRect& rect, Color color) = 0;

    // UTF-8 text laid out in the box (aligned, wrapped to its width). Text that does not fit
    // the box's height is not cut: clip with pushClip when that matters.
    virtual void drawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style) = 0;

    // Clipping: each push intersects with the current clip; pop restores the previous one.
    // Unbalanced pushes are undone when the callback returns.
    virtual void pushClip(const ScreenRect& rect) = 0;
    virtual void popClip() = 0;
};

using DrawCallback = std::function<void(DrawContext&)>;

// Where in the frame a callback draws.
struct DrawSlot {
    enum class Kind {
        ScreenOverlay,  // after the whole world, ascending `order`
        World,          // inside the world pass, sorted with the sprite renderers by
                        // (sorting layer order, `order` as order in layer, registration)
    };
    Kind kind = Kind::ScreenOverlay;
    std::string sortingLayer = "Default";  // World only; unknown names draw on "Default"
    int order = 0;                         // overlay sort order / order in layer
};

// The renderer side of the API: registration and measurement. Lives as long as the renderer.
class DrawHost {
  public:
    virtual ~DrawHost() = default;

    // Returns an id for remove/update. Ties of slot order draw in registration order.
    // Registering, removing and changing a slot all count as a visible change.
    virtual int addDrawCallback(DrawSlot slot, DrawCallback fn) = 0;
    virtual void removeDrawCallback(int id) = 0;
    virtual void setDrawSlot(int id, DrawSlot slot) = 0;  // e.g. the canvas switched mode

    // Size of the laid-out text in pixels (wrapped to maxWidth when style.wrap and maxWidth > 0).
    virtual Vec2 measureText(std::string_view utf8, const TextStyle& style, float maxWidth) = 0;

    // Target size in pixels (also in Runtime::screen).
    virtual int width() const = 0;
    virtual int height() const = 0;
};

}  // namespace tb

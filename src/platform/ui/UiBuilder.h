#pragma once
// Builds interface objects in code: placement, images with a fallback colour, labels, buttons
// bound to operations by name. The scene builders of every folder share it, so a dialog is laid
// out the same way wherever it is made. It knows no content: sprites come through a lookup.

#include <any>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace tb {
class Behaviour;
class GameObject;
class Runtime;
class ScrollRect;
}  // namespace tb

namespace tb::ui {

// The sprite for an interface name, or nullptr when there is none.
using SpriteLookup = std::function<SpritePtr(std::string_view)>;

// How a found sprite sits in its rect: icons keep their shape, backings and panels fill it.
// KeepAspect fits inside the rect, Cover fills it keeping the aspect (running past two sides),
// Fill stretches.
enum class Fit { KeepAspect, Fill, Cover };

// Icon buttons: the fallback colour when the icon is missing, and the caption under the icon.
struct IconButtonStyle {
    Color fallback{1, 1, 1, 1};
    Color captionColour{0, 0, 0, 1};
    int captionSize = 18;
    float captionHeight = 24;
    float captionOverhang = 60;  // how much wider than the button the caption may run
};

class UiBuilder {
  public:
    explicit UiBuilder(Runtime& rt, SpriteLookup lookup = {}, IconButtonStyle iconStyle = {});

    Runtime& runtime() const { return rt_; }
    // nullptr for an empty name or when there is no lookup.
    SpritePtr sprite(std::string_view name) const;

    // ---- placement
    GameObject& child(std::string name, GameObject& parent);  // no rect set
    GameObject& rect(std::string name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size);
    GameObject& centred(std::string name, GameObject& parent, Vec2 pos, Vec2 size);
    GameObject& stretched(std::string name, GameObject& parent);

    // ---- images
    // The named sprite untinted; a plain block of `fallback` when there is none.
    UiImage& image(GameObject& o, std::string_view sprite, Color fallback, Fit fit = Fit::KeepAspect);
    UiImage& image(GameObject& o, SpritePtr sprite, Color fallback, Fit fit = Fit::KeepAspect);
    // The named sprite multiplied by `tint` (the tint alone when there is none); fills its rect.
    UiImage& tinted(GameObject& o, std::string_view sprite, Color tint);
    UiImage& plain(GameObject& o, Color colour);

    Text& text(GameObject& o, std::string value, int size, Color colour,
               TextAnchor align = TextAnchor::MiddleCenter);

    // ---- buttons
    // A button over the object's graphic; with a target, a click calls `op` on it with `arg`.
    Button& button(GameObject& o, Behaviour* target, std::string_view op, std::any arg = {});
    // A square icon button, pivot at its centre, with an optional caption under it.
    GameObject& iconButton(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, float size,
                           std::string_view icon, Behaviour* target, std::string_view op, std::any arg = {},
                           const std::string& caption = {});

    IconButtonStyle& iconStyle() { return iconStyle_; }

  private:
    Runtime& rt_;
    SpriteLookup lookup_;
    IconButtonStyle iconStyle_;
};

// Equal cells side by side in a parent, left to right from `start`, `step` apart, each anchored at
// the parent's left middle with its pivot at `pivot`. Where the next cell would start is the row's
// extent: the width a scrolling content needs.
class Row {
  public:
    Row(UiBuilder& b, GameObject& parent, float start, float step, Vec2 cell, Vec2 pivot = {0, 0.5f});

    // The next cell along.
    GameObject& next(std::string name);
    // The cell at `index`, for rows filled out of order; it does not move the extent.
    GameObject& at(std::string name, int index);
    float extent() const { return x_; }

  private:
    GameObject& cellAt(std::string name, float x);

    UiBuilder& b_;
    GameObject& parent_;
    float start_, step_, x_;
    Vec2 cell_, pivot_;
};

// A strip that scrolls sideways inside `viewport` (masked, clamped at its ends): a row of cells in
// its content. finish() sizes the content to the cells, once they are all placed.
class ScrollStrip {
  public:
    ScrollStrip(UiBuilder& b, GameObject& viewport, float start, float step, Vec2 cell,
                Vec2 pivot = {0, 0.5f});

    GameObject& next(std::string name) { return row_.next(std::move(name)); }
    void finish();
    ScrollRect& scroll() { return scroll_; }
    GameObject& content() { return content_; }

  private:
    ScrollRect& scroll_;
    GameObject& content_;
    Row row_;
};

}  // namespace tb::ui

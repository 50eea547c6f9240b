#pragma once
// The gallery on a screen taller than wide: the page and the strip of slots grow to the width and
// stack in the upper middle, the page arrows move under the page, and the wall's bunting is drawn
// at the width rather than blown up to cover the height. A screen of any other shape keeps the
// layout the builder made, untouched.
#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace gallery {

// In canvas units: where the gallery's content may start below the Back button and its caption,
// and the share of the width the page and the strip take.
inline constexpr float kTallGalleryTop = 170;
inline constexpr float kTallGalleryShare = 0.92f;

class GalleryLayout : public tb::Behaviour {
  public:
    tb::Ref<tb::GameObject> content, bigArea, strip, prev, next, empty;
    float pageWidth = 560, pageHeight = 330, bigRowHeight = 384, stripHeight = 150;

    void onEnable() override { update(); }  // laid out before the pictures are asked for
    void update() override;
    // Lays the gallery out for a canvas of w x h units.
    void layout(tb::Vec2 canvas);
    bool tall() const { return tall_; }

    std::string_view typeName() const override { return "GalleryLayout"; }

  private:
    struct Saved {
        tb::Vec2 anchorMin, anchorMax, pivot, position, size;
        tb::Vec3 scale;
    };
    void save(tb::GameObject* o, std::optional<Saved>& into);
    static void restore(tb::GameObject* o, const std::optional<Saved>& from);
    void wall(tb::Vec2 canvas);

    bool tall_ = false;
    tb::Vec2 laid_{};
    std::optional<Saved> content_, bigArea_, strip_, prev_, next_, empty_;
    tb::Ref<tb::GameObject> wall_;
};

}  // namespace gallery

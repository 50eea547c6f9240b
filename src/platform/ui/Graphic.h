#pragma once
// What an interface object shows: images and text labels. Graphics draw in hierarchy order per
// canvas, and a graphic with raycastTarget on is what the pointer hits.
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/DrawApi.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RangeValue.h"
#include "platform/ui/RectTransform.h"

namespace tb {

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c);
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }
    RectTransform& rectTransform() const { return RectTransform::of(gameObject()); }

    // A multiplier set by a button's or toggle's state (pressed, disabled).
    Color stateTint() const { return stateTint_; }
    void setStateTint(Color c);
    Color drawColor() const;

    // Draws into the rect of its RectTransform; toScreen maps own space to screen pixels.
    virtual void drawGraphic(DrawContext& ctx, const Mat4& toScreen) const = 0;

  protected:
    void onActivated() override;
    void onDeactivated() override;
    void onRemoved() override;

  private:
    Color color_{1, 1, 1, 1};
    Color stateTint_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

// The name Image is the renderer's picture in memory; the widget is UiImage.
class UiImage : public Graphic {
  public:
    enum class Type { Simple, Filled };

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr sprite);
    Type type() const { return type_; }
    void setType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m);
    // Horizontal from the right, vertical from the top, radial anticlockwise.
    bool fillFromEnd() const { return fillFromEnd_; }
    void setFillFromEnd(bool on);
    float fillAmount() const { return fill_.value(); }
    void setFillAmount(float amount) { fill_.setValue(amount); }
    RangeValue& fill() { return fill_; }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on);
    // With preserveAspect: cover the whole rect instead of fitting inside it (the sprite runs
    // past the rect's sides, as a backdrop behind a screen of any shape does).
    bool coversRect() const { return covers_; }
    void setCoversRect(bool on);
    // Sizes the rect to the sprite's pixels (its full size when trimmed).
    void setNativeSize();

    // The rect the sprite is drawn into (preserveAspect fits it inside, or covers it, centred on
    // the pivot).
    Rect drawRect() const;
    void drawGraphic(DrawContext& ctx, const Mat4& toScreen) const override;

    UiImage();

  protected:
    void onActivated() override;
    void onDeactivated() override;
    void onRemoved() override;

  private:
    SpritePtr sprite_;
    SpriteViewer viewer_;  // art loaded on demand loads while this image shows it
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    bool fillFromEnd_ = false;
    bool preserveAspect_ = false;
    bool covers_ = false;
    RangeValue fill_{0, 1, 1};
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    Text() { setRaycastTarget(false); }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a);
    // On: wrap at word boundaries within the rect's width; off: one line per '\n'.
    bool wrap() const { return wrap_; }
    void setWrap(bool on);

    // The style it draws with at a given canvas scale.
    TextStyle style(float pixelsPerUnit) const;
    // Laid-out size in canvas units (zero without a renderer).
    Vec2 preferredSize() const;
    // The size of any string on one line in this label's style, in canvas units (zero without
    // a renderer); a caret is placed with it.
    Vec2 measure(std::string_view utf8) const;
    void drawGraphic(DrawContext& ctx, const Mat4& toScreen) const override;

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
};

// Clips its object's graphics and everything below it to its rect (scroll area viewports), for
// drawing and for the pointer alike.
class RectMask2D : public Component {
  public:
    RectTransform& rectTransform() const { return RectTransform::of(gameObject()); }

  protected:
    void onActivated() override;
    void onDeactivated() override;
    void onRemoved() override { onDeactivated(); }
};

// The screen's pixels per canvas unit in a local-to-screen matrix (the length of its y axis).
float pixelScaleOf(const Mat4& toScreen);

}  // namespace tb

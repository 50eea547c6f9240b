/*
 * Turns images and text labels into draw calls, and keeps each object's RectTransform up to date
 * about the graphics and mask active on it. Activating a component registers it there and
 * deactivating takes it out again. Nearly every setter that affects the picture ends in
 * markChanged on the object. To draw, a graphic gets a local-to-screen matrix, skips itself when
 * its tinted colour has no alpha, and maps its rect to a screen quad or an upright box for the
 * DrawContext. Text is laid out in screen pixels, so measurements are divided by the matrix's
 * scale to get back to canvas units.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"

namespace tb {

// Rotation does not alter the result: a scale of 2 turned by a quarter gives entries of size 2 and
// 0, so still 2. A different scale along x is not seen.
float pixelScaleOf(const Mat4& m) {
    return std::sqrt(m.at(0, 1) * m.at(0, 1) + m.at(1, 1) * m.at(1, 1));
}

namespace {
ScreenQuad quadOf(const Mat4& m, const Rect& r) {
    ScreenQuad q;
    q.corners[0] = m.transformPoint({r.xMin(), r.yMin(), 0}).xy();
    q.corners[1] = m.transformPoint({r.xMin(), r.yMax(), 0}).xy();
    q.corners[2] = m.transformPoint({r.xMax(), r.yMax(), 0}).xy();
    q.corners[3] = m.transformPoint({r.xMax(), r.yMin(), 0}).xy();
    return q;
}

// Takes the minimum and maximum over the corners, so a mirrored or turned quad still gives a width
// and height of zero or more. A turned quad gets the larger upright box around it.
ScreenRect boundsOf(const ScreenQuad& q) {
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const Vec2& p : q.corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// What a plain block of colour cuts a radial fill from.
const Sprite& whiteSprite() {
    static const SpritePtr white = Sprite::create(Texture::fromImage(Image(4, 4, Rgba8{255, 255, 255, 255})));
    return *white;
}
}  // namespace

// ---- Graphic

void Graphic::setColor(Color c) {
    if (color_ == c) return;
    color_ = c;
    gameObject().markChanged();
}

// Kept apart from color_, so a change of state never overwrites the graphic's own colour;
// drawColor multiplies the two.
void Graphic::setStateTint(Color c) {
    if (stateTint_ == c) return;
    stateTint_ = c;
    gameObject().markChanged();
}

Color Graphic::drawColor() const {
    return multiply(color_, stateTint_);
}

void Graphic::onActivated() {
    auto& list = RectTransform::of(gameObject()).graphics_;
    // The search keeps a repeated activation from listing, and so drawing, the graphic twice. A
    // graphic that is switched off and on again goes to the end of its object's list.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    gameObject().markChanged();
}

void Graphic::onDeactivated() {
    if (auto* rt = gameObject().getComponent<RectTransform>()) std::erase(rt->graphics_, this);
    gameObject().markChanged();
}

void Graphic::onRemoved() {
    // This is a virtual call, so a UiImage runs its own override here too. Running after an
    // earlier deactivation is harmless, as erasing an absent pointer does nothing.
    onDeactivated();
}

void RectMask2D::onActivated() {
    RectTransform::of(gameObject()).mask_ = this;
}

void RectMask2D::onDeactivated() {
    // The transform holds one mask pointer and the latest activation wins, so a mask clears it
    // only while it is still the one recorded.
    if (auto* rt = gameObject().getComponent<RectTransform>(); rt && rt->mask_ == this) rt->mask_ = nullptr;
}

// ---- UiImage

UiImage::UiImage() {
    fill_.onRefresh = [this] {
        // An inactive image needs no mark for a new fill value, since activation marks the object
        // anyway.
        if (isActiveAndEnabled()) gameObject().markChanged();
    };
}

void UiImage::setSprite(SpritePtr sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    // Must read the member: the parameter has been moved from by now.
    viewer_.watch(sprite_);
    gameObject().markChanged();
}

void UiImage::onActivated() {
    Graphic::onActivated();
    viewer_.setShown(true);
}

void UiImage::onDeactivated() {
    Graphic::onDeactivated();
    viewer_.setShown(false);
}

void UiImage::onRemoved() {
    Graphic::onRemoved();
    viewer_.setShown(false);
}

void UiImage::setType(Type t) {
    type_ = t;
    gameObject().markChanged();
}

void UiImage::setFillMethod(FillMethod m) {
    fillMethod_ = m;
    gameObject().markChanged();
}

void UiImage::setFillFromEnd(bool on) {
    fillFromEnd_ = on;
    gameObject().markChanged();
}

void UiImage::setPreserveAspect(bool on) {
    preserveAspect_ = on;
    gameObject().markChanged();
}

void UiImage::setCoversRect(bool on) {
    covers_ = on;
    gameObject().markChanged();
}

void UiImage::setNativeSize() {
    if (!sprite_) return;
    RectTransform& rt = rectTransform();
    // Native size means fixed anchors at the current anchor point: take the anchor box's size
    // out of the delta so the rect ends up the sprite's size even when stretched.
    rt.setSize({static_cast<float>(sprite_->fullWidth()), static_cast<float>(sprite_->fullHeight())});
}

Rect UiImage::drawRect() const {
    Rect r = rectTransform().rect();
    if (!preserveAspect_ || !sprite_ || sprite_->fullWidth() <= 0 || sprite_->fullHeight() <= 0 ||
        r.width <= 0 || r.height <= 0)
        return r;
    const float spriteAspect = static_cast<float>(sprite_->fullWidth()) / sprite_->fullHeight();
    const float rectAspect = r.width / r.height;
    const Vec2 pivot = rectTransform().pivot();
    // Fitting a 200x100 sprite into a 100x100 rect compares 2 > 1 and takes this branch: the
    // height becomes 50 and, with pivot 0.5, y moves by 25. Covering takes the other branch: the
    // width becomes 200 and x moves by -50.
    if ((spriteAspect > rectAspect) != covers_) {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void UiImage::drawGraphic(DrawContext& ctx, const Mat4& toScreen) const {
    const Color c = drawColor();
    if (c.a <= 0) return;
    Fill fill;
    if (type_ == Type::Filled) {
        fill.method = fillMethod_;
        fill.amount = fill_.value();
        fill.fromEnd = fillFromEnd_;
        // An amount of zero hides the image only when a fill method is set; with None the whole
        // rect is still drawn.
        if (fill.method != FillMethod::None && fill.amount <= 0) return;
    }
    const Rect r = drawRect();
    if (r.width <= 0 || r.height <= 0) return;
    if (sprite_) {
        ctx.drawSprite(*sprite_, quadOf(toScreen, r), c, fill);
        return;
    }
    // No sprite: a plain block of colour. A radial fill is cut from a white sprite.
    if (fill.method == FillMethod::Radial360) {
        ctx.drawSprite(whiteSprite(), quadOf(toScreen, r), c, fill);
        return;
    }
    Rect part = r;
    if (fill.method == FillMethod::Horizontal) {
        // With x 10, width 200 and amount 0.25, the strip is 50 wide and starts at 10, or at 160
        // when filled from the end.
        const float w = r.width * std::clamp(fill.amount, 0.0f, 1.0f);
        part = {fill.fromEnd ? r.xMax() - w : r.x, r.y, w, r.height};
    } else if (fill.method == FillMethod::Vertical) {
        const float h = r.height * std::clamp(fill.amount, 0.0f, 1.0f);
        part = {r.x, fill.fromEnd ? r.yMax() - h : r.y, r.width, h};
    }
    ctx.fillRect(boundsOf(quadOf(toScreen, part)), c);
}

// ---- Text

void Text::setText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    gameObject().markChanged();
}

void Text::setFontSize(int size) {
    fontSize_ = std::max(1, size);
    gameObject().markChanged();
}

void Text::setAlignment(TextAnchor a) {
    alignment_ = a;
    gameObject().markChanged();
}

void Text::setWrap(bool on) {
    wrap_ = on;
    gameObject().markChanged();
}

TextStyle Text::style(float pixelsPerUnit) const {
    TextStyle s;
    // A font size of 14 at scale 1.5 gives 21 pixels; tiny scales stop at 1 pixel.
    s.sizePx = std::max(1, static_cast<int>(std::lround(fontSize_ * pixelsPerUnit)));
    s.color = drawColor();
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so column 5 % 3 = 2
    // and row 5 / 3 = 1. Reordering that enum would break the alignment.
    const int a = static_cast<int>(alignment_);
    s.alignH = static_cast<TextAlignH>(a % 3);
    s.alignV = static_cast<TextAlignV>(a / 3);
    s.wrap = wrap_;
    return s;
}

Vec2 Text::preferredSize() const {
    DrawHost* host = gameObject().runtime().services().get<DrawHost>();
    if (!host) return {};
    const float scale = pixelScaleOf(rectTransform().localToScreen());
    // Written as a negation so that a NaN scale is turned away along with zero, before the
    // division below.
    if (!(scale > 0)) return {};
    // When wrapping, the answer depends on the rect's current width, so set the width before
    // asking for the height.
    const float maxWidth = wrap_ ? rectTransform().rect().width * scale : 0.0f;
    const Vec2 px = host->measureText(text_, style(scale), maxWidth);
    return {px.x / scale, px.y / scale};
}

Vec2 Text::measure(std::string_view utf8) const {
    DrawHost* host = gameObject().runtime().services().get<DrawHost>();
    if (!host || utf8.empty()) return {};
    const float scale = pixelScaleOf(rectTransform().localToScreen());
    if (!(scale > 0)) return {};
    TextStyle st = style(scale);
    // Overrides the label's own wrap setting so that the string is not broken at the rect's width.
    st.wrap = false;
    const Vec2 px = host->measureText(utf8, st, 0);
    return {px.x / scale, px.y / scale};
}

void Text::drawGraphic(DrawContext& ctx, const Mat4& toScreen) const {
    if (text_.empty()) return;
    const TextStyle s = style(pixelScaleOf(toScreen));
    if (s.color.a <= 0) return;
    ctx.drawText(text_, boundsOf(quadOf(toScreen, rectTransform().rect())), s);
}

}  // namespace tb

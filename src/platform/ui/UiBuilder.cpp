/*
 * Assembles interface objects by creating a child, placing its rect and then adding graphics and
 * behaviour to it. The larger helpers are built from the smaller ones, so an icon button is a
 * placed rect with an image, a button and perhaps a caption. Rows turn a running x position into
 * placed cells, and a scroll strip puts such a row inside a masked viewport. A strip's content
 * gets its width only in the closing call, from the position the row has reached.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Focus.h"
#include "platform/ui/ScrollRect.h"

namespace tb::ui {

UiBuilder::UiBuilder(Runtime& rt, SpriteLookup lookup, IconButtonStyle iconStyle)
    : rt_(rt), lookup_(std::move(lookup)), iconStyle_(iconStyle) {}

SpritePtr UiBuilder::sprite(std::string_view name) const {
    if (name.empty() || !lookup_) return nullptr;
    return lookup_(name);
}

GameObject& UiBuilder::child(std::string name, GameObject& parent) {
    return rt_.createObject(std::move(name), &parent);
}

GameObject& UiBuilder::rect(std::string name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 pos,
                            Vec2 size) {
    GameObject& o = child(std::move(name), parent);
    RectTransform::of(o).place(anchor, pivot, pos, size);
    return o;
}

GameObject& UiBuilder::centred(std::string name, GameObject& parent, Vec2 pos, Vec2 size) {
    return rect(std::move(name), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

GameObject& UiBuilder::stretched(std::string name, GameObject& parent) {
    GameObject& o = child(std::move(name), parent);
    RectTransform::of(o).stretch();
    return o;
}

UiImage& UiBuilder::image(GameObject& o, std::string_view name, Color fallback, Fit fit) {
    return image(o, sprite(name), fallback, fit);
}

UiImage& UiBuilder::image(GameObject& o, SpritePtr s, Color fallback, Fit fit) {
    auto& img = o.addComponent<UiImage>();
    // Recorded before the move below, which leaves s empty.
    const bool found = static_cast<bool>(s);
    img.setSprite(std::move(s));
    img.setColor(found ? Color{1, 1, 1, 1} : fallback);
    // Cover needs this flag as well as the next one. A missing sprite switches it off, so the
    // fallback block isn't held to an aspect.
    img.setPreserveAspect(found && (fit == Fit::KeepAspect || fit == Fit::Cover));
    img.setCoversRect(fit == Fit::Cover);
    return img;
}

UiImage& UiBuilder::tinted(GameObject& o, std::string_view name, Color tint) {
    auto& img = o.addComponent<UiImage>();
    img.setSprite(sprite(name));
    img.setColor(tint);
    return img;
}

UiImage& UiBuilder::plain(GameObject& o, Color colour) {
    auto& img = o.addComponent<UiImage>();
    img.setColor(colour);
    return img;
}

Text& UiBuilder::text(GameObject& o, std::string value, int size, Color colour, TextAnchor align) {
    auto& t = o.addComponent<Text>();
    t.setText(std::move(value));
    t.setFontSize(size);
    t.setColor(colour);
    t.setAlignment(align);
    return t;
}

Button& UiBuilder::button(GameObject& o, Behaviour* target, std::string_view op, std::any arg) {
    auto& b = o.addComponent<Button>();
    // The graphic must already be on the object to be picked up here, so add the image or text
    // before the button.
    b.setTargetGraphic(o.getComponent<Graphic>());
    // Without a target, op and arg are ignored and the caller connects onClick itself.
    if (target) b.bindOperation(*target, op, std::move(arg));
    return b;
}

GameObject& UiBuilder::iconButton(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, float size,
                                  std::string_view icon, Behaviour* target, std::string_view op, std::any arg,
                                  const std::string& caption) {
    GameObject& o = rect(std::move(name), parent, anchor, {0.5f, 0.5f}, pos, {size, size});
    image(o, icon, iconStyle_.fallback);
    button(o, target, op, std::move(arg));
    o.addComponent<FocusShape>();  // the badge is round, and so is the ring round it
    if (!caption.empty()) {
        // The caption's top centre hangs 2 units below the button's bottom edge. A button of size
        // 80 with an overhang of 60 gets a caption 140 wide, running 30 past each side.
        GameObject& c = rect("Caption", o, {0.5f, 0}, {0.5f, 1}, {0, -2},
                             {size + iconStyle_.captionOverhang, iconStyle_.captionHeight});
        text(c, caption, iconStyle_.captionSize, iconStyle_.captionColour);
    }
    return o;
}

// ---- rows

Row::Row(UiBuilder& b, GameObject& parent, float start, float step, Vec2 cell, Vec2 pivot)
    : b_(b), parent_(parent), start_(start), step_(step), x_(start), cell_(cell), pivot_(pivot) {}

GameObject& Row::cellAt(std::string name, float x) {
    // The x passed in is the cell's left edge, so the pivot's share of the width is added. A cell
    // 100 wide at x = 20 with pivot 0.5 is placed at 70 and still starts at 20.
    return b_.rect(std::move(name), parent_, {0, 0.5f}, pivot_, {x + pivot_.x * cell_.x, 0}, cell_);
}

GameObject& Row::next(std::string name) {
    GameObject& o = cellAt(std::move(name), x_);
    // After three cells with start 10 and step 110, x_ is 340, which includes the gap after the
    // last cell.
    x_ += step_;
    return o;
}

GameObject& Row::at(std::string name, int index) {
    // Counted from start_, not from x_, so calls to next() don't shift it: start 10 and step 110
    // put index 2 at 230.
    return cellAt(std::move(name), start_ + step_ * static_cast<float>(index));
}

namespace {

ScrollRect& addStripScroll(GameObject& viewport) {
    // Mask and scroll area both sit on the viewport object, so no separate viewport has to be set:
    // the scroll area falls back to its own rect.
    viewport.addComponent<RectMask2D>();
    auto& scroll = viewport.addComponent<ScrollRect>();
    scroll.vertical = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    return scroll;
}

}  // namespace

// The members are initialised in their declared order, and row_ must come after content_ because
// it places its cells there.
ScrollStrip::ScrollStrip(UiBuilder& b, GameObject& viewport, float start, float step, Vec2 cell, Vec2 pivot)
    : scroll_(addStripScroll(viewport)),
      content_(b.child("Content", viewport)),
      row_(b, content_, start, step, cell, pivot) {
    scroll_.setContent(&RectTransform::of(content_));
}

void ScrollStrip::finish() {
    auto& rect = RectTransform::of(content_);
    // Both x anchors lie on the left edge, so the size delta's x is the full width; the y anchors
    // span the viewport, so a delta of 0 keeps its height. Cells added afterwards are not counted
    // until this runs again, which also returns the strip to its start.
    rect.setAnchors({0, 0}, {0, 1});
    rect.setPivot({0, 0.5f});
    rect.setAnchoredPosition({0, 0});
    rect.setSizeDelta({row_.extent(), 0});
}

}  // namespace tb::ui

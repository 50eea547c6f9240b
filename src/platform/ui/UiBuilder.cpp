#include "platform/ui/UiBuilder.h"

#include "platform/core/Runtime.h"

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

GameObject& UiBuilder::rect(std::string name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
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
    const bool found = static_cast<bool>(s);
    img.setSprite(std::move(s));
    img.setColor(found ? Color{1, 1, 1, 1} : fallback);
    img.setPreserveAspect(found && fit == Fit::KeepAspect);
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
    b.setTargetGraphic(o.getComponent<Graphic>());
    if (target) b.bindOperation(*target, op, std::move(arg));
    return b;
}

GameObject& UiBuilder::iconButton(std::string name, GameObject& parent, Vec2 anchor, Vec2 pos, float size,
                                  std::string_view icon, Behaviour* target, std::string_view op, std::any arg,
                                  const std::string& caption) {
    GameObject& o = rect(std::move(name), parent, anchor, {0.5f, 0.5f}, pos, {size, size});
    image(o, icon, iconStyle_.fallback);
    button(o, target, op, std::move(arg));
    if (!caption.empty()) {
        GameObject& c = rect("Caption", o, {0.5f, 0}, {0.5f, 1}, {0, -2},
                             {size + iconStyle_.captionOverhang, iconStyle_.captionHeight});
        text(c, caption, iconStyle_.captionSize, iconStyle_.captionColour);
    }
    return o;
}

}  // namespace tb::ui

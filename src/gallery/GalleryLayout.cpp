#include "gallery/GalleryLayout.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace gallery {

// The backdrop's bottom row.
constexpr tb::Color kWallFoot{1, 224 / 255.0f, 234 / 255.0f, 1};
constexpr float kTallWallWidth = 1.5f;

void GalleryLayout::update() {
    const tb::Canvas* canvas = tb::RectTransform::of(gameObject()).rootCanvas();
    if (!canvas) return;
    const tb::Vec2 size = canvas->size();
    if (size.x <= 0 || size.y <= 0) return;
    const bool tall = size.y > size.x;
    // A wide screen is left as built; nothing is written until a tall one is first seen.
    if (tall == tall_ && (!tall || (size.x == laid_.x && size.y == laid_.y))) return;
    layout(size);
}

void GalleryLayout::save(tb::GameObject* o, std::optional<Saved>& into) {
    if (!o || into) return;
    const auto& r = tb::RectTransform::of(*o);
    into =
        Saved{r.anchorMin(), r.anchorMax(), r.pivot(), r.anchoredPosition(), r.sizeDelta(), o->localScale()};
}

void GalleryLayout::restore(tb::GameObject* o, const std::optional<Saved>& from) {
    if (!o || !from) return;
    auto& r = tb::RectTransform::of(*o);
    r.setAnchors(from->anchorMin, from->anchorMax);
    r.setPivot(from->pivot);
    r.setAnchoredPosition(from->position);
    r.setSizeDelta(from->size);
    o->setLocalScale(from->scale);
}

void GalleryLayout::layout(tb::Vec2 canvas) {
    tall_ = canvas.y > canvas.x;
    laid_ = canvas;
    if (!tall_) {
        restore(content.get(), content_);
        restore(bigArea.get(), bigArea_);
        restore(strip.get(), strip_);
        restore(prev.get(), prev_);
        restore(next.get(), next_);
        restore(empty.get(), empty_);
        if (auto* w = wall_.get()) w->setActive(false);
        return;
    }
    save(content.get(), content_);
    save(bigArea.get(), bigArea_);
    save(strip.get(), strip_);
    save(prev.get(), prev_);
    save(next.get(), next_);
    save(empty.get(), empty_);

    const float usable = canvas.x * kTallGalleryShare;
    const float bigScale = usable / pageWidth;
    const float stripScale = bigArea_ && strip_ ? usable / strip_->size.x : 1;
    const float gap = 40;
    const float stack = bigRowHeight * bigScale + gap + stripHeight * stripScale;
    // Upper middle: a third of what is left over goes above, the rest below.
    const float free = canvas.y - kTallGalleryTop;
    const float top = kTallGalleryTop + std::max(0.0f, (free - stack) / 3);

    if (auto* c = content.get()) {
        auto& r = tb::RectTransform::of(*c);
        r.setAnchors({0, 0}, {1, 1});
        r.setPivot({0.5f, 0.5f});
        r.setAnchoredPosition({0, 0});
        r.setSizeDelta({0, 0});
    }
    if (auto* a = bigArea.get()) {
        auto& r = tb::RectTransform::of(*a);
        r.setAnchors({0.5f, 1}, {0.5f, 1});
        r.setPivot({0.5f, 1});
        r.setAnchoredPosition({0, -top});
        a->setLocalScale({bigScale, bigScale, 1});
    }
    // The arrows would stand beyond the page's edges: they go under it, either end of the dots.
    const float arrowX = pageWidth / 2 - 40, arrowY = -pageHeight - 18;
    if (auto* p = prev.get()) tb::RectTransform::of(*p).setAnchoredPosition({-arrowX, arrowY});
    if (auto* n = next.get()) tb::RectTransform::of(*n).setAnchoredPosition({arrowX, arrowY});
    if (auto* e = empty.get(); e && empty_)
        tb::RectTransform::of(*e).setSizeDelta({pageWidth - 40, empty_->size.y * 2});
    if (auto* s = strip.get()) {
        auto& r = tb::RectTransform::of(*s);
        r.setAnchors({0.5f, 1}, {0.5f, 1});
        r.setPivot({0.5f, 1});
        r.setAnchoredPosition({0, -(top + bigRowHeight * bigScale + gap)});
        s->setLocalScale({stripScale, stripScale, 1});
    }
    wall(canvas);
}

// The backdrop covers the height, which on a tall screen blows its bunting up past the width. Over
// it: the backdrop at the width's scale across the top, and below it the colour its foot ends in.
void GalleryLayout::wall(tb::Vec2 canvas) {
    auto* own = gameObject().getComponent<tb::UiImage>();
    if (!own || !own->sprite()) return;
    tb::GameObject* w = wall_.get();
    tb::GameObject* top = w ? w->child(0) : nullptr;
    if (!w) {
        w = &runtime().createObject("Wall", &gameObject());
        w->setSiblingIndex(0);
        tb::RectTransform::of(*w).stretch(0, 0, 0, 0);
        w->addComponent<tb::UiImage>().setColor(kWallFoot);
        top = &runtime().createObject("WallTop", w);
        auto& image = top->addComponent<tb::UiImage>();
        image.setSprite(own->sprite());
        image.setRaycastTarget(false);
        wall_ = w;
    }
    w->setActive(true);
    const tb::Vec2 art = own->sprite()->size();
    auto& r = tb::RectTransform::of(*top);
    // A little wider than the screen, so the bunting hangs clear of the Back button's caption.
    const float width = canvas.x * kTallWallWidth;
    r.setAnchors({0.5f, 1}, {0.5f, 1});
    r.setPivot({0.5f, 1});
    r.setAnchoredPosition({0, 0});
    r.setSizeDelta({width, art.x > 0 ? width * art.y / art.x : 0});
}

}  // namespace gallery

#include "scenes/StageLayout.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace scenes {

namespace {

// Shares of the figure's height: room above the head for hair and hats, the pedestal's size and
// how far it reaches below the feet.
constexpr float kHeadroom = 0.07f;
constexpr float kPedestalWidth = 0.62f, kPedestalHeight = 0.11f, kPedestalDrop = 0.06f;
// Head and shoulders, measured down from the top of the head.
constexpr float kPortraitDepth = 0.48f;
constexpr float kReferenceW = 1280, kReferenceH = 720;

// The texels a base body shows, in its holder's units.
StageLayout::Box visibleBox(const tb::GameObject* base) {
    const auto* sr = base ? base->getComponent<tb::SpriteRenderer>() : nullptr;
    const tb::Sprite* s = sr ? sr->sprite().get() : nullptr;
    if (!s || s->rect().empty()) return {};
    const float ppu = s->pixelsPerUnit();
    const tb::Vec2 lo = s->localMin();
    StageLayout::Box b;
    b.left = lo.x + static_cast<float>(s->trimX()) / ppu;
    b.right = b.left + static_cast<float>(s->rect().w) / ppu;
    b.top = lo.y + static_cast<float>(s->fullHeight() - s->trimY()) / ppu;
    b.bottom = b.top - static_cast<float>(s->rect().h) / ppu;
    return b;
}

}  // namespace

void StageLayout::update() {
    const tb::Runtime& rt = runtime();
    // Cheap to check; the holders' own scale can change after start (the tall-screen rule).
    std::vector<float> scales;
    for (const auto& h : holders) scales.push_back(h ? h->localScale().y : 0);
    if (rt.screen.width != laidW_ || rt.screen.height != laidH_ || scales != laidScale_)
        layout(rt.screen.width, rt.screen.height);
}

void StageLayout::layout(int width, int height) {
    if (width <= 0 || height <= 0 || !figure) return;
    laidW_ = width;
    laidH_ = height;
    laidScale_.clear();
    // In the figure's own units: every character centred on x = 0 with its feet on y = 0.
    float tallest = 0, widest = 0, canvas = 0;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        tb::GameObject* holder = holders[i].get();
        laidScale_.push_back(holder ? holder->localScale().y : 0);
        if (!holder) continue;
        const Box b = visibleBox(i < bases.size() ? bases[i].get() : nullptr);
        const float hs = holder->localScale().y;
        holder->setLocalPosition({-hs * (b.left + b.right) / 2, -hs * b.bottom, 0});
        tallest = std::max(tallest, hs * b.height());
        widest = std::max(widest, hs * b.width());
        const auto* sr = i < bases.size() && bases[i] ? bases[i]->getComponent<tb::SpriteRenderer>() : nullptr;
        if (sr && sr->sprite()) canvas = std::max(canvas, hs * sr->sprite()->size().x);
    }
    if (tallest <= 0) return;
    figureHeight_ = tallest;
    figureWidth_ = widest;

    const tb::Camera* cam = tb::Camera::main(runtime());
    const float ppu = cam ? cam->pixelsPerUnit(height) : static_cast<float>(height) / 7.2f;
    const tb::Vec3 camAt = cam ? cam->gameObject().worldPosition() : tb::Vec3{};
    const float canvasScale = std::min(width / kReferenceW, height / kReferenceH);
    const float bottomPx = static_cast<float>(height) - kStageBottomInset * canvasScale;
    const Box c = localComposition(false);
    // The width that matters is the figure's with its wider items (wings, skirts): the art's canvas.
    const float artWidth = std::max(canvas, c.width());
    auto fit = [&](float topPx) {
        const float freePx = std::max(1.0f, bottomPx - topPx);
        return std::min(freePx / (c.height() * ppu), 0.96f * width / (artWidth * ppu));
    };
    topInset_ = kStageTopInset;
    float k = fit(kStageTopInset * canvasScale);
    // Hair reaches a little wider than the body: a third more.
    if (k * widest * 1.33f * ppu / 2 > kTopButtonsGap * canvasScale) {
        topInset_ = kStageTopInsetBelowButtons;
        k = fit(topInset_ * canvasScale);
    }
    // The picture's canvas is wider than any hair, so below the notice the character is clear.
    if (k * widest * ppu / 2 > width / 2.0f - kNoticeRight * canvasScale) {
        topInset_ = kStageTopInsetBelowNotice;
        k = fit(topInset_ * canvasScale);
    }
    const float topPx = topInset_ * canvasScale;
    const float midPx = (topPx + bottomPx) / 2;
    const float midY = (height * 0.5f - midPx) / ppu + camAt.y;
    figure->setLocalScale({k, k, 1});
    figure->setLocalPosition({camAt.x, midY - k * (c.top + c.bottom) / 2, 0});

    if (tb::GameObject* p = pedestal.get())
        if (const auto* sr = p->getComponent<tb::SpriteRenderer>(); sr && sr->sprite()) {
            const tb::Vec2 size = sr->sprite()->size();
            if (size.x > 0 && size.y > 0) {
                p->setLocalScale({kPedestalWidth * tallest / size.x, kPedestalHeight * tallest / size.y, 1});
                p->setLocalPosition({0, (kPedestalHeight / 2 - kPedestalDrop) * tallest, 0});
            }
        }
}

StageLayout::Box StageLayout::localComposition(bool portrait) const {
    const float h = figureHeight_;
    Box b;
    b.top = h * (1 + kHeadroom);
    if (portrait) {
        b.bottom = h * (1 - kPortraitDepth);
        const float w = b.height() * 0.8f;
        b.left = -w / 2, b.right = w / 2;
        return b;
    }
    b.bottom = -h * kPedestalDrop;
    const float w = std::max(figureWidth_, kPedestalWidth * h) * 1.1f;
    b.left = -w / 2, b.right = w / 2;
    return b;
}

StageLayout::Box StageLayout::toWorld(const Box& local) const {
    if (!figure) return {};
    const tb::Mat4 m = figure->worldMatrix();
    const tb::Vec3 a = m.transformPoint({local.left, local.bottom, 0});
    const tb::Vec3 b = m.transformPoint({local.right, local.top, 0});
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

StageLayout::Box StageLayout::figureBox() const {
    return toWorld({-figureWidth_ / 2, figureWidth_ / 2, 0, figureHeight_});
}

StageLayout::Box StageLayout::composition(bool portrait) const {
    return toWorld(localComposition(portrait));
}

tb::WorldView StageLayout::view(int width, int height, bool portrait, float share) const {
    const Box b = composition(portrait);
    tb::WorldView v;
    v.width = width;
    v.height = height;
    v.centre = {(b.left + b.right) / 2, (b.bottom + b.top) / 2};
    if (b.height() > 0 && b.width() > 0)
        v.pixelsPerUnit = std::min(share * height / b.height(), share * width / b.width());
    // Kept inside what the screen shows of the world, which the stage's art is made to cover.
    tb::Runtime& rt = runtime();
    if (const tb::Camera* cam = tb::Camera::main(rt);
        cam && rt.screen.width > 0 && rt.screen.height > 0) {
        const tb::Vec3 c = cam->gameObject().worldPosition();
        const float seenH = cam->orthographicSize();
        const float seenW = seenH * rt.screen.width / rt.screen.height;
        const float halfW = width / (2 * v.pixelsPerUnit), halfH = height / (2 * v.pixelsPerUnit);
        if (halfW <= seenW) v.centre.x = std::clamp(v.centre.x, c.x - seenW + halfW, c.x + seenW - halfW);
        if (halfH <= seenH) v.centre.y = std::clamp(v.centre.y, c.y - seenH + halfH, c.y + seenH - halfH);
    }
    return v;
}

}  // namespace scenes

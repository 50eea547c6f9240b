/*
 * Keeps what one object shows as a sprite and where it sorts. The setters store the new value and
 * then mark the owning game object as changed through touch(), so a new drawn property needs the
 * same call. setSprite also hands the sprite to the viewer, and setColor returns early for an
 * equal colour.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/SortingLayers.h"

namespace tb {

SpriteRenderer::SpriteRenderer() : seq_(nextDrawSequence()) {}

void SpriteRenderer::touch() {
    gameObject().markChanged();
}

void SpriteRenderer::setSprite(SpritePtr sprite) {
    sprite_ = std::move(sprite);
    viewer_.watch(sprite_);
    touch();
}
void SpriteRenderer::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    touch();
}
void SpriteRenderer::setSortingLayerName(std::string name) {
    layer_ = std::move(name);
    touch();
}
void SpriteRenderer::setSortingOrder(int order) {
    order_ = order;
    touch();
}
void SpriteRenderer::setFlipX(bool on) {
    flipX_ = on;
    touch();
}
void SpriteRenderer::setFlipY(bool on) {
    flipY_ = on;
    touch();
}
void SpriteRenderer::setMaterial(MaterialPtr material) {
    material_ = std::move(material);
    touch();
}

std::pair<Vec3, Vec3> SpriteRenderer::bounds() const {
    if (!sprite_) return {};
    // The four corners are transformed separately because rotation can make any of them the
    // extreme one; min and max alone would not do.
    const Mat4 m = gameObject().worldMatrix();
    const Vec2 a = sprite_->localMin(), b = sprite_->localMax();
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (Vec3 p : {Vec3{a.x, a.y}, Vec3{a.x, b.y}, Vec3{b.x, a.y}, Vec3{b.x, b.y}}) {
        const Vec3 w = m.transformPoint(p);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {lo, hi};
}

}  // namespace tb

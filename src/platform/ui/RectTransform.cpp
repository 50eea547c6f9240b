/*
 * Resolves interface rects on demand by climbing from child to parent, until a canvas supplies its
 * own size or the chain of RectTransforms ends. A position is held twice, as the object's local
 * position and as anchoredPosition_, and lastWritten_ with synced_ tell which one is current.
 * Setters that keep the anchored position read it first, then change their field, write the local
 * position and lay out the children. That order matters because the reading may depend on the old
 * anchors and pivot.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"

namespace tb {

RectTransform& RectTransform::of(GameObject& object) {
    if (auto* rt = object.getComponent<RectTransform>()) return *rt;
    return object.addComponent<RectTransform>();
}

// The lookup is kept while the parent object stays the same, but a null result is looked up again
// each time, so a RectTransform added to the parent later is found.
RectTransform* RectTransform::parentRectTransform() const {
    const GameObject* parent = gameObject().parent();
    if (parent != cachedParentObject_ || (parent && !cachedParent_)) {
        cachedParentObject_ = parent;
        cachedParent_ = parent ? parent->getComponent<RectTransform>() : nullptr;
    }
    return parent ? cachedParent_.get() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (auto* p = parentRectTransform()) return p->rect();
    return {};
}

// With a parent 400 wide, anchors 0 to 1 and a size delta of -20, the width is 380; pivot 0.5 then
// puts the left edge at -190.
Rect RectTransform::rect() const {
    Vec2 size;
    if (ownCanvas_) {
        size = ownCanvas_->size();
    } else {
        const Rect pr = parentRect();
        size = {pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchorReference() const {
    const Rect pr = parentRect();
    // The anchor box in the parent's space, and the point in it that the pivot refers to.
    const float x0 = pr.x + pr.width * anchorMin_.x, x1 = pr.x + pr.width * anchorMax_.x;
    const float y0 = pr.y + pr.height * anchorMin_.y, y1 = pr.y + pr.height * anchorMax_.y;
    // With the anchor box running from -100 to 100, pivot 0 refers to -100, pivot 0.5 to 0 and
    // pivot 1 to 100.
    return {x0 + (x1 - x0) * pivot_.x, y0 + (y1 - y0) * pivot_.y};
}

// A direct move shows as a local position that differs from lastWritten_. The value is then
// derived from the anchors as they are now.
Vec2 RectTransform::anchoredPosition() const {
    const Vec2 local = gameObject().localPosition().xy();
    // Moved by someone else since we placed it (or never placed): the object's position wins.
    if (!synced_ || !(local == lastWritten_)) return local - anchorReference();
    return anchoredPosition_;
}

void RectTransform::writePosition() {
    const Vec2 p = anchorReference() + anchoredPosition_;
    const Vec3 cur = gameObject().localPosition();
    // Layout governs x and y only, so z is passed through; an object already in place is not
    // written to.
    if (cur.x != p.x || cur.y != p.y) gameObject().setLocalPosition({p.x, p.y, cur.z});
    lastWritten_ = p;
    synced_ = true;
}

void RectTransform::applyLayout() {
    if (ownCanvas_) {
        ownCanvas_->layout();
        return;
    }
    // Takes in a direct move first; without this, writePosition would put the object back where
    // the layout last had it.
    anchoredPosition_ = anchoredPosition();
    writePosition();
}

// The descent stops at a child without a RectTransform, so nothing below such a child is laid out
// from here.
void RectTransform::applyLayoutRecursive() {
    applyLayout();
    for (GameObject* child : gameObject().children())
        if (auto* rt = child->getComponent<RectTransform>()) rt->applyLayoutRecursive();
}

void RectTransform::changed() {
    gameObject().markChanged();
    runtime().markLayoutChanged();
    // Children hang off this rect: keep them in place at once rather than at the next pass.
    for (GameObject* child : gameObject().children())
        if (auto* rt = child->getComponent<RectTransform>()) rt->applyLayoutRecursive();
}

// Each setter first takes the current anchored position, so a direct move made before it is kept.
void RectTransform::setAnchorMin(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    anchorMin_ = v;
    writePosition();
    changed();
}

void RectTransform::setAnchorMax(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    anchorMax_ = v;
    writePosition();
    changed();
}

// Both anchors change before the one write, so no position is worked out from a new minimum and an
// old maximum.
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    anchoredPosition_ = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    writePosition();
    changed();
}

void RectTransform::setPivot(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    pivot_ = v;
    writePosition();
    changed();
}

// The current position is not read here: v replaces whatever a direct move had set.
void RectTransform::setAnchoredPosition(Vec2 v) {
    anchoredPosition_ = v;
    writePosition();
    changed();
}

void RectTransform::setSizeDelta(Vec2 v) {
    anchoredPosition_ = anchoredPosition();
    sizeDelta_ = v;
    writePosition();
    changed();
}

// Under a parent 400 wide with anchors 0 to 1, a width of 300 is stored as a delta of -100. With
// anchors apart, the size still follows later changes of the parent.
void RectTransform::setSize(Vec2 size) {
    const Rect pr = parentRect();
    setSizeDelta({size.x - pr.width * (anchorMax_.x - anchorMin_.x),
                  size.y - pr.height * (anchorMax_.y - anchorMin_.y)});
}

void RectTransform::place(Vec2 anchor, Vec2 pivot, Vec2 anchoredPosition, Vec2 size) {
    // Fields are set directly, so only one position write and one pass over the children follow.
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = size;
    setAnchoredPosition(anchoredPosition);
}

// Keeps the current pivot. In a parent 400 wide, margins of 10 left and 30 right give a width of
// 360 and, at pivot 0.5, a position of -10, so the rect runs from 10 to 370 counted from the
// parent's left edge.
void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {-(left + right), -(bottom + top)};
    // The pivot sits between the margins' ends.
    setAnchoredPosition({left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    const Rect r = rect();
    const Mat4 m = gameObject().worldMatrix();
    return {m.transformPoint({r.xMin(), r.yMin(), 0}), m.transformPoint({r.xMin(), r.yMax(), 0}),
            m.transformPoint({r.xMax(), r.yMax(), 0}), m.transformPoint({r.xMax(), r.yMin(), 0})};
}

// The nearest canvas ends this climb, whereas rootCanvas goes on to the topmost one.
Mat4 RectTransform::localToScreen() const {
    if (ownCanvas_) return ownCanvas_->canvasToScreenMatrix();
    if (auto* p = parentRectTransform()) return p->localToScreen() * gameObject().localMatrix();
    // Not under a canvas: canvas units as pixels around the screen centre.
    const ScreenInfo& s = gameObject().runtime().screen;
    Mat4 flip;
    // Screen y runs down, so y is mirrored before the shift to the centre: on an 800 by 600
    // screen, (10, 20) lands on (410, 280).
    flip.at(1, 1) = -1;
    flip.at(0, 3) = s.width / 2.0f;
    flip.at(1, 3) = s.height / 2.0f;
    return flip * gameObject().localMatrix();
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    const Rect r = rect();
    const Mat4 m = localToScreen();
    return {m.transformPoint({r.xMin(), r.yMin(), 0}).xy(), m.transformPoint({r.xMin(), r.yMax(), 0}).xy(),
            m.transformPoint({r.xMax(), r.yMax(), 0}).xy(), m.transformPoint({r.xMax(), r.yMin(), 0}).xy()};
}

// For a turned rect this box is larger than the rect itself.
Rect RectTransform::screenRect() const {
    const auto c = screenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::screenToLocal(Vec2 screenPoint) const {
    return localToScreen().inverseAffine().transformPoint({screenPoint.x, screenPoint.y, 0}).xy();
}

// Tests in own space, so a turned or scaled rect is matched by its real outline and not by its
// screenRect.
bool RectTransform::containsScreenPoint(Vec2 screenPoint) const {
    return rect().contains(screenToLocal(screenPoint));
}

void RectTransform::onRemoved() {
    // Children lose the rect they were laid out in.
    runtime().markLayoutChanged();
}

// Keeps overwriting the result on the way up, so the last canvas met, the topmost, is returned.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const RectTransform* rt = this; rt; rt = rt->parentRectTransform())
        if (rt->ownCanvas_) found = rt->ownCanvas_;
    return found;
}

}  // namespace tb

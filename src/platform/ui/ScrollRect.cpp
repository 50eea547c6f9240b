/*
 * Moves a content rect within a viewport in answer to drags, the wheel, scrollbars and code. Every
 * move made here ends in setContentPosition, which holds locked axes still, brings the scrollbars
 * in line and then tells the listeners. calculateOffset supplies the correction that closes a gap
 * at the view's edges, and the movement types differ in how much of it they apply. During a drag
 * the events place the content while update measures its speed; after the drag, update plays that
 * speed out or springs the content back.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Selectable.h"

namespace tb {

// Without a viewport of its own, the object's rect serves as the view.
RectTransform& ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return *v;
    return RectTransform::of(gameObject());
}

void ScrollRect::setHorizontalScrollbar(Scrollbar* s) {
    hBar_ = s;
    hConn_ = s ? ScopedConnection(s->onValueChanged().connect([this](float v) {
        // A change reported while updateScrollbars is writing to the bar only echoes the content's
        // position, so it must not move the content again.
        if (!updatingBars_) setHorizontalNormalizedPosition(v);
    }))
               : ScopedConnection();
    updateScrollbars();
}

void ScrollRect::setVerticalScrollbar(Scrollbar* s) {
    vBar_ = s;
    vConn_ = s ? ScopedConnection(s->onValueChanged().connect([this](float v) {
        if (!updatingBars_) setVerticalNormalizedPosition(v);
    }))
               : ScopedConnection();
    updateScrollbars();
}

Rect ScrollRect::contentBounds() const {
    RectTransform* c = content_.get();
    if (!c) return {};
    // Goes from content space to the screen and back into viewport space, so scales between the
    // two count. Two opposite corners are enough as long as the content is not turned against the
    // viewport.
    const Mat4 toView = viewport().localToScreen().inverseAffine() * c->localToScreen();
    const Rect r = c->rect();
    Vec2 a = toView.transformPoint({r.xMin(), r.yMin(), 0}).xy();
    Vec2 b = toView.transformPoint({r.xMax(), r.yMax(), 0}).xy();
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// Moves by the least that shows the item: with a view from -100 to 100, an item at -150 to -110
// needs a delta of 40. Returns whether the content really moved.
bool ScrollRect::scrollIntoView(const RectTransform& item) {
    RectTransform* c = content_.get();
    if (!c) return false;
    const Mat4 toView = viewport().localToScreen().inverseAffine() * item.localToScreen();
    const Rect r = item.rect();
    const Vec2 a = toView.transformPoint({r.xMin(), r.yMin(), 0}).xy();
    const Vec2 b = toView.transformPoint({r.xMax(), r.yMax(), 0}).xy();
    const Rect view = viewport().rect();
    // Too big to fit: its start edge (left, top) is what comes into view.
    auto axis = [](float lo, float hi, float vLo, float vHi, bool startIsHigh) {
        if (hi - lo > vHi - vLo) return startIsHigh ? vHi - hi : vLo - lo;
        if (lo < vLo) return vLo - lo;
        if (hi > vHi) return vHi - hi;
        return 0.0f;
    };
    Vec2 delta;
    if (horizontal) delta.x = axis(std::min(a.x, b.x), std::max(a.x, b.x), view.xMin(), view.xMax(), false);
    if (vertical) delta.y = axis(std::min(a.y, b.y), std::max(a.y, b.y), view.yMin(), view.yMax(), true);
    if (delta.x == 0 && delta.y == 0) return false;
    // Takes back the part of the move that would open a gap at the content's edges.
    if (movementType != MovementType::Unrestricted) delta = delta + calculateOffset(delta);
    // A flick still running would carry the item out of view again.
    stopMovement();
    const Vec2 before = c->anchoredPosition();
    setContentPosition(before + delta);
    return !(c->anchoredPosition() == before);
}

// Returns what must be added to delta to close a gap: with a view from 0 to 100, content at 20 to
// 220 leaves 20 free at the low end and gives -20. Axes that are switched off give 0.
Vec2 ScrollRect::calculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !content_) return offset;
    const Rect view = viewport().rect();
    Rect cb = contentBounds();
    cb.x += delta.x;
    cb.y += delta.y;
    // Content smaller than the view keeps to its pivot's side, as if its size were the view's.
    auto axis = [](float cMin, float cSize, float vMin, float vSize, float pivot) {
        float lo = cMin, hi = cMin + cSize;
        // Content 60 high in a view of 100 with pivot 1 is extended downward by 40, so it rests
        // against the top edge.
        if (cSize < vSize) {
            const float extra = vSize - cSize;
            lo -= extra * pivot;
            hi += extra * (1 - pivot);
        }
        // The span is now at least as long as the view, so at most one end can have a gap.
        if (lo > vMin) return vMin - lo;
        if (hi < vMin + vSize) return vMin + vSize - hi;
        return 0.0f;
    };
    const Vec2 pivot = content_->pivot();
    if (horizontal) offset.x = axis(cb.x, cb.width, view.x, view.width, pivot.x);
    if (vertical) offset.y = axis(cb.y, cb.height, view.y, view.height, pivot.y);
    return offset;
}

// Turns an overshoot into a smaller one that nears viewSize without reaching it, keeping the sign:
// 100 over in a view of 200 gives about 43.
float ScrollRect::rubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::setContentPosition(Vec2 p) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // Without a real move, neither the bars nor the listeners are troubled.
    if (p == cur) return;
    c->setAnchoredPosition(p);
    // Bars come first, so listeners find them already in line with the content.
    updateScrollbars();
    onValueChanged.emit(normalizedPosition());
}

Vec2 ScrollRect::pointerInViewport(Vec2 screen) const {
    return viewport().screenToLocal(screen);
}

void ScrollRect::onInitializePotentialDrag(PointerEventData&) {
    // A touch stops a flick where it is.
    velocity_ = {};
}

void ScrollRect::onBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content_) return;
    // From where the finger went down, so the content stays under it through the threshold.
    pointerStart_ = pointerInViewport(e.pressPosition);
    contentStart_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& e) {
    if (!dragging_ || !content_) return;
    const Vec2 local = pointerInViewport(e.position);
    // Measured from the start of the drag instead of summed event by event, so edge corrections do
    // not pile up.
    Vec2 pos = contentStart_ + (local - pointerStart_);
    // The offset of the whole move, measured against where the content is now.
    const Vec2 offset = calculateOffset(pos - content_->anchoredPosition());
    pos = pos + offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = viewport().rect();
        // The offset has put the content on the edge; this gives part of the overshoot back.
        // Dragged 100 too far right in a view 200 wide, offset.x is -100 and the content stays
        // about 43 past the edge.
        if (offset.x != 0) pos.x -= rubberDelta(offset.x, view.width);
        if (offset.y != 0) pos.y -= rubberDelta(offset.y, view.height);
    }
    setContentPosition(pos);
}

// The speed is kept, so update can carry on the flick.
void ScrollRect::onEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::onScroll(PointerEventData& e) {
    if (!content_) return;
    Vec2 d = e.scrollDelta;
    d.y = -d.y;  // wheel up shows what is above: the content moves down
    // An area that scrolls one way only takes either wheel as its own: a step down or to the
    // right moves on toward the content's end (below, or to the right).
    if (vertical && !horizontal && std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    // d.y was negated above, so the minus restores the wheel's own sign: a step down of -1 gives
    // d.x = -1, which moves the content left.
    if (horizontal && !vertical && std::fabs(d.y) > std::fabs(d.x)) d.x = -d.y;
    Vec2 pos = content_->anchoredPosition() + d * scrollSensitivity;
    // Only Clamped is held at once; Elastic may pass the edge here, and update springs it back.
    if (movementType == MovementType::Clamped)
        pos = pos + calculateOffset(pos - content_->anchoredPosition());
    setContentPosition(pos);
}

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {};
    // Keeps the first update after enabling from measuring a speed against an outdated position.
    havePrev_ = false;
}

namespace {
// A critically damped spring toward target (the standard game-maths smooth damp).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A cheap approximation of exp(-x) that stays stable for long frames.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float out = target + (change + temp) * k;
    // Do not overshoot.
    if ((target - current > 0) == (out > target)) {
        // Going from 0 to 10, a result of 10.5 becomes 10, and the velocity comes out as 0.
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

void ScrollRect::update() {
    RectTransform* c = content_.get();
    if (!c) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    const float dt = runtime().time().unscaledDeltaTime;
    // The speed measurement below divides by dt.
    if (dt <= 0) return;
    const Vec2 offset = calculateOffset({});
    Vec2 pos = c->anchoredPosition();
    if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis ? velocity_.y : velocity_.x;
            float& p = axis ? pos.y : pos.x;
            const float off = axis ? offset.y : offset.x;
            if (movementType == MovementType::Elastic && off != 0) {
                // The target is the edge itself. The flick's speed is passed in and updated, so
                // content that runs past an edge slows and returns without a jerk.
                p = smoothDamp(p, p + off, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising to dt makes the slowdown independent of the frame rate: at a rate of
                // 0.1, a speed of 1000 is down to 100 once the steps add up to 1.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Measured for the new position, which has not been applied yet. Speed is dropped only
            // on the axis that met an edge.
            const Vec2 off = calculateOffset(pos - c->anchoredPosition());
            pos = pos + off;
            if (off.x != 0) velocity_.x = 0;
            if (off.y != 0) velocity_.y = 0;
        }
        setContentPosition(pos);
    }
    if (dragging_ && inertia && havePrev_) {
        const Vec2 now = c->anchoredPosition();
        const Vec2 v = (now - prevPosition_) * (1.0f / dt);
        // Blends the new speed in to even out jerky input: a dt of 0.02 takes a fifth of the
        // difference, and from 0.1 on all of it.
        const float k = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (v - velocity_) * k;
    }
    // Recorded outside drags too, so the first frame of a drag has a position to compare with.
    prevPosition_ = c->anchoredPosition();
    havePrev_ = true;
}

// 0 means the content's left or bottom edge lines up with the view's, 1 the right or top. With a
// view from 0 to 100 and content from -50 to 250, the result is 50 / 200 = 0.25.
Vec2 ScrollRect::normalizedPosition() const {
    const Rect view = viewport().rect();
    const Rect cb = contentBounds();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        // Content that fits has no hidden length to divide by, so the answer is one end or the
        // other.
        if (cSize <= vSize) return vMin > cMin ? 1.0f : 0.0f;
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(cb.x, cb.width, view.x, view.width), axis(cb.y, cb.height, view.y, view.height)};
}

// Each axis moves on its own, so listeners may be called twice.
void ScrollRect::setNormalizedPosition(Vec2 p) {
    setHorizontalNormalizedPosition(p.x);
    setVerticalNormalizedPosition(p.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Rect view = viewport().rect(), cb = contentBounds();
    const float hidden = cb.width - view.width;
    // The reverse of normalizedPosition: 0.25 with 200 hidden and the view at 0 puts the content's
    // left edge at -50. Values outside 0 to 1 are not clamped here.
    const float wantMin = view.x - v * hidden;
    Vec2 pos = c->anchoredPosition();
    pos.x += wantMin - cb.x;
    const bool h = horizontal;
    horizontal = true;  // setting the position by code works whatever the drag axes are
    setContentPosition(pos);
    horizontal = h;
}

// Works as the horizontal one does, with 0 at the bottom and 1 at the top.
void ScrollRect::setVerticalNormalizedPosition(float v) {
    RectTransform* c = content_.get();
    if (!c) return;
    const Rect view = viewport().rect(), cb = contentBounds();
    const float hidden = cb.height - view.height;
    const float wantMin = view.y - v * hidden;
    Vec2 pos = c->anchoredPosition();
    pos.y += wantMin - cb.y;
    const bool vv = vertical;
    vertical = true;
    setContentPosition(pos);
    vertical = vv;
}

void ScrollRect::updateScrollbars() {
    // Stops a bar's answer to setSize from starting another round.
    if (!content_ || updatingBars_) return;
    updatingBars_ = true;
    const Rect view = viewport().rect(), cb = contentBounds();
    const Vec2 n = normalizedPosition();
    if (Scrollbar* s = hBar_.get()) {
        // The handle covers the visible share: a view of 100 over content of 400 gives 0.25, and
        // empty content fills the bar.
        s->setSize(cb.width > 0 ? std::clamp(view.width / cb.width, 0.0f, 1.0f) : 1.0f);
        s->setValueWithoutNotify(n.x);
    }
    if (Scrollbar* s = vBar_.get()) {
        s->setSize(cb.height > 0 ? std::clamp(view.height / cb.height, 0.0f, 1.0f) : 1.0f);
        s->setValueWithoutNotify(n.y);
    }
    updatingBars_ = false;
}

}  // namespace tb

/*
 * Turns pointer events into widget state and paints that state back onto graphics and rects.
 * Presses go through the shared base, which tints the target graphic, while clicks end in a signal
 * or a flipped flag. The track widgets convert a screen point into track space, subtract the
 * offset recorded when the handle was grabbed, and write the result to their range value. Drawing
 * runs the other way, from the value to the anchors of handle or fill, so the two conversions must
 * stay inverses of each other.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace tb {

// ---- Selectable

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // A press in progress is forgotten, so enabling the widget again shows the normal tint and not
    // the pressed one.
    if (!on) pressed_ = false;
    refreshTint();
}

void Selectable::setTargetGraphic(Graphic* g) {
    // The outgoing graphic goes back to white; otherwise it would keep the last state colour after
    // this widget lets go of it.
    if (auto* old = target_.get()) old->setStateTint({1, 1, 1, 1});
    target_ = g;
    refreshTint();
}

void Selectable::refreshTint() {
    Graphic* g = target_.get();
    if (!g) return;
    // Disabled outranks pressed, which outranks normal. Assigning to colors repaints nothing by
    // itself; new values show at the next call.
    g->setStateTint(!interactable_ ? colors.disabled : pressed_ ? colors.pressed : colors.normal);
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractive()) return;
    pressed_ = true;
    refreshTint();
}

// Without an isInteractive() check, a press still clears when the widget was disabled while held
// down.
void Selectable::onPointerUp(PointerEventData&) {
    pressed_ = false;
    refreshTint();
}

// ---- Button

std::string OperationBinding::describe() const {
    Behaviour* b = target.get();
    return std::string(b ? b->typeName() : "(destroyed)") + "." + opName(op);
}

void Button::bindOperation(Behaviour& target, std::string_view op, std::any arg) {
    if (!target.hasOp(op))
        Log::errorf("{} on {}: {}.{} has no such operation", gameObject().name(), "button", target.typeName(),
                    op);
    bindings_.push_back({Ref<Behaviour>(&target), opId(op), std::move(arg)});
    const std::size_t index = bindings_.size() - 1;
    // The listener captures an index because a reference into bindings_ would dangle once a later
    // push_back reallocates. Entries are not removed, so the index stays valid.
    onClick.connect([this, index] { callBinding(index); });
}

void Button::callBinding(std::size_t index) {
    if (index >= bindings_.size()) return;
    const OperationBinding& b = bindings_[index];
    Behaviour* target = b.target.get();
    if (!target) {
        Log::errorf("{}: the button's target for {} is gone", gameObject().name(), opName(b.op));
        return;
    }
    const Operation* op = target->ops().find(b.op);
    if (!op) {
        Log::errorf("{}.{} couldn't be called: no such operation on {}", target->typeName(), opName(b.op),
                    target->gameObject().name());
        return;
    }
    if (!op->call(b.arg))
        Log::errorf("{}.{} couldn't be called: the argument does not fit", target->typeName(), opName(b.op));
}

void Button::press() {
    if (!isInteractive()) return;
    onClick.emit();
}

void Button::onPointerClick(PointerEventData&) {
    press();
}

// ---- Toggle

void Toggle::setIsOn(bool on) {
    if (on_ == on) return;
    on_ = on;
    // State and graphic are settled before the signal goes out, so listeners read the new value,
    // and one that sets the same value again stops at the check above.
    refresh();
    onValueChanged.emit(on_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    on_ = on;
    refresh();
}

void Toggle::setGraphic(Graphic* g) {
    graphic_ = g;
    refresh();
}

void Toggle::refresh() {
    if (Graphic* g = graphic_.get()) g->setEnabled(on_);
    gameObject().markChanged();
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isInteractive()) setIsOn(!on_);
}

// ---- helpers for the track widgets

namespace {
// The rect a handle or fill moves in: its parent's, else the widget's own.
RectTransform& trackOf(RectTransform* part, GameObject& self) {
    // Anchors are fractions of the parent's rect, so pointer positions have to be measured in that
    // same rect.
    if (part)
        if (auto* p = part->parentRectTransform()) return *p;
    return RectTransform::of(self);
}

float along(const Rect& r, Vec2 local, bool vertical) {
    // The result is not clamped: with r.x = -100 and width 200, local.x = 50 gives 0.75 and
    // local.x = 150 gives 1.25. A track without length yields 0 instead of dividing by zero.
    const float len = vertical ? r.height : r.width;
    if (len <= 0) return 0;
    return vertical ? (local.y - r.y) / len : (local.x - r.x) / len;
}
}  // namespace

// ---- Slider

Slider::Slider() {
    // The value and range setters only touch value_, so their redraw depends on this hook.
    value_.onRefresh = [this] { refreshVisuals(); };
}

bool Slider::vertical() const {
    return direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::setDirection(SliderDirection d) {
    direction_ = d;
    refreshVisuals();
}

void Slider::setFillRect(RectTransform* rt) {
    fill_ = rt;
    refreshVisuals();
}

void Slider::setHandleRect(RectTransform* rt) {
    handle_ = rt;
    refreshVisuals();
}

void Slider::refreshVisuals() {
    const float t = value_.normalized();
    const int axis = vertical() ? 1 : 0;
    if (RectTransform* f = fill_.get()) {
        // The fill spans from the starting end to the value: t = 0.25 gives anchors 0 to 0.25, or
        // 0.75 to 1 when reversed. The other axis stays fully stretched.
        Vec2 mn{0, 0}, mx{1, 1};
        if (reversed())
            (axis ? mn.y : mn.x) = 1 - t;
        else
            (axis ? mx.y : mx.x) = t;
        f->setAnchors(mn, mx);
    }
    if (RectTransform* h = handle_.get()) {
        // Both handle anchors meet at this one point along the axis, unlike the fill's, which
        // spread apart.
        const float at = reversed() ? 1 - t : t;
        Vec2 mn{0, 0}, mx{1, 1};
        (axis ? mn.y : mn.x) = at;
        (axis ? mx.y : mx.x) = at;
        h->setAnchors(mn, mx);
    }
    if (isActiveAndEnabled()) gameObject().markChanged();
}

void Slider::setFromPointer(Vec2 screen) {
    RectTransform& track = trackOf(handle_ ? handle_.get() : fill_.get(), gameObject());
    // Taking off the grab offset turns the pointer position into the handle's centre. On a track
    // from -100 to 100, a pointer at 30 with offset 10 gives 20, so t = 0.6, or 0.4 when reversed.
    const Vec2 local = track.screenToLocal(screen) - grabOffset_;
    float t = std::clamp(along(track.rect(), local, vertical()), 0.0f, 1.0f);
    if (reversed()) t = 1 - t;
    value_.setNormalized(t);
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractive()) return;
    // Cleared on each press, or a jump elsewhere on the track would inherit the offset of an
    // earlier grab.
    grabOffset_ = {};
    // Grabbing the handle keeps the point grabbed under the pointer; elsewhere the value jumps.
    if (RectTransform* h = handle_.get(); h && h->containsScreenPoint(e.position)) {
        RectTransform& track = trackOf(h, gameObject());
        // The handle's centre goes through screen space into the track's space, where it can be
        // subtracted from the pointer.
        const Vec2 centre = track.screenToLocal(
            h->localToScreen().transformPoint({h->rect().center().x, h->rect().center().y, 0}).xy());
        grabOffset_ = track.screenToLocal(e.position) - centre;
        if (vertical())
            grabOffset_.x = 0;
        else
            grabOffset_.y = 0;
        return;
    }
    setFromPointer(e.position);
}

void Slider::onInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& e) {
    if (isInteractive()) setFromPointer(e.position);
}

// ---- Scrollbar

Scrollbar::Scrollbar() {
    value_.onRefresh = [this] { refreshVisuals(); };
}

void Scrollbar::setSize(float s) {
    // Keeping the size within 0 to 1 means 1 - size_, the handle's share of free travel, can't go
    // negative.
    size_ = std::clamp(s, 0.0f, 1.0f);
    refreshVisuals();
}

void Scrollbar::setDirection(Direction d) {
    direction_ = d;
    refreshVisuals();
}

void Scrollbar::setHandleRect(RectTransform* rt) {
    handle_ = rt;
    refreshVisuals();
}

void Scrollbar::refreshVisuals() {
    RectTransform* h = handle_.get();
    if (!h) return;
    const float v = reversed() ? 1 - value_.value() : value_.value();
    // The value moves the handle's start over the track left free by its length: value 0.5 with
    // size 0.2 gives start 0.4 and end 0.6, so at value 1 the handle ends exactly at the track's
    // end.
    const float start = v * (1 - size_);
    Vec2 mn{0, 0}, mx{1, 1};
    if (vertical()) {
        mn.y = start;
        mx.y = start + size_;
    } else {
        mn.x = start;
        mx.x = start + size_;
    }
    h->setAnchors(mn, mx);
}

void Scrollbar::onInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Scrollbar::onBeginDrag(PointerEventData& e) {
    grabOffset_ = {};
    RectTransform* h = handle_.get();
    if (!h) return;
    RectTransform& track = trackOf(h, gameObject());
    const Vec2 centre = track.screenToLocal(
        h->localToScreen().transformPoint({h->rect().center().x, h->rect().center().y, 0}).xy());
    // The press position is used because the pointer may have moved by the time the drag begins. A
    // press outside the handle leaves the offset at zero, so dragging centres the handle on the
    // pointer.
    if (h->containsScreenPoint(e.pressPosition)) grabOffset_ = track.screenToLocal(e.pressPosition) - centre;
}

void Scrollbar::onDrag(PointerEventData& e) {
    if (!isInteractive()) return;
    RectTransform* h = handle_.get();
    if (!h) return;
    RectTransform& track = trackOf(h, gameObject());
    const Rect r = track.rect();
    const Vec2 local = track.screenToLocal(e.position) - grabOffset_;
    const float len = vertical() ? r.height : r.width;
    const float free = len * (1 - size_);
    // A handle as long as its track has nowhere to go, and dividing by free would fail.
    if (free <= 0) return;
    // Half the handle's length leads from its centre to its start. With len 200 and size 0.2, free
    // is 160; a centre 100 along gives pos 80 and v = 0.5.
    const float pos = (vertical() ? local.y - r.y : local.x - r.x) - len * size_ / 2;
    float v = std::clamp(pos / free, 0.0f, 1.0f);
    if (reversed()) v = 1 - v;
    value_.setValue(v);
}

}  // namespace tb

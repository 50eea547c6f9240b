/*
 * Slides a thumb over a collision box while the pointer is held and reports its place as fractions
 * of the box's width. Frame updates and physics steps both note pointer presses and releases; the
 * next physics step takes them, starts or ends the drag, moves the thumb and sends "OnDrag".
 * "SetDragPoint" runs the same mapping backwards and sends nothing, so a listener can place the
 * thumb without starting a loop of messages.
 */
#include "colorpicker/Draggable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Input.h"

using tb::Vec3;

namespace {

// The longest distance along the pointer's ray at which a hit on the box still starts a drag.
constexpr float kPressReach = 100.0f;

}  // namespace

Draggable::Draggable() {
    ops_.addAny("SetDragPoint", [this](const std::any& arg) {
        if (const auto* p = std::any_cast<Vec3>(&arg))
            SetDragPoint(*p);
        else
            tb::Log::error("Draggable: SetDragPoint needs a 3D point");
    });
}

tb::Bounds Draggable::dragBounds() const {
    if (auto* box = gameObject().getComponent<tb::BoxCollider>()) return box->bounds();
    return {};
}

void Draggable::noteEdges() {
    const std::uint64_t frame = runtime().time().frameCount;
    if (frame == seenFrame_) return;  // this frame's edges are noted already
    seenFrame_ = frame;
    // In order, so a release followed by a new press still ends up as a press.
    for (const tb::InputEvent& e : tb::Input::of(runtime()).frameEvents()) {
        if (e.kind == tb::InputEvent::Kind::PointerDown) {
            pendingDown_ = true;
            // A press drops an earlier release that is still pending; otherwise the step would
            // start the drag and end it at once.
            pendingUp_ = false;
        } else if (e.kind == tb::InputEvent::Kind::PointerUp) {
            pendingUp_ = true;
        }
    }
}

void Draggable::update() {
    noteEdges();
}

void Draggable::fixedUpdate() {
    noteEdges();
    const bool down = pendingDown_, up = pendingUp_;
    // Cleared before the step runs, so several steps within one frame act on an edge once.
    pendingDown_ = pendingUp_ = false;
    physicsStep(down, up);
}

void Draggable::physicsStep(bool wentDown, bool wentUp) {
    tb::Runtime& rt = runtime();
    auto& in = tb::Input::of(rt);
    auto* box = gameObject().getComponent<tb::BoxCollider>();
    if (wentDown) {
        dragging = false;
        if (box) {
            const tb::Ray ray = tb::physics::screenPointToRay(rt, in.pointerPosition());
            if (const auto d = box->intersect(ray); d && *d <= kPressReach) dragging = true;
        }
    }
    if (wentUp) {
        dragging = false;
        return;
    }
    if (!dragging || !in.pointerHeld() || !box || !thumb) return;
    const tb::Bounds bounds = box->bounds();
    Vec3 world;
    if (tb::Camera* cam = tb::Camera::main(rt))
        world = cam->screenToWorld(in.pointerPosition(), rt.screen.width, rt.screen.height);
    else
        world = tb::physics::screenPointToRay(rt, in.pointerPosition()).origin;
    // The pointer may leave the box during a drag: the thumb then stays at the nearest point of
    // the box.
    SetThumbPosition(bounds.closestPoint(world));
    const float width = bounds.size().x;
    if (!(width > 0.0f)) return;  // a flat box has no fractions to report
    // Both axes are divided by the width, so y is a fraction of the width too. With the box
    // starting at x = 2, width 4 and the thumb at 3, rel.x is 0.25 and 0.75 is reported: 1 at the
    // low end, 0 at the high end. The thumb's real position is read back, so a fixed axis reports
    // where the thumb stands.
    const Vec3 rel = (thumb->worldPosition() - bounds.min) * (1.0f / width);
    sendMessage("OnDrag", std::any(Vec3::one() - rel), true);
}

// The inverse of the report in physicsStep: 0.75 in a box of width 4 starting at 2 gives (1 -
// 0.75) * 4 + 2 = 3.
void Draggable::SetDragPoint(Vec3 point) {
    const tb::Bounds bounds = dragBounds();
    const float width = bounds.size().x;
    SetThumbPosition((Vec3::one() - point) * width + bounds.min);
}

void Draggable::SetThumbPosition(Vec3 point) {
    if (!thumb) return;
    const Vec3 own = thumb->worldPosition();
    thumb->setWorldPosition({fixX ? own.x : point.x, fixY ? own.y : point.y, own.z});
}

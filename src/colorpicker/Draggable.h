#pragma once
// A thumb dragged over a collision box in the world. Reports the thumb's place as "OnDrag" to its
// own object and takes a place back through "SetDragPoint"; the quick picker's strip and square
// are built on it.
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Physics.h"

class Draggable : public tb::Behaviour {
  public:
    Draggable();

    bool fixX = false;
    bool fixY = false;
    tb::Ref<tb::GameObject> thumb;
    bool dragging = false;

    void fixedUpdate() override;
    void update() override;

    void SetDragPoint(tb::Vec3 point);
    void SetThumbPosition(tb::Vec3 point);

    // The box the thumb moves in (the collider's world bounds; empty without a collider).
    tb::Bounds dragBounds() const;

    std::string_view typeName() const override { return "Draggable"; }

  private:
    void physicsStep(bool wentDown, bool wentUp);
    void noteEdges();
    // Presses and releases are noted once per frame; a frame that ran no physics step hands its
    // edges on to the next step, so a quick tap between two steps is not lost.
    std::uint64_t seenFrame_ = 0;
    bool pendingDown_ = false;
    bool pendingUp_ = false;
};

#pragma once
// A scroll area: a content rect moved inside a viewport by dragging, with inertia after release
// and elastic or clamped edges, and optional scrollbars that follow it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Signal.h"

namespace tb {

class Scrollbar;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back (roughly)
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 20.0f;  // canvas units per wheel step

    RectTransform* content() const { return content_.get(); }
    void setContent(RectTransform* rt) { content_ = rt; }
    // The visible area; the scroll area's own rect when unset.
    RectTransform& viewport() const;
    void setViewport(RectTransform* rt) { viewport_ = rt; }
    void setHorizontalScrollbar(Scrollbar* s);
    void setVerticalScrollbar(Scrollbar* s);

    // Canvas units per second, content movement.
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    bool dragging() const { return dragging_; }

    // 0 = left / bottom edge of the content in view, 1 = right / top.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float v);
    void setVerticalNormalizedPosition(float v);
    // Stops inertia and elastic movement where they are.
    void stopMovement() { velocity_ = {}; }
    // Moves the content just far enough for the item's rect (anything inside the content) to
    // be within the viewport, as far as the content's edges allow, along the axes this area
    // scrolls. True when the content moved.
    bool scrollIntoView(const RectTransform& item);

    // Heard whenever the content moved (with the normalized position).
    Signal<Vec2> onValueChanged;

    void onInitializePotentialDrag(PointerEventData& e) override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;
    void onScroll(PointerEventData& e) override;

    void update() override;
    std::string_view typeName() const override { return "ScrollRect"; }

    // The content's rect in the viewport's space.
    Rect contentBounds() const;
    // How far the content must move to sit within the edges after moving by delta.
    Vec2 calculateOffset(Vec2 delta) const;

  protected:
    void onDisable() override;

  private:
    void setContentPosition(Vec2 p);
    Vec2 pointerInViewport(Vec2 screen) const;
    void updateScrollbars();
    static float rubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_, viewport_;
    Ref<Scrollbar> hBar_, vBar_;
    ScopedConnection hConn_, vConn_;
    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_, prevPosition_;
    bool havePrev_ = false;
    bool updatingBars_ = false;
};

}  // namespace tb

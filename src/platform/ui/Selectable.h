#pragma once
// Widgets the player presses: buttons, toggles, sliders and scrollbars.
#include <any>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ops.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RangeValue.h"
#include "platform/ui/Signal.h"

namespace tb {

// Tints its target graphic by state: normal, pressed, disabled.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    struct Colors {
        Color normal{1, 1, 1, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    // Interactable, shown and enabled.
    bool isInteractive() const { return interactable_ && isActiveAndEnabled(); }
    Graphic* targetGraphic() const { return target_.get(); }
    void setTargetGraphic(Graphic* g);
    Colors colors;
    bool isPressed() const { return pressed_; }

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;

  protected:
    void onActivated() override { refreshTint(); }
    void refreshTint();

  private:
    Ref<Graphic> target_;
    bool interactable_ = true;
    bool pressed_ = false;
};

// A click bound to a named operation of a behaviour, as the scene sets buttons up: the operation
// is looked up by id at each click (the name is resolved once, when bound).
struct OperationBinding {
    Ref<Behaviour> target;
    OpId op = 0;
    std::any arg;
    std::string describe() const;  // "GameManager.StartNewGame" for log lines and checks
};

class Button : public Selectable, public IPointerClickHandler {
  public:
    // Listeners run in the order added; a Connection removes one.
    Signal<> onClick;
    // Adds a listener that calls `op` on `target` with `arg`. An operation the target does not
    // have is logged now and at each click (and nothing is called).
    void bindOperation(Behaviour& target, std::string_view op, std::any arg = {});
    const std::vector<OperationBinding>& bindings() const { return bindings_; }

    // What a player's tap does (interactable buttons only).
    void press();
    void onPointerClick(PointerEventData& e) override;

  private:
    void callBinding(std::size_t index);
    std::vector<OperationBinding> bindings_;
};

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    bool isOn() const { return on_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    // Shown while on.
    void setGraphic(Graphic* g);
    Signal<bool> onValueChanged;
    void onPointerClick(PointerEventData& e) override;

  private:
    void refresh();
    bool on_ = true;
    Ref<Graphic> graphic_;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value in a range set by dragging a handle (or pressing anywhere along the slider).
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  public:
    Slider();
    RangeValue& range() { return value_; }
    float value() const { return value_.value(); }
    void setValue(float v) { value_.setValue(v); }
    float minValue() const { return value_.min(); }
    float maxValue() const { return value_.max(); }
    void setMinValue(float v) { value_.setMin(v); }
    void setMaxValue(float v) { value_.setMax(v); }
    bool wholeNumbers() const { return value_.wholeNumbers(); }
    void setWholeNumbers(bool on) { value_.setWholeNumbers(on); }
    float normalizedValue() const { return value_.normalized(); }
    void setNormalizedValue(float t) { value_.setNormalized(t); }
    Signal<float>& onValueChanged() { return value_.onValueChanged; }

    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection d);
    // The fill grows along the slider to the value; the handle sits at the value. Their parents
    // are the areas they move in.
    void setFillRect(RectTransform* rt);
    void setHandleRect(RectTransform* rt);

    void onPointerDown(PointerEventData& e) override;
    void onInitializePotentialDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;

  private:
    void refreshVisuals();
    void setFromPointer(Vec2 screen);
    bool vertical() const;
    bool reversed() const;
    RangeValue value_{0, 1, 0};
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_, handle_;
    Vec2 grabOffset_;
};

// A position 0..1 with a handle whose length is `size` of the track.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Scrollbar();
    RangeValue& range() { return value_; }
    float value() const { return value_.value(); }
    void setValue(float v) { value_.setValue(v); }
    void setValueWithoutNotify(float v) { value_.setValueWithoutNotify(v); }
    float size() const { return size_; }
    void setSize(float s);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);
    void setHandleRect(RectTransform* rt);
    Signal<float>& onValueChanged() { return value_.onValueChanged; }

    void onInitializePotentialDrag(PointerEventData& e) override;
    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;

  private:
    void refreshVisuals();
    bool vertical() const {
        return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    RangeValue value_{0, 1, 0};
    float size_ = 0.2f;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> handle_;
    Vec2 grabOffset_;
};

}  // namespace tb

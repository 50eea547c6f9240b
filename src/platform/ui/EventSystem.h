#pragma once
// Delivers the pointer to the interface. Each frame, at the input phase, it lays out every canvas,
// then replays the frame's pointer events in order: the topmost raycast-target graphic under the
// pointer (canvases by overlay first and higher sort order; in a canvas, later in the hierarchy is
// on top) is the hit, and each event goes to the nearest object at or above the hit that handles
// it. A press and release on the same handler is a click. Moving a held pointer past a few pixels
// begins a drag on the nearest drag handler; when that is not the pressed object the press is
// given up, so dragging a thumbnail inside a scroll area scrolls it rather than clicking it.
// The selected object (the last one pressed that is selectable) receives the frame's keys and text.
// One per runtime.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace tb {

class Canvas;
class Component;
class GameObject;
class Runtime;
struct InputEvent;

struct PointerEventData {
    Vec2 position;  // screen pixels, origin top-left, y down
    Vec2 delta;     // since the previous pointer event
    Vec2 pressPosition;
    Vec2 scrollDelta;
    Ref<GameObject> hit;       // what the pointer is over
    Ref<GameObject> pressed;   // the object that took the press (its click handler)
    Ref<GameObject> dragging;  // the drag handler, once dragging
    bool isDragging = false;
    bool useDragThreshold = true;  // a handler may clear it in initializePotentialDrag
    float clickTime = 0;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void onScroll(PointerEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void onSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void onDeselect() = 0;
};
// The selected object hears the frame's input events (keys, text) through this.
struct IUpdateSelectedHandler {
    virtual ~IUpdateSelectedHandler() = default;
    virtual void onUpdateSelected(const std::vector<InputEvent>& frameEvents) = 0;
    // Whether it keeps the keys to itself now (a text field while it has the caret).
    virtual bool takesKeys() const { return true; }
};

// What a press at a screen point lands on.
struct PointerTarget {
    // The topmost raycast-target graphic there, or, when no interface element is there, the
    // object of the nearest collision box in the world; null when there is nothing.
    GameObject* hit = nullptr;
    // The object that takes the press: the nearest at or above `hit` with a pointer handler
    // (press, click, drag or scroll); null when nothing handles it.
    GameObject* handler = nullptr;
    bool inWorld = false;  // hit is a collision box rather than an interface element
    // The handler would act on a press: it is not a widget switched off (setInteractable).
    bool interactable = false;
};

class EventSystem {
  public:
    explicit EventSystem(Runtime& rt);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The runtime's event system, made on first use (canvases make it when they come to life).
    static EventSystem& of(Runtime& rt);

    // Pixels a held pointer must move before a drag begins.
    float dragThreshold = 5.0f;

    // Raycast-target graphics under a screen point, topmost first (interactable or not).
    std::vector<GameObject*> raycastAll(Vec2 screenPoint) const;
    GameObject* raycast(Vec2 screenPoint) const;

    // Where a press at the point would land (the interface first, then the world's boxes).
    PointerTarget raycastTopmost(Vec2 screenPoint) const;
    // Whether a press at the point reaches `target`: it lands on the target or inside it, or the
    // object that would take it is the one that takes presses for the target. `found` gets what
    // is there either way (what covers the target when it is not reached).
    bool reaches(const GameObject& target, Vec2 screenPoint, PointerTarget* found = nullptr) const;

    // The nearest component at or above `from` that implements Handler, or null.
    template <typename Handler>
    static Handler* findHandler(GameObject* from, GameObject** owner = nullptr);
    // Whether the pointer over this point is over any interface element (a game can ignore
    // world taps under the interface).
    bool isPointerOverUi(Vec2 screenPoint) const { return raycast(screenPoint) != nullptr; }

    GameObject* selected() const { return selected_.get(); }
    void setSelected(GameObject* object);

    // Canvases in sort order, topmost last (their order of drawing).
    std::vector<Canvas*> canvasesInOrder() const;
    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);
    // Lays out every live canvas (also run before drawing).
    void layoutAll();

    // One frame's work; the input hook calls it (tests may too, after feeding input).
    void process();
    // The pointer state of the current press.
    const PointerEventData& pointer() const { return pointer_; }
    bool pointerHeld() const { return held_; }
    // Presses so far: tells one press from the next.
    std::uint64_t pressCount() const { return presses_; }
    // The current press will not click when released (a long press that did something else).
    void cancelClick() { clickCancelled_ = true; }
    // This frame's keys went to a selected object that keeps them (a text field being typed in).
    bool keysWentToSelected() const { return keysToSelected_; }

  private:
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    void scroll(Vec2 p, Vec2 steps);
    void syncDraw();
    GameObject* pointerHit(Vec2 p) const;
    static Component* findHandlerImpl(GameObject* from, bool (*test)(Component*), GameObject** owner);

    Runtime& rt_;
    int inputHook_ = 0;
    int drawHook_ = 0;
    std::vector<Canvas*> canvases_;
    Ref<GameObject> selected_;
    PointerEventData pointer_;
    bool held_ = false;
    bool clickCancelled_ = false;
    std::uint64_t presses_ = 0;
    bool keysToSelected_ = false;
    Ref<GameObject> pressDown_;
    Ref<GameObject> potentialDrag_;
    Vec2 lastPosition_;
};

template <typename Handler>
Handler* EventSystem::findHandler(GameObject* from, GameObject** owner) {
    Component* c = findHandlerImpl(
        from, [](Component* x) { return dynamic_cast<Handler*>(x) != nullptr; }, owner);
    return c ? dynamic_cast<Handler*>(c) : nullptr;
}

}  // namespace tb

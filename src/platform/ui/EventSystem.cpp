/*
 * Turns a frame's input events into handler calls on objects, with the registered canvases as the
 * surface for hit tests. process() lays the canvases out, replays the pointer events in order,
 * then hands the whole list to the selected object. A hit test tries the interface before the
 * world's boxes, and the search for a handler climbs from the hit through its parents. A press
 * fills the shared state (pointer_, pressDown_, potentialDrag_, held_) that later moves and the
 * release work from, so a move or release with no press held reaches no handler.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/Physics.h"
#include "platform/ui/Selectable.h"

namespace tb {

namespace {
// The handler of type H on exactly this object (no bubbling), live ones only.
template <typename H>
H* handlerOn(GameObject* o) {
    if (!o) return nullptr;
    for (const auto& c : o->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}
}  // namespace

EventSystem::EventSystem(Runtime& rt) : rt_(rt) {
    Input::of(rt_);  // its hook must run first: it turns what was fed into this frame's input
    inputHook_ = rt_.addFrameHook(FramePhase::Input, [this] { process(); });
    drawHook_ = rt_.addFrameHook(FramePhase::Draw, [this] {
        layoutAll();
        syncDraw();
    });
}

EventSystem::~EventSystem() {
    rt_.removeFrameHook(inputHook_);
    rt_.removeFrameHook(drawHook_);
}

EventSystem& EventSystem::of(Runtime& rt) {
    if (auto* s = rt.services().get<EventSystem>()) return *s;
    auto es = std::make_shared<EventSystem>(rt);
    // The services entry is a raw pointer; handing the shared_ptr to the runtime is what lets the
    // object outlive this function.
    rt.services().set<EventSystem>(es.get());
    rt.adopt(es);
    return *es;
}

void EventSystem::addCanvas(Canvas* canvas) {
    // A canvas already listed keeps its place, and that place breaks ties in canvasesInOrder().
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void EventSystem::removeCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

std::vector<Canvas*> EventSystem::canvasesInOrder() const {
    // Sorts a copy, bottom to top; the stable sort leaves equals in the order they were added. A
    // camera canvas of order 9 with overlays of order 5 and 0 gives camera 9, overlay 0, overlay
    // 5.
    std::vector<Canvas*> out = canvases_;
    // Camera-mode canvases draw inside the world, so every overlay is above them.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        const bool ao = a->renderMode() == RenderMode::ScreenSpaceOverlay;
        const bool bo = b->renderMode() == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return !ao;
        return a->sortingOrder() < b->sortingOrder();
    });
    return out;
}

void EventSystem::layoutAll() {
    // Walks a copy, so a canvas added or removed during a layout does not upset the loop; one
    // added then waits for the next call.
    const auto list = canvases_;
    for (Canvas* c : list) c->layout();
}

void EventSystem::syncDraw() {
    for (Canvas* c : canvases_) c->syncDrawRegistration();
}

std::vector<GameObject*> EventSystem::raycastAll(Vec2 p) const {
    std::vector<GameObject*> out;
    const auto order = canvasesInOrder();
    // Canvases are taken from the top down, but each reports its objects in drawing order, bottom
    // first, so its hits are reversed as they are appended.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        std::vector<GameObject*> hits;
        (*it)->forEachShown([&](const Canvas::Visit& v) {
            if (v.clip && !v.clip->contains(p)) return;
            bool any = false;
            for (const Graphic* g : v.rt.graphics())
                if (g->raycastTarget()) any = true;
            if (!any) return;
            // The point is brought into the rect's own space rather than the rect onto the screen,
            // so rotated and scaled rects are tested exactly.
            const Vec2 local = v.toScreen.inverseAffine().transformPoint({p.x, p.y, 0}).xy();
            if (v.rt.rect().contains(local)) hits.push_back(&v.rt.gameObject());
        });
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

GameObject* EventSystem::raycast(Vec2 p) const {
    auto all = raycastAll(p);
    return all.empty() ? nullptr : all.front();
}

GameObject* EventSystem::pointerHit(Vec2 p) const {
    if (GameObject* ui = raycast(p)) return ui;
    if (auto hit = physics::raycastFromScreen(rt_, p)) return hit->gameObject;
    return nullptr;
}

namespace {
bool handlesPointer(Component* c) {
    return dynamic_cast<IPointerDownHandler*>(c) || dynamic_cast<IPointerClickHandler*>(c) ||
           dynamic_cast<IDragHandler*>(c) || dynamic_cast<IBeginDragHandler*>(c) ||
           dynamic_cast<IScrollHandler*>(c) || dynamic_cast<IPointerUpHandler*>(c);
}
}  // namespace

PointerTarget EventSystem::raycastTopmost(Vec2 p) const {
    PointerTarget t;
    t.hit = raycast(p);
    if (!t.hit) {
        if (auto w = physics::raycastFromScreen(rt_, p)) {
            t.hit = w->gameObject;
            t.inWorld = true;
        }
    }
    if (t.hit) findHandlerImpl(t.hit, handlesPointer, &t.handler);
    if (t.handler) {
        // A handler with no Selectable beside it counts as interactable; one live Selectable that
        // is switched off is enough to refuse the press.
        t.interactable = true;
        for (const auto& c : t.handler->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get());
                s && s->isActiveAndEnabled() && !s->interactable())
                t.interactable = false;
    }
    return t;
}

bool EventSystem::reaches(const GameObject& target, Vec2 p, PointerTarget* found) const {
    const PointerTarget t = raycastTopmost(p);
    if (found) *found = t;
    if (!t.hit) return false;
    if (t.hit == &target || t.hit->isDescendantOf(&target)) return true;
    // Covers a target that leaves its presses to a parent: for a label in a button, a press on the
    // button's icon counts too, as both lead to the button. The null test keeps two missing
    // handlers from matching.
    GameObject* own = nullptr;
    findHandlerImpl(const_cast<GameObject*>(&target), handlesPointer, &own);
    return own && own == t.handler;
}

Component* EventSystem::findHandlerImpl(GameObject* from, bool (*test)(Component*), GameObject** owner) {
    for (GameObject* o = from; o; o = o->parent()) {
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && test(c.get())) {
                if (owner) *owner = o;
                return c.get();
            }
    }
    if (owner) *owner = nullptr;
    return nullptr;
}

void EventSystem::setSelected(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object) return;
    // Stored before the callbacks, so a handler that asks selected() already sees the new object.
    selected_ = object;
    if (auto* h = handlerOn<IDeselectHandler>(old)) h->onDeselect();
    if (auto* h = handlerOn<ISelectHandler>(object)) h->onSelect();
}

void EventSystem::process() {
    layoutAll();
    InputState& input = Input::of(rt_);
    for (const InputEvent& e : input.frameEvents()) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                pointerDown(e.position);
                break;
            case InputEvent::Kind::PointerMove:
                pointerMove(e.position);
                break;
            case InputEvent::Kind::PointerUp:
                pointerUp(e.position);
                break;
            case InputEvent::Kind::Scroll:
                scroll(e.position, e.scroll);
                break;
            default:
                break;
        }
    }
    // Done after the pointer events, so a press in this frame decides who gets this frame's keys.
    // takesKeys() is asked before the update, so a handler that lets go of the keys while using
    // them still counts as having had them.
    keysToSelected_ = false;
    if (!input.frameEvents().empty())
        if (auto* h = handlerOn<IUpdateSelectedHandler>(selected_.get())) {
            keysToSelected_ = h->takesKeys();
            h->onUpdateSelected(input.frameEvents());
        }
}

void EventSystem::pointerDown(Vec2 p) {
    if (held_) pointerUp(lastPosition_);  // a lost release: finish the old press first
    pointer_ = {};
    pointer_.position = pointer_.pressPosition = p;
    pointer_.clickTime = static_cast<float>(rt_.time().unscaledTime);
    lastPosition_ = p;
    held_ = true;
    clickCancelled_ = false;
    ++presses_;
    GameObject* hit = pointerHit(p);
    pointer_.hit = hit;

    GameObject* selectable = nullptr;
    findHandler<ISelectHandler>(hit, &selectable);
    // A press where nothing selectable is found passes null, which clears the selection.
    setSelected(selectable);

    GameObject* downOwner = nullptr;
    if (auto* h = findHandler<IPointerDownHandler>(hit, &downOwner)) h->onPointerDown(pointer_);
    GameObject* clickOwner = nullptr;
    findHandler<IPointerClickHandler>(hit, &clickOwner);
    // The click owner and the down owner can be different objects, so pressDown_ remembers
    // separately who is owed the onPointerUp.
    pointer_.pressed = clickOwner ? clickOwner : downOwner;
    pressDown_ = downOwner;

    GameObject* dragOwner = nullptr;
    findHandler<IDragHandler>(hit, &dragOwner);
    potentialDrag_ = dragOwner;
    // Runs before a move can be judged, since the handler may clear useDragThreshold in pointer_.
    if (auto* h = handlerOn<IInitializePotentialDragHandler>(dragOwner))
        h->onInitializePotentialDrag(pointer_);
}

void EventSystem::pointerMove(Vec2 p) {
    pointer_.delta = p - lastPosition_;
    pointer_.position = p;
    lastPosition_ = p;
    if (!held_) return;
    if (!pointer_.isDragging && potentialDrag_) {
        // Measured from the press point, not the last move, so slow drags add up: with a threshold
        // of 5, a press at (100, 100) starts dragging at (103, 104).
        const float moved = (p - pointer_.pressPosition).length();
        if (!pointer_.useDragThreshold || moved >= dragThreshold) {
            pointer_.isDragging = true;
            pointer_.dragging = potentialDrag_.get();
            // Someone else takes the gesture: the press is over and will not click.
            if (pointer_.pressed.get() != pointer_.dragging.get()) {
                if (auto* h = handlerOn<IPointerUpHandler>(pressDown_.get())) h->onPointerUp(pointer_);
                // Cleared so that the release does not send a second onPointerUp.
                pressDown_ = nullptr;
                clickCancelled_ = true;
            }
            if (auto* h = handlerOn<IBeginDragHandler>(pointer_.dragging.get())) h->onBeginDrag(pointer_);
        }
    }
    // The move that begins a drag also delivers its first onDrag.
    if (pointer_.isDragging)
        if (auto* h = handlerOn<IDragHandler>(pointer_.dragging.get())) h->onDrag(pointer_);
}

void EventSystem::pointerUp(Vec2 p) {
    if (!held_) return;
    // A release somewhere new is played as a move first, while held_ is still true, so it can
    // begin or extend a drag.
    if (!(p == lastPosition_)) pointerMove(p);
    pointer_.position = p;
    held_ = false;
    GameObject* hit = pointerHit(p);
    pointer_.hit = hit;
    if (auto* h = handlerOn<IPointerUpHandler>(pressDown_.get())) h->onPointerUp(pointer_);
    // Tested after onPointerUp, which may therefore still call cancelClick(). The click needs the
    // release to lead to the same owner as the press, though not to the same child.
    if (!clickCancelled_ && pointer_.pressed) {
        GameObject* clickOwner = nullptr;
        auto* h = findHandler<IPointerClickHandler>(hit, &clickOwner);
        if (h && clickOwner == pointer_.pressed.get()) h->onPointerClick(pointer_);
    }
    if (pointer_.isDragging)
        if (auto* h = handlerOn<IEndDragHandler>(pointer_.dragging.get())) h->onEndDrag(pointer_);
    pointer_.isDragging = false;
    pointer_.dragging = nullptr;
    pressDown_ = nullptr;
    potentialDrag_ = nullptr;
}

void EventSystem::scroll(Vec2 p, Vec2 steps) {
    // Uses its own event data, leaving the state of a press in progress alone.
    PointerEventData e;
    e.position = p;
    e.scrollDelta = steps;
    e.hit = pointerHit(p);
    if (auto* h = findHandler<IScrollHandler>(e.hit.get())) h->onScroll(e);
}

}  // namespace tb

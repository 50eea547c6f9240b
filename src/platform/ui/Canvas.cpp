/*
 * Places a tree of UI rects on the screen, lays it out and draws it. While active, a canvas is
 * registered with the event system and with the renderer's DrawHost, which calls draw() in the
 * slot given by render mode, order and layer. layout() positions the root and walks the children
 * only when something they depend on has changed. Drawing goes through forEachShown(), which hands
 * out each shown rect with its screen matrix and clip. A CanvasScaler on the same object replaces
 * the canvas's own scale factor while it is active.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawApi.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace tb {

Canvas& Canvas::create(Runtime& rt, std::string name, GameObject* parent) {
    GameObject& go = rt.createObject(std::move(name), parent);
    // The call is made for its effect: the rect should be there before the Canvas is added and may
    // activate.
    RectTransform::of(go);
    return go.addComponent<Canvas>();
}

RectTransform& Canvas::rectTransform() const {
    return rt_ ? *rt_ : RectTransform::of(gameObject());
}

void Canvas::setRenderMode(RenderMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    // Mode affects both the root's placement and the draw slot. An inactive canvas is laid out
    // later, by onActivated().
    laidOut_ = false;
    updateDrawSlot();
    if (isActiveAndEnabled()) layout();
}

void Canvas::setSortingOrder(int order) {
    if (sortingOrder_ == order) return;
    sortingOrder_ = order;
    updateDrawSlot();
}

void Canvas::setSortingLayerName(std::string layer) {
    if (sortingLayer_ == layer) return;
    sortingLayer_ = std::move(layer);
    updateDrawSlot();
}

// An enabled scaler wins; the canvas's own value is kept and applies again once the scaler is off.
float Canvas::scaleFactor() const {
    if (scaler_ && scaler_->enabled()) return scaler_->scaleFactor();
    return scaleFactor_;
}

void Canvas::setScaleFactor(float s) {
    // Rejects zero, negative numbers and NaN, because size() and screenToCanvas() divide by the
    // factor.
    if (!(s > 0)) return;
    scaleFactor_ = s;
    laidOut_ = false;
    if (isActiveAndEnabled()) layout();
}

int Canvas::screenWidth() const {
    // At least 1, so that a window with no area does not give a canvas size of zero.
    return std::max(1, gameObject().runtime().screen.width);
}
int Canvas::screenHeight() const {
    return std::max(1, gameObject().runtime().screen.height);
}

// In canvas units: a 1920 by 1080 screen at factor 1.5 gives 1280 by 720.
Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {screenWidth() / s, screenHeight() / s};
}

// Canvas points start at the screen's centre with y up, screen points at the top left with y down,
// hence the negative y scale. On 1920 by 1080 at factor 1.5, (100, 50) becomes (1110, 465).
Mat4 Canvas::canvasToScreenMatrix() const {
    const float s = scaleFactor();
    Mat4 m;
    m.at(0, 0) = s;
    m.at(1, 1) = -s;
    m.at(0, 3) = screenWidth() / 2.0f;
    m.at(1, 3) = screenHeight() / 2.0f;
    return m;
}

Vec2 Canvas::canvasToScreen(Vec2 p) const {
    return canvasToScreenMatrix().transformPoint({p.x, p.y, 0}).xy();
}

// The inverse of canvasToScreen(), written out: (1110, 465) goes back to (100, 50) in the same
// example.
Vec2 Canvas::screenToCanvas(Vec2 p) const {
    const float s = scaleFactor();
    return {(p.x - screenWidth() / 2.0f) / s, (screenHeight() / 2.0f - p.y) / s};
}

void Canvas::layout() {
    RectTransform& rt = rectTransform();
    GameObject& go = gameObject();
    // A root canvas stands where it is seen: over the screen in pixels (overlay), or over the
    // main camera's view in world units (camera mode), so world corners of widgets mean something.
    if (!go.parent()) {
        const float s = scaleFactor();
        // Only x and y are set; the object keeps its own z. Without a main camera, camera mode
        // uses this overlay placement too.
        Vec3 pos{screenWidth() / 2.0f, screenHeight() / 2.0f, go.localPosition().z};
        Vec3 scale{s, s, 1};
        if (mode_ == RenderMode::ScreenSpaceCamera) {
            if (Camera* cam = Camera::main(go.runtime())) {
                const Vec3 c = cam->gameObject().worldPosition();
                // Turns pixels into world units: at 100 pixels per unit and factor 1.5, one canvas
                // unit is 0.015 world units.
                const float unitsPerPixel = 1.0f / cam->pixelsPerUnit(screenHeight());
                pos = {c.x, c.y, go.localPosition().z};
                scale = {s * unitsPerPixel, s * unitsPerPixel, 1};
            }
        }
        if (!(go.localPosition() == pos)) go.setLocalPosition(pos);
        if (!(go.localScale() == scale)) go.setLocalScale(scale);
    }
    // Everything a rect depends on (its values, positions, parents, activity, components) bumps
    // the runtime's layout count when it changes; the canvas size is compared because the screen
    // and the scaler's reference can change without telling anyone.
    const Vec2 canvasSize = size();
    Runtime& runtime = go.runtime();
    if (laidOut_ && laidOutAt_ == runtime.layoutCounter() && laidOutSize_ == canvasSize) return;
    for (GameObject* child : go.children())
        if (auto* c = child->getComponent<RectTransform>()) c->applyLayoutRecursive();
    // A walk leaves every rect where it belongs, so the moves it made itself need no second one.
    laidOut_ = true;
    laidOutAt_ = runtime.layoutCounter();
    laidOutSize_ = canvasSize;
    (void)rt;
}

namespace {

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Visits a parent before its children, and siblings in list order, so later ones draw on top. The
// clip may point at own in this stack frame, so a visitor that needs it after its call must copy
// the value.
void walk(const RectTransform& rt, const Mat4& toScreen, const Rect* clip,
          const std::function<void(const Canvas::Visit&)>& fn) {
    Rect own;
    if (rt.mask()) {
        const Rect r = rt.rect();
        // The mask's screen box; masks are meant for unrotated viewports.
        Vec2 a = toScreen.transformPoint({r.xMin(), r.yMin(), 0}).xy();
        Vec2 b = toScreen.transformPoint({r.xMax(), r.yMax(), 0}).xy();
        // The matrix flips y, so yMin lands at the larger screen y; taking the minimum and the
        // absolute difference puts the box right again.
        own = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        if (clip) own = intersect(own, *clip);
        // Set before fn runs, so a mask clips its own graphics as well as its children's.
        clip = &own;
    }
    fn({rt, toScreen, clip});
    for (GameObject* child : rt.gameObject().children()) {
        // An inactive child hides its whole subtree, and so does one without a RectTransform.
        if (!child->activeSelf()) continue;
        auto* c = child->getComponent<RectTransform>();
        if (!c) continue;
        walk(*c, toScreen * child->localMatrix(), clip, fn);
    }
}

ScreenRect toScreenRect(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

}  // namespace

void Canvas::forEachShown(const std::function<void(const Visit&)>& fn) const {
    if (!isActiveAndEnabled()) return;
    // Starts from the canvas-to-screen matrix and not from the object's own transform, so visits
    // are in screen pixels in camera mode too.
    walk(rectTransform(), canvasToScreenMatrix(), nullptr, fn);
}

void Canvas::draw(DrawContext& ctx) const {
    const Rect* current = nullptr;
    Rect currentValue;
    bool pushed = false;
    forEachShown([&](const Visit& v) {
        if (v.rt.graphics().empty()) return;
        // Change the clip only between graphics that differ in it.
        const bool same = (!v.clip && !current) || (v.clip && current && *v.clip == currentValue);
        if (!same) {
            // One clip is pushed at a time, since walk() has already cut it down by the masks
            // above. The old one is popped before the next goes on.
            if (pushed) ctx.popClip();
            pushed = false;
            if (v.clip) {
                ctx.pushClip(toScreenRect(*v.clip));
                pushed = true;
                // Copied because the clip behind v.clip lives in walk()'s stack frame, while the
                // comparison spans several visits.
                currentValue = *v.clip;
            }
            current = v.clip ? &currentValue : nullptr;
        }
        if (v.clip && (v.clip->width <= 0 || v.clip->height <= 0)) return;
        for (const Graphic* g : v.rt.graphics()) g->drawGraphic(ctx, v.toScreen);
    });
    if (pushed) ctx.popClip();
}

// ---- registration with the renderer

namespace {
DrawSlot slotFor(RenderMode mode, int order, const std::string& layer) {
    DrawSlot slot;
    slot.kind =
        mode == RenderMode::ScreenSpaceOverlay ? DrawSlot::Kind::ScreenOverlay : DrawSlot::Kind::World;
    slot.order = order;
    slot.sortingLayer = layer;
    return slot;
}
}  // namespace

void Canvas::registerDraw() {
    DrawHost* host = gameObject().runtime().services().get<DrawHost>();
    // With no host yet, host_ stays null and syncDrawRegistration() can register once one appears.
    if (!host) return;
    host_ = host;
    drawId_ = host->addDrawCallback(slotFor(mode_, sortingOrder_, sortingLayer_),
                                    [this](DrawContext& ctx) { draw(ctx); });
}

void Canvas::unregisterDraw() {
    DrawHost* host = gameObject().runtime().services().get<DrawHost>();
    // Only the host we registered with knows our id; a replaced one has dropped it already.
    if (host && host == host_ && drawId_) host->removeDrawCallback(drawId_);
    host_ = nullptr;
    drawId_ = 0;
}

void Canvas::syncDrawRegistration() {
    DrawHost* host = gameObject().runtime().services().get<DrawHost>();
    // Does nothing while the host is the same. After a change, unregisterDraw() forgets the old id
    // and registerDraw() asks the new host for one.
    if (host == host_) return;
    unregisterDraw();
    registerDraw();
}

void Canvas::updateDrawSlot() {
    DrawHost* host = gameObject().runtime().services().get<DrawHost>();
    if (host && host == host_ && drawId_)
        host->setDrawSlot(drawId_, slotFor(mode_, sortingOrder_, sortingLayer_));
    gameObject().markChanged();
}

void Canvas::onActivated() {
    rt_ = &RectTransform::of(gameObject());
    // Rect, scaler and scale factor must be settled before layout() at the end, which uses them
    // all.
    rt_->ownCanvas_ = this;
    if (!scaler_) scaler_ = gameObject().getComponent<CanvasScaler>();
    // A scaler that is not active is dropped here; it sets itself again in its own onActivated().
    if (scaler_ && !scaler_->isActiveAndEnabled()) scaler_ = nullptr;
    EventSystem::of(gameObject().runtime()).addCanvas(this);
    registerDraw();
    laidOut_ = false;
    layout();
}

void Canvas::onDeactivated() {
    unregisterDraw();
    EventSystem::of(gameObject().runtime()).removeCanvas(this);
    if (rt_ && rt_->ownCanvas_ == this) rt_->ownCanvas_ = nullptr;
    // The rect below goes back to following its anchors, which moves its children.
    gameObject().markChanged();
    gameObject().runtime().markLayoutChanged();
}

void Canvas::onRemoved() {
    // May follow an earlier deactivation; unregisterDraw() has then cleared host_ and drawId_, so
    // no callback is removed twice.
    onDeactivated();
}

// ---- scaler

float CanvasScaler::scaleFactor() const {
    const ScreenInfo& s = gameObject().runtime().screen;
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || s.width <= 0 || s.height <= 0)
        return 1.0f;
    // The smaller ratio lets the whole reference area fit: 1280 by 720 on a 1920 by 1200 screen
    // gives 1.5 and 1.67, so 1.5 is used.
    return std::min(s.width / referenceResolution.x, s.height / referenceResolution.y);
}

Vec2 CanvasScaler::referenceToScreen(Vec2 p) const {
    const ScreenInfo& s = gameObject().runtime().screen;
    const float k = scaleFactor();
    // The reference area is centred and the spare room split between both sides. In the example
    // above oy is 60, and (640, 360) maps to (960, 600).
    const float ox = (s.width - referenceResolution.x * k) / 2;
    const float oy = (s.height - referenceResolution.y * k) / 2;
    return {ox + p.x * k, oy + p.y * k};
}

Vec2 CanvasScaler::screenToReference(Vec2 p) const {
    const ScreenInfo& s = gameObject().runtime().screen;
    const float k = scaleFactor();
    const float ox = (s.width - referenceResolution.x * k) / 2;
    const float oy = (s.height - referenceResolution.y * k) / 2;
    return {(p.x - ox) / k, (p.y - oy) / k};
}

void CanvasScaler::onActivated() {
    Behaviour::onActivated();
    // Canvas and scaler can activate in either order: the scaler enters itself here, and a canvas
    // that is not active yet does its layout when it activates.
    if (auto* c = gameObject().getComponent<Canvas>()) {
        c->scaler_ = this;
        c->laidOut_ = false;
        if (c->isActiveAndEnabled()) c->layout();
    }
}

void CanvasScaler::onDeactivated() {
    if (auto* c = gameObject().getComponent<Canvas>(); c && c->scaler_ == this) {
        // The canvas falls back to its own factor, and clearing laidOut_ makes its next layout()
        // walk the children again.
        c->scaler_ = nullptr;
        c->laidOut_ = false;
    }
    Behaviour::onDeactivated();
}

}  // namespace tb

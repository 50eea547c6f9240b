/*
 * Answers where an object lies on screen, converts between screen pixels and the reference frame,
 * and finds objects by name path. Both conversions and referenceScale take their numbers afresh
 * from Runtime::screen through frameOf, so a resize needs no notification. Box queries go first to
 * screen pixels in screenRectOf and then, for the reference versions, through toReference. No
 * state is kept between calls; scrollIntoView is the one function here that changes the scene.
 */
#include "platform/ui/UiQuery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Physics.h"
#include "platform/ui/ScrollRect.h"

namespace tb::ui {

namespace {
struct Frame {
    float scale, ox, oy;
};

Frame frameOf(const Runtime& rt) {
    // Clamped to 1 so the scale is never zero, since screenToReference divides by it.
    const float w = static_cast<float>(std::max(1, rt.screen.width));
    const float h = static_cast<float>(std::max(1, rt.screen.height));
    // The smaller ratio lets the whole frame fit, and the spare space is split evenly. A 1920 x
    // 1200 screen gives min(1.5, 1.67) = 1.5 and offsets 0 and (1200 - 1080) / 2 = 60.
    const float k = std::min(w / kReferenceResolution.x, h / kReferenceResolution.y);
    return {k, (w - kReferenceResolution.x * k) / 2, (h - kReferenceResolution.y * k) / 2};
}

// Accepts the corners in any order: a y-up world box comes out of the projection with its low
// corner at the larger screen y, and min with fabs puts that right.
Rect boxOf(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

Rect toReference(const Runtime& rt, const Rect& screen) {
    const Vec2 a = screenToReference(rt, {screen.x, screen.y});
    const Vec2 b = screenToReference(rt, {screen.xMax(), screen.yMax()});
    return boxOf(a, b);
}

GameObject* findBelow(GameObject& from, std::string_view name) {
    if (GameObject* o = from.findDescendant(name, false)) return o;
    return from.findDescendant(name, true);
}

GameObject* findAnywhere(Runtime& rt, std::string_view name) {
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    rt.forEachObject([&](GameObject& o) {
        // Stops taking matches at the first active one; until then the first inactive one is
        // remembered as the fallback.
        if (active || o.name() != name) return;
        if (o.activeInHierarchy())
            active = &o;
        else if (!inactive)
            inactive = &o;
    });
    return active ? active : inactive;
}
}  // namespace

float referenceScale(const Runtime& rt) {
    return frameOf(rt).scale;
}

Vec2 referenceToScreen(const Runtime& rt, Vec2 p) {
    const Frame f = frameOf(rt);
    return {f.ox + p.x * f.scale, f.oy + p.y * f.scale};
}

Vec2 screenToReference(const Runtime& rt, Vec2 p) {
    const Frame f = frameOf(rt);
    return {(p.x - f.ox) / f.scale, (p.y - f.oy) / f.scale};
}

std::optional<Rect> screenRectOf(GameObject& object) {
    if (auto* rt = object.getComponent<RectTransform>()) return rt->screenRect();
    Runtime& runtime = object.runtime();
    const int w = std::max(1, runtime.screen.width), h = std::max(1, runtime.screen.height);
    auto project = [&](Vec3 lo, Vec3 hi) -> Rect {
        if (Camera* cam = Camera::main(runtime))
            return boxOf(cam->worldToScreen(lo, w, h), cam->worldToScreen(hi, w, h));
        // No camera: world units are pixels around the screen centre, y up.
        return boxOf({lo.x + w / 2.0f, h / 2.0f - lo.y}, {hi.x + w / 2.0f, h / 2.0f - hi.y});
    };
    // A renderer without a sprite falls through to the collider instead of yielding an empty box.
    if (auto* sr = object.getComponent<SpriteRenderer>(); sr && sr->sprite()) {
        const auto [lo, hi] = sr->bounds();
        return project(lo, hi);
    }
    if (auto* box = object.getComponent<BoxCollider>()) {
        const Bounds b = box->bounds();
        return project(b.min, b.max);
    }
    return std::nullopt;
}

std::optional<Rect> referenceRectOf(GameObject& object) {
    const auto r = screenRectOf(object);
    if (!r) return std::nullopt;
    return toReference(object.runtime(), *r);
}

Rect referenceRectOf(const RectTransform& rt) {
    return toReference(rt.gameObject().runtime(), rt.screenRect());
}

std::optional<Vec3> screenToCanvasWorld(const GameObject& object, Vec2 screenPoint) {
    const auto* rt = object.getComponent<RectTransform>();
    // An object without its own RectTransform borrows its direct parent's; ancestors further up
    // are not tried.
    if (!rt && object.parent()) rt = object.parent()->getComponent<RectTransform>();
    Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!canvas) return std::nullopt;
    const Vec2 c = canvas->screenToCanvas(screenPoint);
    Vec3 w = canvas->gameObject().worldMatrix().transformPoint({c.x, c.y, 0});
    w.z = object.worldPosition().z;
    return w;
}

GameObject* findPath(Runtime& rt, std::string_view path) {
    GameObject* at = nullptr;
    bool first = true;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // An empty name fails the whole path, so "a//b", "/a" and "a/" all return null.
        if (name.empty()) return nullptr;
        at = first ? findAnywhere(rt, name) : findBelow(*at, name);
        if (!at) return nullptr;
        first = false;
        if (slash == std::string_view::npos) return at;
        path.remove_prefix(slash + 1);
    }
}

bool scrollIntoView(GameObject& object) {
    auto* item = object.getComponent<RectTransform>();
    if (!item) return false;
    bool moved = false;
    for (GameObject* o = object.parent(); o; o = o->parent()) {
        auto* area = o->getComponent<ScrollRect>();
        if (!area || !area->content()) continue;
        GameObject& content = area->content()->gameObject();
        if (&content != &object && !object.isDescendantOf(&content)) continue;
        // The call stands before the || so outer areas still scroll after an inner one has moved.
        moved = area->scrollIntoView(*item) || moved;
    }
    return moved;
}

}  // namespace tb::ui

/*
 * Turns collider boxes into world-aligned bounds and tests rays against them. A screen point
 * becomes a ray through the main camera, raycastAll asks the enabled colliders of active objects
 * for their entry distance and sorts the hits, and raycast keeps the first. Bounds are worked out
 * again from the object's world matrix on each call.
 */
#include "platform/ui/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace tb {

bool Bounds::contains(Vec3 p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

Vec3 Bounds::closestPoint(Vec3 p) const {
    return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
}

// A turned box gets a larger one around it: 1 by 1 turned 45 degrees about z gives about 1.41 by
// 1.41, and intersect tests that larger box.
Bounds BoxCollider::bounds() const {
    const Mat4 m = gameObject().worldMatrix();
    const Vec3 h = size * 0.5f;
    Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::max()};
    // Starting inside out lets the first corner replace both ends.
    Vec3 hi = lo * -1.0f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner's side on each axis: i = 5 (binary 101) takes +x, -y,
        // +z.
        const Vec3 local{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                         center.z + ((i & 4) ? h.z : -h.z)};
        const Vec3 w = m.transformPoint(local);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {lo, hi};
}

bool BoxCollider::fitToSprite() {
    auto* sr = gameObject().getComponent<SpriteRenderer>();
    if (!sr || !sr->sprite()) return false;
    const Vec2 a = sr->sprite()->localMin(), b = sr->sprite()->localMax();
    size = {b.x - a.x, b.y - a.y, size.z};
    center = {(a.x + b.x) / 2, (a.y + b.y) / 2, center.z};
    return true;
}

std::optional<float> BoxCollider::intersect(const Ray& ray) const {
    // Slabs: the ray is inside the box between the largest entry and the smallest exit.
    const Bounds b = bounds();
    // Starting tmin at 0 drops boxes behind the origin and gives 0 from inside. From z = -10 along
    // +z, a box spanning z -1 to 1 gives 9 and 11, so 9 is returned.
    float tmin = 0, tmax = std::numeric_limits<float>::max();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {b.min.x, b.min.y, b.min.z};
    const float hi[3] = {b.max.x, b.max.y, b.max.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab never crosses its planes, so only the origin's place counts,
        // and a division by almost zero is avoided.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

namespace physics {

Ray screenPointToRay(Runtime& rt, Vec2 p) {
    const int w = std::max(1, rt.screen.width), h = std::max(1, rt.screen.height);
    if (Camera* cam = Camera::main(rt)) {
        const Vec3 world = cam->screenToWorld(p, w, h);
        // Depth is taken from the camera, so hit distances count from there.
        const float z = cam->gameObject().worldPosition().z;
        return {{world.x, world.y, z}, {0, 0, z > 0 ? -1.0f : 1.0f}};
    }
    // On an 800 by 600 screen the point (500, 100) becomes (100, 200, 0).
    return {{p.x - w / 2.0f, h / 2.0f - p.y, 0}, {0, 0, 1}};
}

std::vector<RaycastHit> raycastAll(Runtime& rt, const Ray& ray, float maxDistance) {
    std::vector<RaycastHit> hits;
    rt.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (BoxCollider* c : o.getComponents<BoxCollider>()) {
            if (!c->enabled()) continue;
            const auto t = c->intersect(ray);
            if (!t || *t > maxDistance) continue;
            hits.push_back({c, &o, *t, ray.at(*t), c->bounds()});
        }
    });
    // Stable, so boxes at equal distance stay in the order forEachObject visited them, which also
    // settles which one raycast returns.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> raycast(Runtime& rt, const Ray& ray, float maxDistance) {
    auto all = raycastAll(rt, ray, maxDistance);
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::optional<RaycastHit> raycastFromScreen(Runtime& rt, Vec2 screenPoint, float maxDistance) {
    return raycast(rt, screenPointToRay(rt, screenPoint), maxDistance);
}

}  // namespace physics

}  // namespace tb

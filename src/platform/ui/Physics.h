#pragma once
// Collision boxes on scene objects and ray tests from the main camera, for touching things in the
// world rather than on a canvas. The camera is orthographic, so a ray through a screen point runs
// straight along z from the camera's depth towards the world plane z = 0 (whichever side the
// camera stands on); a camera at z = 0 casts towards +z.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

class GameObject;
class Runtime;

// An axis-aligned box in world units.
struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return size() * 0.5f; }
    bool contains(Vec3 p) const;
    // The point of the box nearest to p (p itself when inside).
    Vec3 closestPoint(Vec3 p) const;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

class BoxCollider : public Component {
  public:
    // In the object's own units (scaled, moved and rotated with it).
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};

    // The world-space box around the transformed collider.
    Bounds bounds() const;
    // Sizes the box to the object's sprite (keeping the depth); false when there is none.
    bool fitToSprite();
    // Distance along the ray to where it enters the box (0 when it starts inside), if it does.
    std::optional<float> intersect(const Ray& ray) const;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    float distance = 0;
    Vec3 point;
    Bounds bounds;
};

namespace physics {

// The ray from the main camera through a screen point (pixels, origin top-left); the screen is
// Runtime::screen. Without a camera, screen pixels are world units around the screen centre.
Ray screenPointToRay(Runtime& rt, Vec2 screenPoint);
// The nearest active, enabled box the ray enters within maxDistance.
std::optional<RaycastHit> raycast(Runtime& rt, const Ray& ray, float maxDistance = 1e30f);
// Every box the ray enters within maxDistance, nearest first.
std::vector<RaycastHit> raycastAll(Runtime& rt, const Ray& ray, float maxDistance = 1e30f);
// Shorthand: the nearest box under a screen point.
std::optional<RaycastHit> raycastFromScreen(Runtime& rt, Vec2 screenPoint, float maxDistance = 1e30f);

}  // namespace physics

}  // namespace tb

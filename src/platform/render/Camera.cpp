/*
 * Converts between world units and pixels with one scale for both axes, taken from the target's
 * height alone, so a wider target shows more of the world. The setters mark the object changed,
 * and main picks which enabled camera counts as the main one.
 */
#include "platform/render/Camera.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace tb {

void Camera::setOrthographicSize(float size) {
    // Written as a negated test so that NaN is refused too; a zero size would make pixelsPerUnit
    // divide by zero.
    if (!(size > 0)) {
        Log::errorf("camera size must be positive, got {}", size);
        return;
    }
    size_ = size;
    gameObject().markChanged();
}

void Camera::setBackgroundColor(Color c) {
    background_ = c;
    gameObject().markChanged();
}

float Camera::pixelsPerUnit(int height) const {
    // With size 5 and a target 600 pixels high: 600 / 10 = 60 pixels a unit.
    return static_cast<float>(height) / (2.0f * size_);
}

Vec2 Camera::worldToScreen(Vec3 world, int width, int height) const {
    const Vec3 c = gameObject().worldPosition();
    const float ppu = pixelsPerUnit(height);
    return {(world.x - c.x) * ppu + width * 0.5f, height * 0.5f - (world.y - c.y) * ppu};
}

Vec3 Camera::screenToWorld(Vec2 screen, int width, int height) const {
    const Vec3 c = gameObject().worldPosition();
    const float ppu = pixelsPerUnit(height);
    return {(screen.x - width * 0.5f) / ppu + c.x, (height * 0.5f - screen.y) / ppu + c.y, 0};
}

Camera* Camera::main(Runtime& rt) {
    for (GameObject* o : rt.findAllWithTag("MainCamera"))
        if (auto* cam = o->getComponent<Camera>(); cam && cam->enabled()) return cam;
    Camera* first = nullptr;
    rt.forEachObject([&](GameObject& o) {
        if (first || !o.activeInHierarchy()) return;
        if (auto* cam = o.getComponent<Camera>(); cam && cam->enabled()) first = cam;
    });
    return first;
}

}  // namespace tb

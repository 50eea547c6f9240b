#pragma once
// An orthographic camera looking down -z at the xy plane, centred on its object's world
// position (its rotation is not used). Screen points are pixels from the top-left, y down.
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

class Runtime;

class Camera : public Component {
  public:
    // Half the view height in world units.
    float orthographicSize() const { return size_; }
    void setOrthographicSize(float size);
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c);

    // World units -> screen pixels for a target of width x height pixels.
    Vec2 worldToScreen(Vec3 world, int width, int height) const;
    // The point on the plane z = 0 (x, y from the screen point).
    Vec3 screenToWorld(Vec2 screen, int width, int height) const;
    float pixelsPerUnit(int height) const;

    // The object tagged "MainCamera" with a camera, else the first active camera; or null.
    static Camera* main(Runtime& rt);

  private:
    float size_ = 5.0f;
    Color background_{0.19f, 0.30f, 0.47f, 1.0f};
};

}  // namespace tb

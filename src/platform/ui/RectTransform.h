#pragma once
// Rect layout of interface objects. Each interface object has a RectTransform: anchors (a box in
// the parent's rect, 0..1), a pivot (0..1 in its own rect), an anchored position (the pivot's
// offset from the anchor point) and a size delta (the size beyond the anchor box). Units are
// canvas units, y up. The object's local position is kept equal to what these give, and moving
// the object directly (a value animation, setParent keeping the world) moves its anchored
// position along with it, so either view can be used.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace tb {

class Canvas;
class GameObject;
class Graphic;
class RectMask2D;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
  public:
    // The object's RectTransform, added when it has none.
    static RectTransform& of(GameObject& object);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    // Pivot changes keep the anchored position (the rect moves around the new pivot).
    void setPivot(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setSizeDelta(Vec2 v);
    // Sets the size along the anchors (sizeDelta = size - anchor box size).
    void setSize(Vec2 size);
    // Shorthand for a fixed-size rect anchored at one point of the parent.
    void place(Vec2 anchor, Vec2 pivot, Vec2 anchoredPosition, Vec2 size);
    // Shorthand for a rect stretched over the parent with margins (left, bottom, right, top).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rect in the object's own space: the pivot at the origin.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // The parent's rect in the parent's space (empty when the parent is not an interface object).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners bottom-left, top-left, top-right, bottom-right through the object's world matrix.
    std::array<Vec3, 4> worldCorners() const;
    // Own space -> screen pixels (origin top-left, y down) through the root canvas; identity-like
    // (canvas units as pixels around the screen centre) when there is no canvas.
    Mat4 localToScreen() const;
    std::array<Vec2, 4> screenCorners() const;
    // The axis-aligned screen box of the rect (x, y top-left, in pixels).
    Rect screenRect() const;
    // A screen point in own space (y up, pivot at the origin).
    Vec2 screenToLocal(Vec2 screenPoint) const;
    bool containsScreenPoint(Vec2 screenPoint) const;

    // The canvas at the top of this object's interface tree, or null.
    Canvas* rootCanvas() const;
    // The canvas on this object itself (this is a canvas root), or null.
    Canvas* ownCanvas() const { return ownCanvas_; }

    // Brings the local position in line with the layout (after a parent resized, a screen size
    // change, or a direct move). The layout pass calls it over every canvas each frame.
    void applyLayout();
    void applyLayoutRecursive();

    // The live graphics on this object in the order they came to life, and its mask if any.
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    RectMask2D* mask() const { return mask_; }

  protected:
    bool takesPartInLayout() const override { return true; }
    void onRemoved() override;

  private:
    friend class Canvas;
    friend class Graphic;
    friend class RectMask2D;
    Vec2 anchorReference() const;  // where the anchors put the pivot, in the parent's space
    void writePosition();
    void changed();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    Vec2 lastWritten_{};
    bool synced_ = false;
    Canvas* ownCanvas_ = nullptr;
    std::vector<Graphic*> graphics_;
    RectMask2D* mask_ = nullptr;
    mutable const GameObject* cachedParentObject_ = nullptr;
    mutable Ref<RectTransform> cachedParent_;
};

}  // namespace tb

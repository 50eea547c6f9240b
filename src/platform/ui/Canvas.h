#pragma once
// The root of an interface tree. A canvas covers the whole screen: screen-overlay canvases draw
// over the world, camera-mode canvases draw inside the world pass at their sorting layer and order
// (they fill the main camera's view, so their layout on screen is the same), which lets world
// effects go in front of them. The mode can be switched at run time.
//
// Canvas space: canvas units, y up, origin at the screen centre; one unit is scaleFactor() pixels.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace tb {

class CanvasScaler;
class DrawContext;
class DrawHost;
class Runtime;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
  public:
    // A new root object with a RectTransform and a Canvas.
    static Canvas& create(Runtime& rt, std::string name, GameObject* parent = nullptr);

    RenderMode renderMode() const { return mode_; }
    void setRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);
    const std::string& sortingLayerName() const { return sortingLayer_; }
    void setSortingLayerName(std::string layer);

    // Pixels per canvas unit: the scaler's when there is one, else this canvas's own.
    float scaleFactor() const;
    void setScaleFactor(float s);
    // The canvas size in canvas units (the screen divided by the scale).
    Vec2 size() const;
    int screenWidth() const;
    int screenHeight() const;

    // Canvas space <-> screen pixels (origin top-left, y down).
    Vec2 canvasToScreen(Vec2 canvasPoint) const;
    Vec2 screenToCanvas(Vec2 screenPoint) const;
    Mat4 canvasToScreenMatrix() const;

    RectTransform& rectTransform() const;
    CanvasScaler* scaler() const { return scaler_; }

    // Lays out the whole tree (the event system does this before input and before drawing). The
    // walk over the tree is skipped while nothing that can move a rect has changed since the last
    // one (the runtime's layout count stands still and the canvas size is the same).
    void layout();
    // Makes the next layout() walk the whole tree whatever changed.
    void setLayoutDirty() { laidOut_ = false; }
    // Draws the tree in hierarchy order (the renderer calls it through the draw callback).
    void draw(DrawContext& ctx) const;
    // Visits every shown object of the tree in drawing order with its local-to-screen matrix and
    // the clip its masks give (an empty clip when nothing clips it).
    struct Visit {
        const RectTransform& rt;
        const Mat4& toScreen;
        const Rect* clip;  // screen pixels, top-left origin; null when unclipped
    };
    void forEachShown(const std::function<void(const Visit&)>& fn) const;
    // Registers with the current draw host when it changed (a renderer made after the canvas).
    void syncDrawRegistration();

  protected:
    void onActivated() override;
    void onDeactivated() override;
    void onRemoved() override;

  private:
    friend class CanvasScaler;
    void registerDraw();
    void unregisterDraw();
    void updateDrawSlot();

    RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    std::string sortingLayer_ = "Default";
    float scaleFactor_ = 1.0f;
    CanvasScaler* scaler_ = nullptr;
    RectTransform* rt_ = nullptr;
    int drawId_ = 0;
    DrawHost* host_ = nullptr;
    bool laidOut_ = false;         // a walk has been made and nothing forced another since
    std::uint64_t laidOutAt_ = 0;  // the runtime's change count when the last walk ended
    Vec2 laidOutSize_{};           // the canvas size the last walk used
};

// Scales a canvas so the reference resolution fits the window with its aspect kept: the scale is
// the smaller of width / reference width and height / reference height. The canvas itself still
// covers the whole window, so stretched backgrounds fill the bars either side.
class CanvasScaler : public Behaviour {
  public:
    Vec2 referenceResolution{1280, 720};

    float scaleFactor() const;
    // A point of the reference frame (pixels of a reference-size picture: origin top-left, y down)
    // -> screen pixels, and back. The reference frame sits centred in the window.
    Vec2 referenceToScreen(Vec2 referencePoint) const;
    Vec2 screenToReference(Vec2 screenPoint) const;
    std::string_view typeName() const override { return "CanvasScaler"; }

  protected:
    void onActivated() override;
    void onDeactivated() override;
};

}  // namespace tb

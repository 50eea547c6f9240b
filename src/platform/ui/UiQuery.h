#pragma once
// What game code, the script mode and tests ask of the interface: finding objects by a path of
// names, where an object is on screen, and the reference frame that layouts and scripts are
// written against (1280 x 720, scaled to fit the screen with its aspect kept, centred).
#include <optional>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace tb {

class Runtime;

namespace ui {

inline constexpr Vec2 kReferenceResolution{1280, 720};

// Pixels per reference unit on the current screen (Runtime::screen).
float referenceScale(const Runtime& rt);
// Reference coordinates (origin top-left, y down) <-> screen pixels (origin top-left, y down).
Vec2 referenceToScreen(const Runtime& rt, Vec2 referencePoint);
Vec2 screenToReference(const Runtime& rt, Vec2 screenPoint);

// The axis-aligned screen box of what a player sees of an object, in pixels with x, y the
// top-left corner: its interface rect, else its sprite, else its collision box; none otherwise.
std::optional<Rect> screenRectOf(GameObject& object);
// The same box in reference coordinates.
std::optional<Rect> referenceRectOf(GameObject& object);
Rect referenceRectOf(const RectTransform& rt);

// The world point under a screen point on the canvas that holds `object`, for moving an
// interface object to the pointer with setWorldPosition (overlay canvases have their world in
// pixels, y up; camera-mode canvases in world units). The object's own depth is kept. None
// when the object is not under a canvas.
std::optional<Vec3> screenToCanvasWorld(const GameObject& object, Vec2 screenPoint);

// A path of names separated by '/': the first found anywhere in the live scenes, each next one
// anywhere below the one before it. Active objects are preferred at every step; an inactive one
// is found when no active one matches. Null when a name is not there or the path is empty.
GameObject* findPath(Runtime& rt, std::string_view path);

// The component T on the object at `path`, or null (object missing or without T).
template <typename T>
T* findComponent(Runtime& rt, std::string_view path) {
    GameObject* o = findPath(rt, path);
    return o ? o->getComponent<T>() : nullptr;
}

// Scrolls every scroll area that holds the object (innermost first) just far enough for its
// rect to be in view. True when anything moved.
bool scrollIntoView(GameObject& object);

}  // namespace ui
}  // namespace tb

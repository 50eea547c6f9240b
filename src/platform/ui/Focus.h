#pragma once
// Keyboard play: a focus ring over whatever the pointer could press (buttons, toggles, text
// fields, anything with a click handler), moved with Tab / Shift+Tab in reading order or with the
// arrows to the nearest one that way, and Enter or Space to press it as a tap would. What is
// covered (by a dialog's dimmed backing, say) or hidden is out of reach, so the ring only visits
// the screen the player sees. A text field with the caret keeps its keys; only Tab leaves it.
// The ring shows once a key moved it and hides when the pointer is used. One per runtime.
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"

namespace tb {

class DrawContext;
class DrawHost;
class GameObject;
class Runtime;
struct InputEvent;

// How the ring looks: a coloured band between two thin dark lines (so it reads on light and dark
// art alike), rounded, around the object's box at `gap`. Sizes are screen pixels at a canvas
// scale of 1: the ring grows with the interface.
struct FocusRingStyle {
    Color edge{0.25f, 0.18f, 0.30f, 0.9f};
    Color band{1, 0.8f, 0.3f, 1};
    float edgeWidth = 1.5f, bandWidth = 4;
    float gap = 3;
    float radius = 14;  // of the outer line
};

// On an object the ring goes round: a round badge gets a round ring instead of a rounded box.
class FocusShape : public Component {
  public:
    bool round = true;
};

class FocusManager {
  public:
    explicit FocusManager(Runtime& rt);
    ~FocusManager();
    FocusManager(const FocusManager&) = delete;
    FocusManager& operator=(const FocusManager&) = delete;

    // The runtime's focus manager, made on first use (the event system with it).
    static FocusManager& of(Runtime& rt);

    // What a key can reach now, in reading order: rows from the top, left to right in a row.
    std::vector<GameObject*> targets() const;
    // Whether the object is shown, takes presses and is not covered where a press would land.
    bool reachable(GameObject& object) const;

    // The focused object while it is still in reach (null otherwise).
    GameObject* focused() const;
    bool ringShown() const { return ringShown_ && focused(); }
    // Whether the player put the ring where it is (a key moved it there), rather than the ring
    // finding its own way after what it was on went away.
    bool placedByPlayer() const { return placedByPlayer_; }
    // Focuses the object and shows the ring; a thumbnail in a scroll area is scrolled into view.
    void focus(GameObject* object);
    void hideRing();
    // Tab order: one step forward (+1) or back (-1), wrapping; false when nothing is in reach.
    bool step(int direction);
    // The nearest target in the direction (screen pixels, y down); false when there is none.
    bool moveToward(Vec2 direction);
    // Presses the focused object as a tap would (the tap lands at the next frame's input).
    bool activate();

    // A text field had this frame's keys: shortcuts keep out of them.
    bool typing() const { return typing_; }

    // Shortcut handlers see each key of a frame before the ring does (never while typing), and
    // return true when they took it. The id removes one again.
    using KeyHandler = std::function<bool(const InputEvent&)>;
    int addKeyHandler(KeyHandler handler);
    void removeKeyHandler(int id);

    void setRingStyle(const FocusRingStyle& style);
    const FocusRingStyle& ringStyle() const { return style_; }

  private:
    void process();
    void settle();
    void handleKey(const InputEvent& e);
    void syncDraw();
    void draw(DrawContext& ctx);
    void buildRing(float scale, float radius);
    std::optional<Vec2> pressPoint(GameObject& object) const;
    void changed();

    Runtime& rt_;
    int inputHook_ = 0, animateHook_ = 0, drawHook_ = 0;
    Ref<GameObject> focused_;
    std::vector<Ref<GameObject>> history_;  // where the ring was before the panels now open
    bool ringShown_ = false;
    bool placedByPlayer_ = false;
    bool typing_ = false;
    std::optional<Vec2> ownTap_;  // a tap this manager fed, so it does not hide its own ring
    std::vector<std::pair<int, KeyHandler>> handlers_;
    int nextHandler_ = 1;
    FocusRingStyle style_;
    DrawHost* host_ = nullptr;
    int drawId_ = 0;
    float ringScale_ = 0, ringRadius_ = 0;
    float ringCorner_ = 0;  // pixels of the corner pieces
    SpritePtr corners_[4];  // top-left, top-right, bottom-right, bottom-left
    SpritePtr edges_[4];    // one-texel slices: top, right, bottom, left
    Rect lastDrawn_{};
};

}  // namespace tb

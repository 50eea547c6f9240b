#pragma once
// A picture of the world drawn away from the screen: the sprite renderers of the live objects,
// in sorting order, through a view of its own (a centre and a zoom) into a target of any size.
// For pictures larger than the window, or framed differently from it; the interface (draw
// callbacks, canvases) is not drawn.
#include <functional>

#include "platform/core/Math.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"

namespace tb {

class GameObject;
class Runtime;
class SpriteRenderer;

struct WorldView {
    int width = 0, height = 0;  // pixels of the picture
    Vec2 centre{};              // the world point at the picture's centre
    float pixelsPerUnit = 100;
    // Clear to nothing instead of the main camera's background colour.
    bool transparent = false;
    // Objects left out, with everything under them.
    std::function<bool(const GameObject&)> skip;
    // Smooth scaling of the texels (a picture larger than its art); off gives the screen's look.
    bool smooth = true;
    // The picture to draw for a renderer instead of its own: the same art, same size and
    // placement, with more or fewer texels to suit the picture. Null keeps its own.
    std::function<SpritePtr(const SpriteRenderer&)> art;
};

// Straight alpha. Empty (logged) for a bad size or when no target can be made.
Image renderWorldPicture(Runtime& rt, const WorldView& view);

// The same picture without holding up the frames: the world is read now, texels still on their
// way are waited for frame by frame, and the drawing is done on the art workers (at once without
// them). `done` runs on the main thread with the picture (empty on failure); `progress` gets
// 0 to 1 there once a frame while it works. The view's callbacks are only used during this call.
void renderWorldPictureLater(Runtime& rt, const WorldView& view, std::function<void(Image)> done,
                             std::function<void(float)> progress = {});

}  // namespace tb

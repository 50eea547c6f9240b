#pragma once
// The screen capture the saving and sharing behaviours ask for: a picture of the stage when the
// scene offers one (the character centred and large, no interface), else the renderer's
// end-of-frame capture. A build or a test without a renderer can put its own in place.
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/render/Png.h"

#include "platform/render/Image.h"

namespace tb {
class Runtime;
}

namespace gallery {

// Writes the screen, as drawn at the end of the frame, as `fileName` in `folder`; `done` runs on
// the main thread once the file is in place (true) or the capture failed (false). `texts` go into
// the picture (its recipe); an override may leave them out.
using CaptureDone = std::function<void(const std::filesystem::path& path, bool ok)>;
using ScreenCaptureFn = std::function<void(tb::Runtime&, const std::filesystem::path& folder,
                                           std::string_view fileName, CaptureDone)>;

// The capture `rt` uses; empty means the stage's picture or the renderer's.
ScreenCaptureFn& screenCaptureOverride(tb::Runtime& rt);

// A picture of the stage: the shown character, framed, drawn from its art at the size asked.
struct StageShot {
    int width = 0, height = 0;
    bool transparent = false;  // only the character, on nothing
    bool portrait = false;     // head and shoulders instead of the whole figure
};
using StagePainter = std::function<tb::Image(tb::Runtime&, const StageShot&)>;
// Set by the scene that has a stage; empty where there is none.
StagePainter& stagePainter(tb::Runtime& rt);
// The same picture drawn over the next frames, from the art level that suits its size, so a large
// one does not hold up the game: `done` gets it on the main thread (empty on failure), `progress`
// 0 to 1 while it is drawn.
using StagePainterLater = std::function<void(tb::Runtime&, const StageShot&, std::function<void(tb::Image)> done,
                                             std::function<void(float)> progress)>;
StagePainterLater& stagePainterLater(tb::Runtime& rt);
void captureScreen(tb::Runtime& rt, const std::filesystem::path& folder, std::string_view fileName,
                   CaptureDone done, std::vector<tb::PngText> texts = {});

}  // namespace gallery

#pragma once
// The screen capture the saving and sharing behaviours ask for: the renderer's end-of-frame
// capture by default. A build or a test without a renderer can put its own in place.
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/render/Png.h"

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

// The capture `rt` uses; empty means the renderer's.
ScreenCaptureFn& screenCaptureOverride(tb::Runtime& rt);
void captureScreen(tb::Runtime& rt, const std::filesystem::path& folder, std::string_view fileName,
                   CaptureDone done, std::vector<tb::PngText> texts = {});

}  // namespace gallery

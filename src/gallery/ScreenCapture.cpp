/*
 * Sends a request for a picture down the first route that can serve it: an override kept in the
 * runtime, then the stage painter, then the renderer's screenshot. A painter that returns an empty
 * picture falls through to the screenshot. Only the route that takes the job receives `done`.
 */
#include "gallery/ScreenCapture.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace gallery {

namespace {
// One wrapper type for each function slot, since the runtime looks its services up by type.
struct CaptureOverride {
    ScreenCaptureFn fn;
};
struct StagePainterHolder {
    StagePainter fn;
};
struct StagePainterLaterHolder {
    StagePainterLater fn;
};
}  // namespace

ScreenCaptureFn& screenCaptureOverride(tb::Runtime& rt) {
    return rt.service<CaptureOverride>().fn;
}

StagePainter& stagePainter(tb::Runtime& rt) {
    return rt.service<StagePainterHolder>().fn;
}

StagePainterLater& stagePainterLater(tb::Runtime& rt) {
    return rt.service<StagePainterLaterHolder>().fn;
}

void captureScreen(tb::Runtime& rt, const std::filesystem::path& folder, std::string_view fileName,
                   CaptureDone done, std::vector<tb::PngText> texts) {
    if (auto& fn = screenCaptureOverride(rt)) {
        // An override gets no `texts`, so its picture carries no recipe unless it adds one itself.
        fn(rt, folder, fileName, std::move(done));
        return;
    }
    if (auto* renderer = rt.services().get<tb::Renderer>()) {
        // The stage alone, at the screen's size: notices and buttons are no part of the picture.
        if (auto& paint = stagePainter(rt)) {
            tb::Image picture = paint(rt, {renderer->width(), renderer->height(), false, false});
            if (!picture.empty()) {
                renderer->writePicture(std::move(picture), folder, fileName, std::move(done), std::move(texts));
                return;
            }
            tb::Log::errorf("the stage could not be drawn for \"{}\"; the screen is taken instead", fileName);
        }
        renderer->captureScreenshot(folder, fileName, std::move(done), std::move(texts));
        return;
    }
    tb::Log::errorf("screen capture of \"{}\" failed: no renderer", fileName);
    // Here `done` runs before captureScreen returns, so a caller must have its own state ready
    // before the call.
    if (done) done(folder / std::string(fileName), false);
}

}  // namespace gallery

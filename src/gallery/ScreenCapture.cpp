#include "gallery/ScreenCapture.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace gallery {

namespace {
struct CaptureOverride {
    ScreenCaptureFn fn;
};
}  // namespace

ScreenCaptureFn& screenCaptureOverride(tb::Runtime& rt) {
    return rt.service<CaptureOverride>().fn;
}

void captureScreen(tb::Runtime& rt, const std::filesystem::path& folder, std::string_view fileName,
                   CaptureDone done, std::vector<tb::PngText> texts) {
    if (auto& fn = screenCaptureOverride(rt)) {
        fn(rt, folder, fileName, std::move(done));
        return;
    }
    if (auto* renderer = rt.services().get<tb::Renderer>()) {
        renderer->captureScreenshot(folder, fileName, std::move(done), std::move(texts));
        return;
    }
    tb::Log::errorf("screen capture of \"{}\" failed: no renderer", fileName);
    if (done) done(folder / std::string(fileName), false);
}

}  // namespace gallery

/*
 * Hands a frame callback to Emscripten's main loop, adds the time of each call to a tally on the
 * page, and cancels the loop once the callback returns false.
 */
#include "platform/core/BrowserLoop.h"

#include <emscripten.h>

#include <memory>

namespace tb {
namespace {

void oneFrame(void* user) {
    auto& frame = *static_cast<std::function<bool()>*>(user);
    const double t0 = emscripten_get_now();
    const bool more = frame();
    const double ms = emscripten_get_now() - t0;
    EM_ASM(
        {
            var f = Module.tbFrames || (Module.tbFrames = {count : 0, totalMs : 0, worstMs : 0, over : 0});
            f.count++;
            f.totalMs += $0;
            if ($0 > f.worstMs) f.worstMs = $0;
            if ($0 > 16.7) f.over++;
        },
        ms);
    if (!more) {
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.tbStopped) Module.tbStopped(); });
    }
}

}  // namespace

void runBrowserLoop(std::function<bool()> frame) {
    // Lives as long as the page: the loop may run until the tab closes.
    auto* held = new std::function<bool()>(std::move(frame));
    // Rate 0 ties the calls to requestAnimationFrame; the last 0 lets this return normally instead
    // of unwinding the caller's stack.
    emscripten_set_main_loop_arg(oneFrame, held, 0, 0);
}

}  // namespace tb

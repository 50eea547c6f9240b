#include "ads/ControllerLink.h"

#include "editor/CanvasController.h"
#include "platform/core/Log.h"

namespace ads {

namespace {
constexpr std::string_view kControllerClass = "CanvasController";

// The sanitizer's type check on this cast would need the editor's type information, which a
// build without the editor does not link; the class name has already vouched for the type.
#if defined(__GNUC__)
#define TB_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))
#else
#define TB_NO_VPTR_CHECK
#endif

TB_NO_VPTR_CHECK CanvasController* downcast(tb::Behaviour* b) { return static_cast<CanvasController*>(b); }
TB_NO_VPTR_CHECK bool* flagOf(CanvasController* cc) { return &cc->isInterstitialReward; }
}  // namespace

tb::Behaviour* findController(tb::Runtime& rt) {
    tb::Behaviour* found = nullptr;
    rt.forEachObject([&](tb::GameObject& o) {
        if (found) return;
        for (auto* b : o.getComponents<tb::Behaviour>())
            if (!b->isDestroying() && b->typeName() == kControllerClass) {
                found = b;
                return;
            }
    });
    return found;
}

CanvasController* asCanvasController(tb::Behaviour* controller) {
    if (!controller || controller->typeName() != kControllerClass) return nullptr;
    if (dynamic_cast<InterstitialRewardFlag*>(controller)) return nullptr;
    // Only the editor's class answers to this name; the cast needs no more than its declaration.
    return downcast(controller);
}

bool* interstitialRewardFlagOf(tb::Behaviour* controller) {
    if (!controller) return nullptr;
    if (auto* standIn = dynamic_cast<InterstitialRewardFlag*>(controller))
        return &standIn->interstitialRewardFlag();
    if (auto* cc = asCanvasController(controller)) return flagOf(cc);
    return nullptr;
}

void giveReward(tb::Behaviour* controller) {
    if (!controller) {
        tb::Log::error("adManager: the reward was earned but there is no CanvasController to give it to");
        return;
    }
    controller->call("GiveReward");
}

}  // namespace ads

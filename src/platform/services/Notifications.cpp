#include "platform/services/Notifications.h"

#include <any>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace tb {

Notifications::Notifications(Runtime& rt) : rt_(rt) {
    hook_ = rt_.addFrameHook(FramePhase::PostFrame, [this] { afterFrame(); });
}

Notifications::~Notifications() {
    rt_.removeFrameHook(hook_);
}

bool Notifications::deliver(std::string_view objectName, std::string_view operation,
                            const std::string& text) {
    if (!rt_.findByName(objectName)) {
        Log::errorf("notification not delivered: no active object named '{}'", objectName);
        return false;
    }
    return rt_.callOperation(objectName, operation, std::any(text));
}

void Notifications::deliverWhenSceneRuns(std::string sceneName, std::string objectName, std::string operation,
                                         std::string text) {
    pending_.push_back({std::move(sceneName), std::move(objectName), std::move(operation), std::move(text)});
}

void Notifications::afterFrame() {
    if (pending_.empty()) return;
    const std::string& active = rt_.activeScene().name();
    // Deliveries may load scenes or post more; work on what was waiting when the frame ended.
    auto waiting = std::move(pending_);
    pending_.clear();
    std::vector<Pending> due;
    for (auto& p : waiting) {
        if (p.scene != active) {
            p.seen = false;
            pending_.push_back(std::move(p));
        } else if (!p.seen) {
            // The scene may have been switched in at the end of this very frame: give its
            // behaviours one frame of their own first.
            p.seen = true;
            pending_.push_back(std::move(p));
        } else {
            due.push_back(std::move(p));
        }
    }
    for (const auto& p : due) deliver(p.object, p.operation, p.text);
}

}  // namespace tb

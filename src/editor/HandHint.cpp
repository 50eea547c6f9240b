/*
 * Drives the hand hint with one flag: update clears it on a press, and the watch routine checks it
 * every five seconds and sets it again.
 */
#include "editor/HandHint.h"

#include "platform/ui/Input.h"

MainPanel::MainPanel() {
    ops_.add("HideHand", [this] {
        if (hand) hand->setActive(false);
    });
}

void MainPanel::start() {
    startRoutine(watch());
}

void MainPanel::update() {
    if (tb::Input::of(runtime()).pointerWentDown()) isHand = false;
}

tb::Routine MainPanel::watch() {
    for (;;) {
        co_await tb::WaitSeconds{kQuietSeconds};
        if (isHand) {
            if (hand) hand->setActive(true);
            invoke("HideHand", kShownSeconds);
        } else {
            // A touch at second 1 makes the check at second 5 only rearm, so the hand first
            // appears at second 10.
            isHand = true;
            if (hand) hand->setActive(false);
        }
    }
}

/*
 * Polls a background load once a frame and drives the bar from its progress.
 */
#include "shell/MainMenu.h"

#include "platform/core/Runtime.h"

MainMenu::MainMenu() {
    ops_.add("PlayBtnClick", [this] { PlayBtnClick(); });
}

void MainMenu::PlayBtnClick() {
    startRoutine(LoadYourAsyncScene());
}

tb::Routine MainMenu::LoadYourAsyncScene() {
    auto load = runtime().loadSceneAsync(1);
    if (!load) co_return;  // logged by the runtime
    load->allowSceneActivation = false;
    for (;;) {
        if (load->isDone()) co_return;
        if (auto* b = bar.get()) b->setLocalScale({load->progress(), 1, 1});
        // A load held back stops at 0.9 and is not done until activated, so waiting for isDone
        // alone would never end.
        if (load->progress() >= 0.9f) load->allowSceneActivation = true;
        co_await tb::NextFrame{};
    }
}

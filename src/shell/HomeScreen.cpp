#include "shell/HomeScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Graphic.h"

namespace {

constexpr float kFillPerSecond = 1.0f / 3.0f;
constexpr float kReadyProgress = 0.9f;  // a held load reports this once only activation remains
constexpr float kWaitingFill = 0.75f;   // the bar waits here for a slow load

// Seven significant digits at most and no trailing zeros: 45.7, 100, 33.3.
std::string shortDecimal(float value) {
    std::string s = fmt::format("{:.7g}", value);
    if (s.find_first_of("eE") == std::string::npos && s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

}  // namespace

HomeScreen::HomeScreen() {
    ops_.add("onPlayBtnClick", [this] { onPlayBtnClick(); });
}

void HomeScreen::start() {
    startLoading();
}

void HomeScreen::onPlayBtnClick() {
    if (loading_) {
        // One load at a time; a second would only fight the first for the same scene.
        tb::Log::info("HomeScreen: already loading, play press ignored");
        return;
    }
    startLoading();
}

void HomeScreen::startLoading() {
    loading_ = true;
    startRoutine(LoadYourAsyncScene());
}

std::string HomeScreen::labelFor(float fillAmount) {
    // Rounded to thousandths first; nearbyint sends halves to the even neighbour.
    const float rounded = std::nearbyint(fillAmount * 1000.0f) / 1000.0f;
    return "Loading: " + shortDecimal(rounded * 100.0f) + " %";
}

void HomeScreen::advanceBar() {
    auto* bar = Loading_Progress_Bar.get();
    if (!bar) return;
    bar->setFillAmount(bar->fillAmount() + runtime().time().deltaTime * kFillPerSecond);
    if (auto* label = Loading_Progress_Value.get()) label->setText(labelFor(bar->fillAmount()));
}

tb::Routine HomeScreen::LoadYourAsyncScene() {
    co_await tb::WaitSeconds{0.5};
    tb::Log::info("HomeScreen: loading Main");
    asyncLoad = runtime().loadSceneAsync("Main");
    if (!asyncLoad) {
        // Nothing to wait for: the runtime has logged why.
        loading_ = false;
        co_return;
    }
    asyncLoad->allowSceneActivation = false;

    while (asyncLoad->progress() < kReadyProgress) {
        auto* bar = Loading_Progress_Bar.get();
        if (bar && bar->fillAmount() < kWaitingFill) advanceBar();
        tb::Log::info(fmt::format("HomeScreen: filling, frame time {}", runtime().time().deltaTime));
        co_await tb::NextFrame{};
    }
    for (;;) {
        auto* bar = Loading_Progress_Bar.get();
        if (!bar || bar->fillAmount() >= 1.0f) {
            asyncLoad->allowSceneActivation = true;
            co_return;
        }
        advanceBar();
        co_await tb::NextFrame{};
    }
}

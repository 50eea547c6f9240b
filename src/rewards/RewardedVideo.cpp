/*
 * Plays the reward sequence for one step of a six-step cycle and keeps the step count in a stored
 * preference. start() loads the count, and PlayAnimation uses it to pick the fill target, particle
 * object and icon. The count moves on only at the end, so a routine that stops early leaves it
 * unchanged.
 */
#include "rewards/RewardedVideo.h"

#include "editor/EditorLinks.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace {

constexpr const char* kCountKey = "RewardedVideoCount";
constexpr int kCycle = 6;

// Null for an index outside the list, so a list shorter than the cycle skips that part.
template <typename T>
T* at(std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

tb::TweenOptions popOptions() {
    tb::TweenOptions o;
    o.time = 0.5;
    o.ease = tb::Ease::OutBack;
    return o;
}

}  // namespace

RewardedVideo::RewardedVideo() {
    ops_.add("PlayAnimation", [this] { startRoutine(PlayAnimation()); });
}

void RewardedVideo::start() {
    revardVideoCount = editor::getPref(runtime(), kCountKey);
    if (revardVideoCount > kCycle - 1) {
        editor::setPref(runtime(), kCountKey, 0);
        revardVideoCount = 0;
    }
}

tb::Routine RewardedVideo::PlayAnimation() {
    const int c = revardVideoCount;
    editor::show(Backbtn.get(), false);
    editor::show(Particles.get(), false);
    tb::UiImage* bar = barFill ? barFill->getComponent<tb::UiImage>() : nullptr;
    if (bar) {
        const float* target = at(RewardVideoFill, c);
        float f = bar->fillAmount();
        // From 0 to a target of 0.2 takes about 50 passes of 0.004. The 0.95 cap ends the loop for
        // higher targets.
        while (target && bar->fillAmount() <= *target && bar->fillAmount() < 0.95f) {
            bar->setFillAmount(f);
            f += 0.004f;
            co_await tb::WaitSeconds{0.0001};
            if (!barFill) co_return;  // the panel went while filling
        }
        if (c == kCycle - 1) bar->setFillAmount(1);
    }

    if (canvas) canvas->setRenderMode(tb::RenderMode::ScreenSpaceCamera);
    if (auto* p = at(particles, c)) editor::show(p->get(), true);
    tb::Ref<tb::GameObject> icon = at(Rewards, c) ? *at(Rewards, c) : tb::Ref<tb::GameObject>{};
    // Read before the pop starts, so the second tween can return to the icon's own size.
    tb::Vec3 before = icon ? icon->localScale() : tb::Vec3{1, 1, 1};
    if (icon) tb::Tweener::of(runtime()).scaleTo(*icon, {1.5f, 1.5f, before.z}, popOptions());
    co_await tb::WaitSeconds{2};
    if (icon) tb::Tweener::of(runtime()).scaleTo(*icon, {before.x, before.y, before.z}, popOptions());
    co_await tb::WaitSeconds{0.5};

    if (canvas) canvas->setRenderMode(tb::RenderMode::ScreenSpaceOverlay);
    editor::show(Backbtn.get(), true);
    revardVideoCount += 1;
    editor::setPref(runtime(), kCountKey, editor::getPref(runtime(), kCountKey) + 1);
    // The sixth step takes the count from 5 to 6, which wraps to 0.
    if (revardVideoCount > kCycle - 1) {
        editor::setPref(runtime(), kCountKey, 0);
        revardVideoCount = 0;
    }
}

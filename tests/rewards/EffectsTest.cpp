/*
 * Checks three small effects on bare runtimes, without the game scene: the chest wobble, the
 * rewarded-video counter with its icon highlight, and the slider limits. Each case builds just the
 * objects its component needs, steps time by hand and reads the result from the transform, the
 * component or the store.
 */
#include <gtest/gtest.h>

#include "effects/MotionEffects.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "rewards/RewardChesteffect.h"
#include "rewards/RewardedVideo.h"

// The start values are uneven on purpose (scale 0.6 by 0.5, angles 10 and 30), so a reset to some
// default would show. The exact comparisons require the saved values themselves to be put back.
TEST(RewardEffects, RemovingTheChestEffectMidSwingRestoresTheChest) {
    tb::Runtime rt;
    auto& chest = rt.createObject("Chest");
    chest.setLocalScale({0.6f, 0.5f, 1});
    chest.setLocalEulerAngles({0, 10, 30});
    rewards::addChestEffect(&chest);
    rt.advance(0.37);
    EXPECT_NE(chest.localEulerAngles().z, 30);
    EXPECT_NE(chest.localScale().x, 0.6f);
    rewards::removeChestEffect(&chest);
    EXPECT_EQ(chest.localScale().x, 0.6f);
    EXPECT_EQ(chest.localScale().y, 0.5f);
    EXPECT_EQ(chest.localEulerAngles().z, 30);
    EXPECT_EQ(chest.localEulerAngles().y, 10);
    EXPECT_FALSE(tb::Tweener::of(rt).isAnimating(chest));
    // If a tween were still running, it would move the chest again during this half second.
    rt.advance(0.5);
    EXPECT_EQ(chest.localEulerAngles().z, 30) << "nothing moves it afterwards";

    rewards::addChestEffect(&chest);  // again: it wobbles from where it is
    rt.advance(0.2);
    EXPECT_TRUE(tb::Tweener::of(rt).isAnimating(chest));
    // The chest is destroyed in mid-wobble. The next step checks that the running tween copes with
    // its target being gone.
    rt.destroy(&chest);
    rt.step(0.01);
}

TEST(RewardEffects, RewardedVideoCountResetsAboveFiveAndCountsACycle) {
    tb::Runtime rt;
    auto prefs = tb::PreferenceStore::inMemory();
    rt.services().set<tb::PreferenceStore>(&prefs);
    // The highest count kept is 5, so a stored 6 goes back to 0 on the first step, both in the
    // component and in the store.
    prefs.setInt("RewardedVideoCount", 6);
    auto& panel = rt.createObject("RewardedVideo");
    auto& rv = panel.addComponent<RewardedVideo>();
    auto& bar = rt.createObject("Bar", &panel);
    auto& fill = bar.addComponent<tb::UiImage>();
    fill.setFillAmount(0.95f);  // already full enough: the highlight follows at once
    rv.barFill = &bar;
    rv.RewardVideoFill = {0.2f, 0.4f, 0.6f, 0.8f, 0.9f, 1};
    for (int i = 0; i < 6; ++i) rv.Rewards.emplace_back(&rt.createObject("Icon" + std::to_string(i), &panel));
    rt.step(0.01);
    EXPECT_EQ(rv.revardVideoCount, 0);
    EXPECT_EQ(prefs.getInt("RewardedVideoCount"), 0);

    rv.call("PlayAnimation");
    // One second in, the first icon is at its largest, 1.5. After three it is back at 1, and the
    // finished cycle has been counted and saved.
    rt.advance(1.0);
    EXPECT_FLOAT_EQ(rv.Rewards[0]->localScale().x, 1.5f);
    rt.advance(2.0);
    EXPECT_FLOAT_EQ(rv.Rewards[0]->localScale().x, 1.0f);
    EXPECT_EQ(rv.revardVideoCount, 1);
    EXPECT_EQ(prefs.getInt("RewardedVideoCount"), 1);
}

TEST(RewardEffects, SliderValueKeepsTheSliderInsideItsLimits) {
    tb::Runtime rt;
    auto& o = rt.createObject("Slider");
    auto& slider = o.addComponent<tb::Slider>();
    auto& guard = o.addComponent<SliderValue>();
    guard.bar = &slider;
    guard.minvalue = 0.2f;
    guard.maxvalue = 0.8f;
    // The first pair fixes the element type for the others. 0.9 is pulled down to 0.8, 0.1 is
    // raised to 0.2, and 0.5 passes unchanged.
    for (auto [in, out] : {std::pair{0.9f, 0.8f}, {0.1f, 0.2f}, {0.5f, 0.5f}}) {
        slider.setValue(in);
        // The limits are applied by the guard during a frame, so the value is read only after a
        // step.
        rt.step(0.02);
        EXPECT_FLOAT_EQ(slider.value(), out) << in;
    }
}

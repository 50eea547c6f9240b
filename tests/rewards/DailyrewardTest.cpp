/*
 * Exercises the daily reward from the stored claim time to the worn item. A claim is either
 * written straight into the preferences, when a case is about the wait, or made by tapping through
 * the reward panel. Two clocks are at work: `clock` is set by hand and decides whether a reward is
 * due, while `rt.advance` only lets animations, delays and the countdown refresh run. A case that
 * moves `clock` must therefore still advance the runtime before it reads the label, but
 * `rewardAvailable()` can be asked at once.
 */
#include "RewardsFixture.h"

#include "editor/Thumbnails.h"
#include "rewards/RewardChesteffect.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"

namespace {

// The year is fixed at 2024, so `at(3, 14, 0, 30)` is the moment a claim stores as "2024-03-14
// 00:30:00".
tb::LocalTime at(int month, int day, int hour, int minute, int second = 0) {
    return tb::LocalTime::fromFields(2024, month, day, hour, minute, second);
}

// The female item carrying daily reward `reward`.
int rewardOption(int reward) {
    for (const auto& item : kit::items(kit::kFemale, kit::rewardCategory(kit::kFemale)))
        if (item.reward == reward) return item.option;
    // -1 means that no item in the category carries this reward.
    return -1;
}

}  // namespace

// The two helpers for claims differ in reach: `claimedAt` fills only the stored times, so nothing
// is unlocked or worn, while `claim` runs the whole panel sequence and needs a reward that is
// available at the current `clock`.
class DailyrewardTest : public RewardsTest {
  protected:
    // Dereferences the loaded female reward, so the tests call `load()` before they use it.
    DailyRewardBase& daily() { return *objects.female; }
    // Records a claim at `when` as a claim would, then lets the countdown read it.
    void claimedAt(tb::LocalTime when) {
        // The full time and the three number keys are written together because the later of the
        // two records counts. Leaving old number keys behind could let an earlier case decide the
        // result.
        prefs.setString("dealyRew_Time", when.format("yyyy-MM-dd HH:mm:ss"));
        prefs.setInt("dealyRew_Date", when.day());
        prefs.setInt("dealyRew_hour", when.hour());
        prefs.setInt("dealyRew_min", when.minute());
    }
    // The label under the large chest. The object is switched off when the countdown reaches zero.
    std::string largeLabel() { return daily().Rewardbtn2->child(2)->getComponent<tb::Text>()->text(); }
    // Claims reward `reward` through the panel, as the player does.
    void claim(int reward) {
        // The first wait lets the panel open far enough to show its Claim button, child 2. The
        // second lets the claim finish and the panel close, so a caller can check the final state
        // straight away.
        daily().OnrewardBtnClick(reward);
        rt.advance(4.5);
        press(daily().Rewardpanel->child(2));
        rt.advance(4);
    }
};

// Both functions are static and depend only on their arguments, so no scene is loaded. 3909
// seconds gives 01:05:09, and 10799 is one second short of the three-hour wait.
TEST(DailyrewardRules, CountdownTextAndReminderTimes) {
    EXPECT_EQ(DailyRewardBase::countdownText(3600 + 5 * 60 + 9), "01:05:09");
    EXPECT_EQ(DailyRewardBase::countdownText(10799), "02:59:59");
    EXPECT_EQ(DailyRewardBase::countdownText(0), "00:00:00");
    struct Case {
        int hour, minute, r, wantDay, wantHour, wantMinute;
    };
    // The reminder falls on the day after the claim and keeps its minute. A claim at 10:15 with
    // `r` 19 gives 19:15 on the 15th. Late claims do not take `r` as the hour: 21:40 with 19 stays
    // at 21:40, and 23:05 with 21 gives 20:05.
    for (Case c : {Case{10, 15, 19, 15, 19, 15}, Case{10, 15, 20, 15, 20, 15}, Case{10, 15, 21, 15, 21, 15},
                   Case{21, 40, 19, 15, 21, 40}, Case{23, 5, 21, 15, 20, 5}, Case{0, 30, 19, 15, 19, 30}}) {
        const tb::LocalTime t = DailyRewardBase::reminderTime(at(3, 14, c.hour, c.minute), c.r);
        EXPECT_EQ(t.day(), c.wantDay) << c.hour << ":" << c.minute;
        EXPECT_EQ(t.hour(), c.wantHour) << c.hour << ":" << c.minute;
        EXPECT_EQ(t.minute(), c.wantMinute);
    }
}

// A reward is due after three full hours or as soon as the calendar date differs, whichever comes
// first. A claim at 23:30 is free again at 0:00, after only 30 minutes, while one at 10:50 waits
// until exactly 13:50:00.
TEST_F(DailyrewardTest, AvailabilityFollowsThreeHoursOrTheNextDate) {
    struct Case {
        tb::LocalTime claim, now;
        bool available;
    };
    const Case cases[] = {
        {at(3, 14, 23, 30), at(3, 14, 23, 59, 59), false},
        {at(3, 14, 23, 30), at(3, 15, 0, 0), true},  // the date moved on
        {at(3, 14, 10, 50), at(3, 14, 13, 49, 59), false},
        {at(3, 14, 10, 50), at(3, 14, 13, 50), true},
        {at(1, 31, 22, 0), at(2, 1, 0, 0), true},  // the end of a month does not stop it
        {at(1, 31, 22, 0), at(2, 20, 9, 0), true},
    };
    load();
    // One loaded scene serves all cases, since availability is worked out from the stored claim
    // and `clock` on each call and no frame is needed in between.
    for (const Case& c : cases) {
        claimedAt(c.claim);
        clock.set(c.now);
        EXPECT_EQ(daily().rewardAvailable(), c.available) << c.claim.iso8601() << " -> " << c.now.iso8601();
    }
}

// Covers a store that has the day, hour and minute keys but no full time. Those keys hold no
// month, so the day number can drop from 31 to 1 between claim and check. The date test must look
// for a different day, not a larger one.
TEST_F(DailyrewardTest, OldInstallationsKeepTheirLastClaim) {
    prefs.setInt("dealyRew_Date", 31);
    prefs.setInt("dealyRew_hour", 22);
    prefs.setInt("dealyRew_min", 0);
    load();
    // One hour after the claim on the same date, so neither condition is met.
    clock.set(at(1, 31, 23, 0));
    EXPECT_FALSE(daily().rewardAvailable());
    // Only two hours and five minutes have passed. The new date alone makes the reward available.
    clock.set(at(2, 1, 0, 5));
    EXPECT_TRUE(daily().rewardAvailable());
    prefs.setString("dealyRew_Time", "garbage");  // unreadable: the day and hour keys still count
    EXPECT_TRUE(daily().rewardAvailable());
}

// The countdown view and the tap decide separately what to show, so both are checked on either
// side of the same boundary: 13:49 must count as waiting for both and 13:50 as finished for both.
TEST_F(DailyrewardTest, TapAndCountdownAgreeAtTheEndOfTheWait) {
    claimedAt(at(3, 14, 10, 50));
    // The wait ends at 13:50:00, which leaves 1 hour, 5 minutes and 9 seconds, or 3909 of the
    // 10800 seconds.
    clock.set(at(3, 14, 12, 44, 51));
    load();
    // Just over a second, so the countdown has refreshed. `clock` stays where it was set, which is
    // why the label can be compared to the exact second.
    rt.advance(1.1);
    EXPECT_EQ(largeLabel(), "01:05:09");
    // The fill follows the elapsed time, not the remaining time: 10800 - 3909 = 6891 seconds,
    // times 0.00009, is about 0.62.
    EXPECT_NEAR(daily().Rewardbtn[0]->child(0)->getComponent<tb::UiImage>()->fillAmount(), 6891 * 0.00009f,
                1e-5);

    // One minute before the end, so the label must still be active.
    clock.set(at(3, 14, 13, 49));
    rt.advance(1.1);
    EXPECT_TRUE(daily().Rewardbtn2->child(2)->activeSelf());
    daily().OnrewardBtnClick(0);
    rt.advance(0.2);
    EXPECT_TRUE(daily().DailyrewardBgPannel->activeSelf())
        << "still counting: the tap opens the countdown view";
    EXPECT_FALSE(daily().Rewardpanel->activeSelf());
    rt.advance(0.6);
    // The large chest grows to full size while the countdown view is open and shrinks back to its
    // small resting scale when the view closes.
    EXPECT_FLOAT_EQ(daily().Rewardbtn2->localScale().x, 1);
    rt.advance(0.6);  // the amount label follows half a second later
    EXPECT_FLOAT_EQ(daily().DailyrewardBgPannel->child(0)->localScale().x, 0.7f);
    daily().OnrewardBtnClick(0);
    rt.advance(0.6);
    EXPECT_FALSE(daily().DailyrewardBgPannel->activeSelf()) << "a second tap closes it";
    EXPECT_FLOAT_EQ(daily().Rewardbtn2->localScale().x, 0.176615f);

    // Exactly three hours after the claim. The boundary itself already counts as available.
    clock.set(at(3, 14, 13, 50));
    rt.advance(1.1);
    EXPECT_FALSE(daily().Rewardbtn2->child(2)->activeSelf()) << "the countdown reached zero";
    daily().OnrewardBtnClick(0);
    // One frame is enough here, because only the opening of the panel is checked and not its
    // animation.
    rt.step(1.0 / 60);
    EXPECT_TRUE(daily().Rewardpanel->activeSelf());
}

// Follows one claim into everything it leaves behind: the item key, the hidden chest, the worn
// option, both claim records and the reminder count. The second half calls the claim handler
// directly to check its guard.
TEST_F(DailyrewardTest, ClaimUnlocksWearsAndRecordsTheItem) {
    // Half past midnight makes the stored hour 0, which is also what an unset key reads as. The
    // full time stored beside it shows that the claim was recorded.
    clock.set(at(3, 14, 0, 30));
    load();
    editFemale(kit::rewardCategory(kit::kFemale));
    claim(3);
    const std::string key = kit::rewardButtonName(kit::kFemale, 3);
    EXPECT_EQ(prefs.getInt(key), 1);
    EXPECT_FALSE(daily().Rewardbtn[3]->activeSelf());
    EXPECT_EQ(gm->OptionNumFullCloth, rewardOption(3));
    EXPECT_EQ(prefs.getInt("dealyRew_Date"), 14);
    EXPECT_EQ(prefs.getInt("dealyRew_hour"), 0) << "a claim after midnight stores hour 0";
    EXPECT_EQ(prefs.getInt("dealyRew_min"), 30);
    EXPECT_EQ(prefs.getString("dealyRew_Time"), "2024-03-14 00:30:00");
    EXPECT_FALSE(daily().Rewardpanel->activeSelf());
    // The clock still stands at the moment of the claim, so the wait has only just begun.
    EXPECT_FALSE(daily().rewardAvailable());
    // `Number` goes up each time a reminder is computed, so a claim must have computed at least
    // one.
    EXPECT_GE(prefs.getInt("Number"), 1);
    EXPECT_EQ(prefs.getInt("first"), 1);
    EXPECT_EQ(prefs.getInt("dealyRew_Date1"), 0) << "the male reward keeps its own claim";

    // The guard: without openLoack a second claim does nothing.
    daily().rewardedDress = 4;
    // The claim handler takes its item from `rewardedDress`. The claim above has used up the
    // permission, so item 4 stays locked until `openLoack` grants a new one.
    daily().onClameBtnclick();
    EXPECT_EQ(prefs.getInt(kit::rewardButtonName(kit::kFemale, 4)), 0);
    daily().openLoack();
    daily().onClameBtnclick();
    EXPECT_EQ(prefs.getInt(kit::rewardButtonName(kit::kFemale, 4)), 1);
    EXPECT_EQ(gm->OptionNumFullCloth, rewardOption(4))
        << "the item just claimed goes on, not the last in order";
    // Only a minute after the last claim. The handler itself does not check the three hours; that
    // is decided earlier, when a chest is tapped.
    clock.set(at(3, 14, 0, 31));
    // Going back from 4 to 1 matters: code that wore the highest claimed reward would still show 4
    // here.
    daily().rewardedDress = 1;
    daily().openLoack();
    daily().onClameBtnclick();
    EXPECT_EQ(gm->OptionNumFullCloth, rewardOption(1));
    EXPECT_FALSE(daily().Rewardbtn[4]->activeSelf());
}

// During a claim the canvas switches to camera space so that the character's sprites can appear in
// front of it. The title has to move out of their way for that time and return to `titleAtTop`
// afterwards.
TEST_F(DailyrewardTest, TheTitleStaysClearOfTheCharacterShownInFrontOfThePanel) {
    clock.set(at(3, 14, 10, 0));
    load();
    editFemale(kit::rewardCategory(kit::kFemale));
    daily().OnrewardBtnClick(0);
    rt.advance(4.5);
    ASSERT_NE(daily().title.get(), nullptr);
    press(daily().Rewardpanel->child(2));
    // Half a second into the claim, while the character is on show and before the panel closes.
    rt.advance(0.5);
    ASSERT_EQ(daily().canvas->renderMode(), tb::RenderMode::ScreenSpaceCamera)
        << "the character shows in front";

    // Every sprite drawn in front of the canvas now, but the full-screen backdrop.
    tb::Camera* cam = tb::Camera::main(rt);
    ASSERT_NE(cam, nullptr);
    const int w = rt.screen.width, h = rt.screen.height;
    // Title and sprites are compared in screen pixels, the one space shared by a canvas rectangle
    // and world bounds.
    const tb::Rect title = tb::RectTransform::of(*daily().title).screenRect();
    int sprites = 0;
    for (tb::SpriteRenderer* sr : rt.findObjectsOfType<tb::SpriteRenderer>()) {
        if (!sr->isActiveAndEnabled() || !sr->sprite()) continue;
        const auto [lo, hi] = sr->bounds();
        const tb::Vec2 a = cam->worldToScreen(lo, w, h), b = cam->worldToScreen(hi, w, h);
        // Projection may flip an axis, so the corners are sorted again before they are used as
        // edges.
        const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y),
                    y1 = std::max(a.y, b.y);
        // Anything covering at least 80% of the screen is taken for the backdrop. On a 1280 x 720
        // screen that would be 737,280 pixels or more.
        if ((x1 - x0) * (y1 - y0) >= 0.8f * static_cast<float>(w * h)) continue;
        ++sprites;
        // The comparisons are strict, so a sprite that merely touches the title's edge does not
        // count as covering it.
        const bool overlaps =
            x0 < title.xMax() && x1 > title.xMin() && y0 < title.yMax() && y1 > title.yMin();
        EXPECT_FALSE(overlaps) << sr->gameObject().name() << " covers the title";
    }
    // Without this count the loop would also pass when no sprite was drawn at all.
    EXPECT_GT(sprites, 0) << "the worn character is drawn";
    // The effect's children are canvas objects without sprite bounds, so their own screen
    // rectangles are compared with the title.
    for (tb::GameObject* s : daily().ParticleSystem->children()) {
        const tb::Rect r = tb::RectTransform::of(*s).screenRect();
        const bool overlaps = r.xMin() < title.xMax() && r.xMax() > title.xMin() && r.yMin() < title.yMax() &&
                              r.yMax() > title.yMin();
        EXPECT_FALSE(overlaps) << s->name() << " covers the title";
    }

    rt.advance(3.5);
    EXPECT_EQ(daily().canvas->renderMode(), tb::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(tb::RectTransform::of(*daily().title).anchoredPosition(), daily().titleAtTop)
        << "back on top for the next claim";
}

// Nine rewards are marked as claimed in the store before loading, which leaves only number 9 for
// the panel. Claiming it hides the whole row, but the object stays until the scene is loaded
// again, and the male reward survives that.
TEST_F(DailyrewardTest, TenthClaimHidesAllAndTheNextStartRemovesTheReward) {
    for (int i = 0; i < 9; ++i) prefs.setInt(kit::rewardButtonName(kit::kFemale, i), 1);
    load();
    ASSERT_NE(find("Dailyreward"), nullptr);
    editFemale(kit::rewardCategory(kit::kFemale));
    claim(9);
    for (auto& b : daily().Rewardbtn) EXPECT_FALSE(b->activeSelf());
    EXPECT_NE(find("Dailyreward"), nullptr) << "removed only at the next start";
    rt.loadScene("Main");
    // Two frames pass before the check, to give the removal time to take effect after the load.
    rt.step(1.0 / 60);
    rt.step(1.0 / 60);
    EXPECT_EQ(find("Dailyreward"), nullptr);
    EXPECT_NE(find("Dailyreward1"), nullptr);
}

// Each call adds one to `Number`, without a claim having been made.
TEST_F(DailyrewardTest, ReminderCountsEveryComputation) {
    load();
    clock.set(at(3, 14, 10, 15));
    for (int i = 1; i <= 3; ++i) {
        daily().ScadualNotification();
        EXPECT_EQ(prefs.getInt("Number"), i);
    }
    // The hour may be any of three, so a range is checked. It is stored on the 12-hour clock,
    // where 19, 20 and 21 become 7, 8 and 9, and is only complete together with the PM key.
    const int hour = prefs.getInt("DaliyRewardHour");
    EXPECT_EQ(prefs.getInt("DaliyRewardDate"), 15);
    EXPECT_TRUE(hour >= 7 && hour <= 9) << hour;  // 19:15 .. 21:15 on the 12-hour clock
    EXPECT_EQ(prefs.getInt("DaliyRewardmin"), 15);
    EXPECT_EQ(prefs.getString("DaliyRewardAmPm"), "PM");
}

// The wobble changes scale and angle, so a tap must not just stop it but put the chest back at
// full scale and angle 0. Both are checked right after the tap, with no frame in between.
TEST_F(DailyrewardTest, ChestsWobbleWhileAvailableAndStopOnTap) {
    load();
    editFemale(kit::rewardCategory(kit::kFemale));
    rt.advance(1.5);
    tb::GameObject* chest = daily().Rewardbtn[0]->child(1);
    auto* fx = chest->getComponent<RewardChesteffect>();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->enabled());
    // `currectScale` is the size the wobble works around, and it must be the full scale and not
    // some size from the middle of an animation.
    EXPECT_FLOAT_EQ(fx->currectScale.x, daily().fullScale);
    daily().OnrewardBtnClick(0);
    EXPECT_FALSE(fx->enabled());
    EXPECT_FLOAT_EQ(chest->localScale().x, daily().fullScale);
    EXPECT_FLOAT_EQ(chest->localEulerAngles().z, 0);
}

// The male reward uses the same key names with a "1" at the end. A claim there must leave the
// female keys at their unset value of 0 and the female reward still available.
TEST_F(DailyrewardTest, TheMaleRewardKeepsItsOwnKeys) {
    clock.set(at(3, 14, 9, 20));
    load();
    gm->call("StartNewGame", 2);
    rt.step(1.0 / 60);
    cc->SelectedButton(kit::rewardCategory(kit::kMale));
    DailyRewardBase& male = *objects.male;
    EXPECT_EQ(male.typeName(), "Dailyreward1");
    male.OnrewardBtnClick(2);
    rt.advance(4.5);
    press(male.Rewardpanel->child(2));
    rt.advance(4);
    EXPECT_EQ(prefs.getInt(kit::rewardButtonName(kit::kMale, 2)), 1);
    EXPECT_EQ(prefs.getInt("dealyRew_hour1"), 9);
    EXPECT_EQ(prefs.getInt("first1"), 1);
    EXPECT_EQ(prefs.getInt("DaliyRewardDate1"), 15) << "the reminder falls on the next day";
    EXPECT_EQ(prefs.getInt("dealyRew_hour"), 0) << "the female keys are left alone";
    EXPECT_EQ(prefs.getInt("first"), 0);
    EXPECT_FALSE(male.rewardAvailable());
    EXPECT_TRUE(daily().rewardAvailable());
    // The male reward is worn as a shirt, while the female one goes into `OptionNumFullCloth`.
    for (const auto& item : kit::items(kit::kMale, kit::rewardCategory(kit::kMale))) {
        if (item.reward == 2) {
            EXPECT_EQ(gm->OptionNumShirt, item.option);
        }
    }
}

// With `isNotify` set, the panel shows no Claim button and claims reward 5 by itself within four
// seconds. The flag is cleared on the way, so the next opening is an ordinary one.
TEST_F(DailyrewardTest, NotifiedPanelClaimsByItselfAndTheGlowPulses) {
    load();
    editFemale(kit::rewardCategory(kit::kFemale));
    daily().isNotify = true;
    daily().OnrewardBtnClick(5);
    rt.advance(1.0);
    EXPECT_FALSE(daily().Rewardpanel->child(2)->activeSelf()) << "no claim button to press";
    rt.advance(3.0);
    EXPECT_FALSE(daily().isNotify);
    EXPECT_EQ(prefs.getInt(kit::rewardButtonName(kit::kFemale, 5)), 1);
    EXPECT_EQ(gm->OptionNumFullCloth, rewardOption(5));

    // The glow climbs to full and then swings between 0.45 and 1.05.
    auto* glow = daily().Rewardpanel->child(4)->child(0)->getComponent<tb::Graphic>();
    // The start values lie outside the glow's range, so the first sample replaces both.
    float low = 2, high = 0;
    for (int i = 0; i < 60; ++i) {
        rt.step(0.05);
        // The first 31 steps, about 1.5 seconds, are left out because the glow is still climbing
        // and would pull the minimum down. The tolerance allows for samples that fall just beside
        // a turning point.
        if (i > 30) {
            low = std::min(low, glow->color().a);
            high = std::max(high, glow->color().a);
        }
    }
    EXPECT_NEAR(low, 0.45f, 0.051f);
    EXPECT_NEAR(high, 1.05f, 0.051f);
}

// Each record is made the newer one in turn. At 12:00 the full time of 08:00 alone would allow a
// claim, but the keys say 11:00, so the reward is held back.
TEST_F(DailyrewardTest, TheLaterOfTheTwoClaimRecordsCounts) {
    load();
    clock.set(at(3, 14, 12, 0));
    // A claim written only to the day and hour keys, after the full time's claim.
    prefs.setString("dealyRew_Time", "2024-03-14 08:00:00");
    prefs.setInt("dealyRew_Date", 14);
    prefs.setInt("dealyRew_hour", 11);
    prefs.setInt("dealyRew_min", 0);
    EXPECT_FALSE(daily().rewardAvailable()) << "the claim at 11:00 is an hour old";
    // And the other way round: the full time is the later one.
    prefs.setString("dealyRew_Time", "2024-03-14 11:30:00");
    // Now the keys are the older record at 06:00. The full time of 11:30 decides, which makes the
    // reward available at exactly 14:30.
    prefs.setInt("dealyRew_hour", 6);
    EXPECT_FALSE(daily().rewardAvailable());
    clock.set(at(3, 14, 14, 30));
    EXPECT_TRUE(daily().rewardAvailable());
}

TEST_F(DailyrewardTest, ASecondRewardInOneRunOffersItsClaimAtOnce) {
    clock.set(at(3, 14, 8, 0));
    load();
    editFemale(kit::rewardCategory(kit::kFemale));
    claim(2);
    ASSERT_EQ(prefs.getInt(kit::rewardButtonName(kit::kFemale, 2)), 1);

    // Three hours later, same run: the panel opens with a Claim button that takes taps as soon
    // as it shows, and the claim closes the panel again.
    clock.set(at(3, 14, 11, 1));
    rt.advance(1.1);
    daily().OnrewardBtnClick(5);
    rt.advance(3.3);
    tb::GameObject* claimButton = daily().Rewardpanel->child(2);
    EXPECT_TRUE(claimButton->activeInHierarchy());
    press(claimButton);
    // The item is unlocked by the press itself. The wait that follows is only for the panel to
    // close.
    EXPECT_EQ(prefs.getInt(kit::rewardButtonName(kit::kFemale, 5)), 1);
    rt.advance(4);
    EXPECT_FALSE(daily().Rewardpanel->activeSelf());
}

// The large chest names no reward, so it must pick the lowest unclaimed one, here 0, and switch
// from Hair to the reward's own category to wear it.
TEST_F(DailyrewardTest, TheLargeChestOpensTheRewardOrTheCountdown) {
    clock.set(at(3, 14, 8, 0));
    load();
    editFemale(kit::Hair);  // another category is open
    daily().OnLargeChestClick();
    rt.advance(4.5);
    ASSERT_TRUE(daily().Rewardpanel->activeSelf());
    press(daily().Rewardpanel->child(2));
    rt.advance(4);
    EXPECT_EQ(prefs.getInt(kit::rewardButtonName(kit::kFemale, 0)), 1) << "the first reward not yet claimed";
    EXPECT_EQ(gm->OptionNumFullCloth, rewardOption(0)) << "worn in its own category";

    // The clock has not moved since the claim at 08:00, so the same tap now leads to the countdown
    // view.
    daily().OnLargeChestClick();
    rt.advance(0.2);
    EXPECT_TRUE(daily().DailyrewardBgPannel->activeSelf()) << "nothing available: the countdown view";
    EXPECT_FALSE(daily().Rewardpanel->activeSelf());
}

#pragma once
// The daily reward: ten reward buttons on item thumbnails and a large chest with the countdown.
// A reward comes three hours after the last claim or on the next calendar day; claiming it
// unlocks its item for good (the button's object name is its preference key), puts it on, plays
// the claim effect and records the next reminder time. `Dailyreward` serves the female items and
// `Dailyreward1` the male ones; they differ only in some of their preference keys.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"
#include "platform/services/Clock.h"
#include "platform/ui/Signal.h"

namespace tb {
class Canvas;
}

// The preference keys one daily reward writes (and reads back for its own claims).
struct DailyRewardKeys {
    const char* claimDate;  // day of the month of the last claim
    const char* claimHour;  // hour 0..23
    const char* claimMin;
    const char* claimTime;  // the full local time of the last claim, "YYYY-MM-DD HH:MM:SS"
    const char* reminderDate;
    const char* reminderHour;  // 12-hour clock
    const char* reminderMin;
    const char* reminderAmPm;  // "AM" / "PM"
    const char* first;
};

class DailyRewardBase : public tb::Behaviour {
  public:
    static constexpr int kWaitSeconds = 3 * 3600;

    // ---- scene-provided
    tb::Ref<tb::GameObject> GameManager;  // found by tag at start
    std::vector<tb::Ref<tb::GameObject>> toggleItems;
    float fullScale = 0.7f;
    tb::Ref<tb::Canvas> canvas;
    tb::Ref<tb::GameObject> Rewardpanel;
    std::vector<tb::Ref<tb::GameObject>> Rewardbtn;  // object names are the claim keys
    tb::Ref<tb::GameObject> Rewardbtn2;              // the large chest with the countdown
    tb::Ref<tb::GameObject> ParticleSystem;
    tb::Ref<tb::GameObject> DailyrewardBgPannel;
    tb::Ref<tb::GameObject> Popup;
    // The panel's title and where it rests: at the top while the panel covers the character,
    // below the character's feet while the character shows in front of the panel.
    tb::Ref<tb::GameObject> title;
    tb::Vec2 titleAtTop, titleBelowCharacter;
    std::vector<tb::SpritePtr> popUpSprite;
    bool isNotify = false;
    // The item panel of this reward's character: the large chest shows only while it does.
    tb::Ref<tb::GameObject> itemPanel;

    // ---- captured at start, state
    tb::Vec3 position;
    tb::Vec3 currentScaleOfrewardChest;
    tb::Vec3 currentPosOfrewardChest;
    tb::Vec3 FinalposOfchest;
    int rewardAmount = 0;
    int rewardedDress = 0;
    tb::Ref<tb::Behaviour> sc;
    bool canGiveDailyReward = true;

    DailyRewardBase(DailyRewardKeys keys, int character);

    void start() override;
    void update() override;
    void onDestroy() override;

    // ---- operations
    void OnrewardBtnClick(int reward);
    // The large chest: the first reward not yet claimed, or the enlarged countdown.
    void OnLargeChestClick();
    void onClameBtnclick();
    void openLoack() { canGiveDailyReward = true; }
    void ToggleItem(bool on);
    void CheckUnlockItems();
    void CheckUnlockItems2();
    void ScadualNotification();
    void RegisterNotificationSettings() {}

    // ---- routines
    tb::Routine PlayDailyrewardTime();
    tb::Routine showLargeTimmer(bool isHide);
    tb::Routine PlayRewardAnimation();
    tb::Routine PlayRestOfClameAnimation();
    tb::Routine PlayLightAniatyion();

    // ---- the clock rules, also for tests and the state dump
    // When the last claim was, or nothing when there is none (the reward is then available).
    std::optional<tb::LocalTime> lastClaim() const;
    bool rewardAvailable() const;
    // Seconds since the last claim (0 and up); 0 when there is none.
    long long secondsSinceClaim() const;
    // "hh:mm:ss" for a number of seconds left.
    static std::string countdownText(long long secondsLeft);
    // The reminder time computed at `now`, with the random choice 19..21 given.
    static tb::LocalTime reminderTime(const tb::LocalTime& now, int r);
    const DailyRewardKeys& keys() const { return keys_; }

  protected:
    tb::LocalTime now() const;
    bool claimed(int index) const;

  private:
    void scaleChest(tb::GameObject* button, float x, float y);
    void moveChestTo(tb::GameObject* button, float y);
    void recordReminder(const tb::LocalTime& at);
    tb::GameObject* rewardButton(int index) const;
    tb::GameObject* claimButton() const;
    void placeTitle(tb::Vec2 at);

    DailyRewardKeys keys_;
    int character_;
    tb::Connection claimHandler_;
    std::string claimedItemName_;  // for the log
};

class Dailyreward : public DailyRewardBase {
  public:
    Dailyreward();
    void clear();  // deletes every key of the preference store
    std::string_view typeName() const override { return "Dailyreward"; }
};

class Dailyreward1 : public DailyRewardBase {
  public:
    Dailyreward1();
    std::string_view typeName() const override { return "Dailyreward1"; }
};

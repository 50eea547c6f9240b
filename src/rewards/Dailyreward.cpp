/*
 * Runs the daily chest rewards of two characters: a shared base holds the behaviour, and its two
 * subclasses supply the preference keys and the character. lastClaim reads the stored claim time,
 * and rewardAvailable and secondsSinceClaim build on it for both the countdown loop and the taps.
 * A tap leads either to the enlarged countdown or to the reward panel; the claim then stores the
 * time, equips the item, plays the closing animation and updates the reminder. start must run
 * first, because the later animations use the positions and scales it records.
 */
#include "rewards/Dailyreward.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "editor/CanvasController.h"
#include "editor/EditorLinks.h"
#include "editor/GameManager.h"
#include "editor/Thumbnails.h"
#include "effects/MotionEffects.h"
#include "kit/Catalogue.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "rewards/RewardChesteffect.h"

using editor::show;

namespace {

// Keys that both daily rewards read for the reminder decision and the record condition.
constexpr const char* kReminderDate = "DaliyRewardDate";
constexpr const char* kReminderHour = "DaliyRewardHour";
constexpr const char* kReminderAmPm = "DaliyRewardAmPm";
constexpr const char* kLastClaimDate = "dealyRew_Date";
constexpr const char* kLastClaimHour = "dealyRew_hour";

// The fill grows by 1/10800 a second, rounded to five places as the bar has always done.
constexpr float kFillPerSecond = 0.00009f;
constexpr float kLargeChestScale = 0.176615f;

// Every tween here takes 0.5 seconds; waits of 0.5 or more after a tween therefore let it finish.
tb::TweenOptions popOptions() {
    tb::TweenOptions o;
    o.time = 0.5;
    o.ease = tb::Ease::OutBack;
    return o;
}

void scaleTo(tb::Runtime& rt, tb::GameObject* o, float x, float y) {
    if (!o) return;
    tb::Tweener::of(rt).scaleTo(*o, {x, y, o->localScale().z}, popOptions());
}

void moveToHeight(tb::Runtime& rt, tb::GameObject* o, float y) {
    if (!o) return;
    tb::Vec3 p = o->localPosition();
    tb::Tweener::of(rt).moveLocalTo(*o, {p.x, y, p.z}, popOptions());
}

tb::GameObject* childOf(const tb::Ref<tb::GameObject>& o, std::size_t i) {
    return o ? o->child(i) : nullptr;
}
tb::GameObject* childOf(tb::GameObject* o, std::size_t i) {
    return o ? o->child(i) : nullptr;
}

void setFill(tb::GameObject* o, float fill) {
    // A missing object or image is skipped; the clamp covers elapsed times whose product passes 1,
    // such as 12000 * 0.00009 = 1.08.
    if (auto* img = o ? o->getComponent<tb::UiImage>() : nullptr)
        img->setFillAmount(std::clamp(fill, 0.0f, 1.0f));
}

void setLabel(tb::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<tb::Text>() : nullptr) t->setText(text);
}

std::string twoDigits(long long v) {
    std::string s = std::to_string(v);
    return s.size() == 1 ? "0" + s : s;
}

// "YYYY-MM-DD HH:MM:SS", every field checked; nothing for anything else.
bool parseStamp(const std::string& s, int (&f)[6]) {
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return false;
    const int starts[6] = {0, 5, 8, 11, 14, 17};
    const int lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        const char* b = s.data() + starts[i];
        // from_chars must use up the whole field: a blank or letter inside it stops the pointer
        // short and rejects the stamp. For "2024-03-05 14:07:09" the fields become 2024, 3, 5, 14,
        // 7 and 9.
        auto [p, ec] = std::from_chars(b, b + lengths[i], f[i]);
        if (ec != std::errc{} || p != b + lengths[i]) return false;
    }
    return f[1] >= 1 && f[1] <= 12 && f[2] >= 1 && f[2] <= 31 && f[3] <= 23 && f[4] <= 59 && f[5] <= 59;
}

auto dateOf(const tb::LocalTime& t) {
    return std::make_tuple(t.year(), t.month(), t.day());
}

int hour24(int hour12, const std::string& amPm) {
    // The % 12 turns 12 into 0 first, so 12 AM gives 0, 12 PM gives 12 and 8 PM gives 20. Any text
    // other than "PM" counts as morning.
    if (amPm == "PM") return hour12 % 12 + 12;
    return hour12 % 12;
}

}  // namespace

// Operations are registered by name, and delayed calls such as the one for
// RegisterNotificationSettings reach them through that name, so a rename must be made in both
// places.
DailyRewardBase::DailyRewardBase(DailyRewardKeys keys, int character) : keys_(keys), character_(character) {
    ops_.addInt("OnrewardBtnClick", [this](int r) { OnrewardBtnClick(r); });
    ops_.add("OnLargeChestClick", [this] { OnLargeChestClick(); });
    ops_.add("onClameBtnclick", [this] { onClameBtnclick(); });
    ops_.add("openLoack", [this] { openLoack(); });
    ops_.addBool("ToggleItem", [this](bool on) { ToggleItem(on); });
    ops_.add("CheckUnlockItems", [this] { CheckUnlockItems(); });
    ops_.add("CheckUnlockItems2", [this] { CheckUnlockItems2(); });
    ops_.add("ScadualNotification", [this] { ScadualNotification(); });
    ops_.add("RegisterNotificationSettings", [this] { RegisterNotificationSettings(); });
    // The enlarged view's backdrop closes it.
    ops_.add("closeLargeTimmer", [this] { startRoutine(showLargeTimmer(false)); });
}

Dailyreward::Dailyreward()
    : DailyRewardBase({"dealyRew_Date", "dealyRew_hour", "dealyRew_min", "dealyRew_Time", "DaliyRewardDate",
                       "DaliyRewardHour", "DaliyRewardmin", "DaliyRewardAmPm", "first"},
                      kit::kFemale) {
    ops_.add("clear", [this] { clear(); });
}

void Dailyreward::clear() {
    // Deletes the entire preference store, including the other character's claims and any other
    // setting kept there.
    if (auto* p = runtime().services().get<tb::PreferenceStore>()) p->deleteAll();
}

// The separate keys let both characters be claimed independently. The reminder decision still
// reads the unsuffixed constants above, which are the first character's keys.
Dailyreward1::Dailyreward1()
    : DailyRewardBase(
          {"dealyRew_Date1", "dealyRew_hour1", "dealyRew_min1", "dealyRew_Time1", "DaliyRewardDate1",
           "DaliyRewardHour1", "DaliyRewardmin1", "DaliyRewardAmPm1", "first1"},
          kit::kMale) {}

// ---------------------------------------------------------------- clock rules

tb::LocalTime DailyRewardBase::now() const {
    if (auto* clock = runtime().services().get<tb::IClock>()) return clock->now();
    static const tb::SystemClock system;
    return system.now();
}

std::optional<tb::LocalTime> DailyRewardBase::lastClaim() const {
    tb::Runtime& rt = runtime();
    const tb::LocalTime n = now();
    std::optional<tb::LocalTime> stamped;
    if (auto* p = rt.services().get<tb::PreferenceStore>()) {
        int f[6];
        const std::string stamp = p->getString(keys_.claimTime);
        if (!stamp.empty()) {
            if (parseStamp(stamp, f))
                stamped = tb::LocalTime::fromFields(f[0], f[1], f[2], f[3], f[4], f[5], n.utcOffsetSeconds());
            else
                tb::Log::infof("{}: unreadable claim time \"{}\", using the day and hour keys", typeName(),
                               stamp);
        }
    }
    // The day, hour and minute keys (all an older installation wrote): the latest moment, up
    // to a year back, with that day of the month, hour and minute.
    std::optional<tb::LocalTime> fromFields;
    const int day = editor::getPref(rt, keys_.claimDate);
    // A day outside 1 to 31 means these keys hold no claim; hour and minute are forced into range
    // instead of rejecting it.
    if (day >= 1 && day <= 31) {
        const int hour = std::clamp(editor::getPref(rt, keys_.claimHour), 0, 23);
        const int minute = std::clamp(editor::getPref(rt, keys_.claimMin), 0, 59);
        int year = n.year(), month = n.month();
        // Steps back from the current month, at most twelve months. On 5 March with day 31 stored,
        // 31 March lies in the future, February has no 31st, and 31 January is taken.
        for (int k = 0; k <= 12 && !fromFields; ++k) {
            const tb::LocalTime c =
                tb::LocalTime::fromFields(year, month, day, hour, minute, 0, n.utcOffsetSeconds());
            if (c.day() == day && c <= n) fromFields = c;
            if (--month == 0) {
                month = 12;
                --year;
            }
        }
    }
    // Both written by one claim, the full time is the same minute plus its seconds; when they
    // disagree a claim was written to one of them alone, and the later claim is the last one.
    if (stamped && fromFields) return *fromFields > *stamped ? fromFields : stamped;
    return stamped ? stamped : fromFields;
}

bool DailyRewardBase::rewardAvailable() const {
    const auto claim = lastClaim();
    if (!claim) return true;
    const tb::LocalTime n = now();
    // Either the full wait has passed or the calendar date has moved on: a claim at 23:50 frees
    // the next reward at midnight. With the clock set back before the claim both tests fail.
    return n >= claim->addSeconds(kWaitSeconds) || dateOf(n) > dateOf(*claim);
}

long long DailyRewardBase::secondsSinceClaim() const {
    const auto claim = lastClaim();
    // Never claimed counts as zero seconds; rewardAvailable covers that case separately. A claim
    // later than the clock also gives zero, so elapsed time is never negative.
    if (!claim) return 0;
    return std::max<long long>(0, now().secondsSinceEpoch() - claim->secondsSinceEpoch());
}

std::string DailyRewardBase::countdownText(long long left) {
    left = std::max<long long>(0, left);
    // With 3725 seconds left this gives 5 seconds and 62 whole minutes, which split into 2 minutes
    // and 1 hour, shown as 01:02:05.
    const long long seconds = left % 60;
    const long long totalMinutes = left / 60;
    const long long minutes = totalMinutes % 60;
    const long long hours = (totalMinutes / 60) % 60;
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

tb::LocalTime DailyRewardBase::reminderTime(const tb::LocalTime& n, int r) {
    const int h = n.hour();
    // The offset lands on the following day. At 9 with r = 20 it is 24 - 9 + 20 = 35 hours, giving
    // 20:00 tomorrow; 20 to 22 keep their hour, and 23 goes to 20:00 by adding 21.
    int offset;
    if (h >= 20 && h <= 22)
        offset = 24;
    else if (h == 23)
        offset = 21;
    else
        offset = 24 - h + r;
    return n.addHours(offset);
}

bool DailyRewardBase::claimed(int index) const {
    tb::GameObject* b = rewardButton(index);
    // The button's name doubles as its preference key, so renaming a button in the scene forgets
    // its claim.
    return b && editor::getPref(runtime(), b->name()) == 1;
}

tb::GameObject* DailyRewardBase::rewardButton(int index) const {
    if (index < 0 || index >= static_cast<int>(Rewardbtn.size())) return nullptr;
    return Rewardbtn[static_cast<std::size_t>(index)].get();
}

void DailyRewardBase::placeTitle(tb::Vec2 at) {
    if (tb::GameObject* t = title.get()) tb::RectTransform::of(*t).setAnchoredPosition(at);
}

tb::GameObject* DailyRewardBase::claimButton() const {
    return childOf(Rewardpanel, 2);
}

// ---------------------------------------------------------------- lifecycle

void DailyRewardBase::start() {
    tb::Runtime& rt = runtime();
    sc = editor::find<editor::SoundCues>(rt);
    GameManager = rt.findWithTag("GameManager");

    if (Rewardpanel) {
        for (std::size_t i = 0; i < Rewardpanel->childCount(); ++i) {
            tb::GameObject* c = Rewardpanel->child(i);
            // The first child's resting place is kept in position, and it is lowered by 200 here
            // so PlayRewardAnimation can raise it back to position.y.
            if (i == 0) {
                position = c->localPosition();
                c->setLocalPosition({position.x, position.y - 200, position.z});
            }
            // Flat, with depth 1: a zero depth scale would leave the claim button untappable.
            c->setLocalScale({0, 0, 1});
        }
    }
    // The first button's chest stands for all of them: its height and scale are what the chests
    // return to after a claim.
    if (tb::GameObject* chest = childOf(rewardButton(0), 1)) {
        currentPosOfrewardChest = chest->localPosition();
        currentScaleOfrewardChest = chest->localScale();
    }
    FinalposOfchest = {60, 0, 0};

    startRoutine(PlayDailyrewardTime());
    CheckUnlockItems2();
}

void DailyRewardBase::update() {
    // The large chest belongs to its character's editor.
    if (itemPanel && Rewardbtn2) {
        const bool wanted = itemPanel->activeInHierarchy();
        if (Rewardbtn2->activeSelf() != wanted) Rewardbtn2->setActive(wanted);
    }
}

void DailyRewardBase::onDestroy() {
    // The click handler captures this; left connected, a tap on a claim button that outlives the
    // component would call into a destroyed object.
    claimHandler_.disconnect();
}

void DailyRewardBase::CheckUnlockItems2() {
    int count = 0;
    for (int i = 0; i < static_cast<int>(Rewardbtn.size()); ++i)
        if (claimed(i)) {
            show(rewardButton(i), false);
            ++count;
        }
    // Ten claimed rewards end the feature: the component's own object is destroyed, so nothing may
    // rely on it after this call.
    if (count == 10) {
        tb::Log::infof("{}: every reward is claimed", typeName());
        runtime().destroy(&gameObject());
    }
}

void DailyRewardBase::ToggleItem(bool on) {
    for (auto& o : toggleItems) show(o.get(), on);
}

void DailyRewardBase::scaleChest(tb::GameObject* button, float x, float y) {
    // Child 1 of a reward button is its chest; child 0 holds the fill, and child 2 of the large
    // button the countdown text.
    scaleTo(runtime(), childOf(button, 1), x, y);
}

void DailyRewardBase::moveChestTo(tb::GameObject* button, float y) {
    moveToHeight(runtime(), childOf(button, 1), y);
}

// ---------------------------------------------------------------- countdown

tb::Routine DailyRewardBase::PlayDailyrewardTime() {
    // Remembers which look is showing, so the chests are dressed up once when a reward becomes
    // available and put back once when it is taken, while the fill and text are refreshed on the
    // waiting ticks.
    bool isRunningAnimation = false;
    for (;;) {
        // Read from the clock every tick, so the countdown and the tap test always agree.
        const bool available = rewardAvailable();
        const long long totalTimePassedSec = secondsSinceClaim();
        const long long timeLeftinsec = kWaitSeconds - totalTimePassedSec;
        if (available && !isRunningAnimation) {
            isRunningAnimation = true;
            for (auto& b : Rewardbtn) {
                show(childOf(b, 2), false);
                setFill(childOf(b, 0), 1);
            }
            show(childOf(Rewardbtn2, 2), false);
            setFill(childOf(Rewardbtn2, 0), 1);
            for (auto& b : Rewardbtn) {
                scaleChest(b.get(), fullScale, fullScale);
                moveChestTo(b.get(), FinalposOfchest.y);
            }
            scaleChest(Rewardbtn2.get(), fullScale, fullScale);
            // Longer than the 0.5 second tween, so the chest effect is added at full size.
            co_await tb::WaitSeconds{0.6};
            for (auto& b : Rewardbtn) rewards::addChestEffect(childOf(b, 1));
            rewards::addChestEffect(childOf(Rewardbtn2, 1));
        } else if (!available && isRunningAnimation) {
            isRunningAnimation = false;
            for (auto& b : Rewardbtn)
                scaleChest(b.get(), currentScaleOfrewardChest.x, currentScaleOfrewardChest.x);
            scaleChest(Rewardbtn2.get(), currentScaleOfrewardChest.x, currentScaleOfrewardChest.x);
        } else if (!available) {
            // One hour since the claim gives 3600 * 0.00009 = 0.324 of the bar. The tick that
            // shrinks the chests skips this, and the next one a second later catches up.
            const float fill = static_cast<float>(totalTimePassedSec) * kFillPerSecond;
            for (auto& b : Rewardbtn) setFill(childOf(b, 0), fill);
            show(childOf(Rewardbtn2, 2), true);
            setFill(childOf(Rewardbtn2, 0), fill);
            setLabel(childOf(Rewardbtn2, 2), countdownText(timeLeftinsec));
        }
        co_await tb::WaitSeconds{1};
    }
}

// ---------------------------------------------------------------- tapping and claiming

void DailyRewardBase::OnrewardBtnClick(int reward) {
    // Stored before the availability test; onClameBtnclick and CheckUnlockItems later read it as
    // the index of the reward being claimed.
    rewardedDress = reward;
    if (!rewardAvailable()) {
        // While waiting, a tap toggles the enlarged countdown: an active backdrop passes false and
        // closes it, otherwise it opens. A missing backdrop counts as closed.
        startRoutine(showLargeTimmer(!(DailyrewardBgPannel && DailyrewardBgPannel->activeSelf())));
        return;
    }
    // The panel opens only while a reward is available, so it always offers its claim (the
    // guard would otherwise stay shut after the first claim of a run and trap the player).
    canGiveDailyReward = true;
    for (auto& b : Rewardbtn) rewards::removeChestEffect(childOf(b, 1));
    rewards::removeChestEffect(childOf(Rewardbtn2, 1));
    startRoutine(PlayRewardAnimation());
}

void DailyRewardBase::OnLargeChestClick() {
    // The large chest has no reward of its own and stands for the first unclaimed button; with
    // none left the tap does nothing.
    int first = -1;
    for (int i = 0; i < static_cast<int>(Rewardbtn.size()) && first < 0; ++i)
        if (rewardButton(i) && !claimed(i)) first = i;
    if (first < 0) return;
    // A claim dresses the current category, so open the reward's own item bar first.
    if (rewardAvailable())
        if (tb::GameObject* o = runtime().findWithTag("CanvasController"))
            if (auto* cc = o->getComponent<CanvasController>())
                cc->SelectedButton(kit::rewardCategory(character_));
    OnrewardBtnClick(first);
}

tb::Routine DailyRewardBase::showLargeTimmer(bool isHide) {
    tb::Runtime& rt = runtime();
    co_await tb::NextFrame{};
    // True opens the enlarged view and false closes it.
    if (isHide) {
        show(DailyrewardBgPannel.get(), true);
        ToggleItem(false);
        for (auto& b : Rewardbtn) show(b.get(), true);
        for (int i = 0; i < static_cast<int>(Rewardbtn.size()); ++i)
            if (claimed(i)) show(rewardButton(i), false);
        show(Rewardbtn2.get(), true);
        if (Rewardbtn2) Rewardbtn2->setLocalScale({0.7f, 0.7f, 1});
        tb::GameObject* amount = childOf(DailyrewardBgPannel, 0);
        setLabel(amount, std::to_string(rewardAmount));
        // Starts at zero scale and grows only after the half-second wait, once the large chest has
        // reached full size.
        if (amount) amount->setLocalScale({0, 0, 1});
        scaleTo(rt, Rewardbtn2.get(), 1, 1);
        co_await tb::WaitSeconds{0.5};
        scaleTo(rt, childOf(DailyrewardBgPannel, 0), 0.7f, 0.7f);
    } else {
        show(DailyrewardBgPannel.get(), false);
        ToggleItem(true);
        scaleTo(rt, Rewardbtn2.get(), kLargeChestScale, kLargeChestScale);
    }
}

tb::Routine DailyRewardBase::PlayRewardAnimation() {
    tb::Runtime& rt = runtime();
    ToggleItem(false);
    // isNotify means the claim is made without a tap: the button stays hidden and onClameBtnclick
    // is called at the end of this routine.
    if (isNotify) show(claimButton(), false);
    // The claim button grows in later; until then it is not drawn, so nothing untappable shows.
    if (tb::GameObject* claim = claimButton()) claim->setLocalScale({0, 0, 1});
    show(Rewardpanel.get(), true);
    placeTitle(titleAtTop);
    setLabel(childOf(Rewardpanel, 5), std::to_string(rewardAmount));

    scaleTo(rt, childOf(Rewardpanel, 0), 0.4f, 0.4f);
    co_await tb::WaitSeconds{1};
    moveToHeight(rt, childOf(Rewardpanel, 0), position.y);
    co_await tb::WaitSeconds{0.2};
    scaleTo(rt, childOf(Rewardpanel, 3), 0.4f, 0.4f);
    co_await tb::WaitSeconds{0.5};
    rewards::addChestEffect(childOf(Rewardpanel, 3));
    co_await tb::WaitSeconds{1.5};
    // The claim button takes taps from the moment it shows (a claim earlier in the run hid it).
    tb::GameObject* claim = claimButton();
    // Drops an earlier connection first, so opening the panel twice does not leave two handlers on
    // one button.
    claimHandler_.disconnect();
    if (claim && !isNotify) {
        claim->setActive(true);
        if (auto* button = claim->getComponent<tb::Button>())
            claimHandler_ = button->onClick.connect([this] { onClameBtnclick(); });
    }
    scaleTo(rt, claim, 0.4f, 0.4f);
    co_await tb::WaitSeconds{0.6};

    claim = claimButton();
    if (claim) {
        bool pulsing = false;
        // A previous claim leaves its effects disabled on the button, so just enabled ones count;
        // otherwise the button would not pulse a second time.
        for (auto* fx : claim->getComponents<ScaleBtnEffect>()) pulsing = pulsing || fx->enabled();
        if (!pulsing) claim->addComponent<ScaleBtnEffect>();
    }
    if (isNotify) {
        onClameBtnclick();
        isNotify = false;
    }
}

void DailyRewardBase::onClameBtnclick() {
    // One claim for each opening of the panel: both the button and the isNotify path arrive here,
    // and the first clears the flag.
    if (!canGiveDailyReward) return;
    canGiveDailyReward = false;
    tb::Runtime& rt = runtime();
    editor::playSound(rt, sc, "Hit");

    if (Popup) {
        if (rewardedDress >= 0 && rewardedDress < static_cast<int>(popUpSprite.size()))
            if (auto* img = Popup->getComponent<tb::UiImage>())
                img->setSprite(popUpSprite[static_cast<std::size_t>(rewardedDress)]);
        Popup->setLocalPosition({0, 0, 0});
        Popup->setLocalScale({0.4f, 0.4f, 0.4f});
        Popup->setActive(true);
    }

    if (tb::GameObject* claim = claimButton()) {
        for (auto* fx : claim->getComponents<ScaleBtnEffect>()) fx->setEnabled(false);
        // Ends a grow-in still running, so it does not go on scaling the hidden button.
        tb::Tweener::of(rt).stopAll(*claim);
        claim->setActive(false);
    }
    claimHandler_.disconnect();

    // Must come before CheckUnlockItems below, which finds the claimed reward through this
    // preference.
    if (tb::GameObject* b = rewardButton(rewardedDress)) editor::setPref(rt, b->name(), 1);
    rewardAmount = editor::getPref(rt, "CurrentReward");

    const tb::LocalTime n = now();
    // The claim is stored twice, as day, hour and minute and as a full stamp. lastClaim reads both
    // and takes the later, so the two must be written from the same n.
    editor::setPref(rt, keys_.claimDate, n.day());
    editor::setPref(rt, keys_.claimHour, n.hour());
    editor::setPref(rt, keys_.claimMin, n.minute());
    if (auto* p = rt.services().get<tb::PreferenceStore>())
        p->setString(keys_.claimTime, n.format("yyyy-MM-dd HH:mm:ss"));
    tb::Log::infof("{}: reward {} claimed", typeName(), rewardedDress);

    startRoutine(PlayRestOfClameAnimation());
    CheckUnlockItems();
}

void DailyRewardBase::CheckUnlockItems() {
    for (int i = 0; i < static_cast<int>(Rewardbtn.size()); ++i) {
        if (!claimed(i)) continue;
        tb::GameObject* b = rewardButton(i);
        // Only the reward just claimed goes on; the earlier ones stay unlocked.
        if (i == rewardedDress) {
            auto* thumb = b->getComponentInParent<ActiveSelectionImage>();
            // The selection ring goes under the button's parent, since the button itself is hidden
            // at the end of this pass.
            if (thumb && thumb->circle && b->parent()) {
                tb::GameObject* ring = thumb->circle.get();
                ring->setParent(b->parent(), false);
                ring->setLocalPosition({0, 0, 0});
                ring->setLocalScale({0.4f, 0.4f, 0.4f});
            }
            if (thumb)
                selectItem(runtime(), GameManager, thumb->myNumber);
            else
                tb::Log::infof("{}: reward button {} is not on a thumbnail", typeName(), b->name());
        }
        b->setActive(false);
    }
}

tb::Routine DailyRewardBase::PlayRestOfClameAnimation() {
    tb::Runtime& rt = runtime();
    startRoutine(PlayLightAniatyion());
    // Camera mode lasts for the 3.1 seconds of the celebration and is set back to overlay below;
    // the title moves along with it.
    if (canvas) canvas->setRenderMode(tb::RenderMode::ScreenSpaceCamera);
    placeTitle(titleBelowCharacter);
    show(ParticleSystem.get(), true);
    co_await tb::WaitSeconds{0.1};

    show(childOf(Rewardpanel, 3), false);
    if (tb::GameObject* light = childOf(Rewardpanel, 4)) {
        light->setActive(true);
        light->setLocalScale({1, 1, 1});
    }
    scaleTo(rt, childOf(Rewardpanel, 5), 1, 1);
    co_await tb::WaitSeconds{3};

    if (canvas) canvas->setRenderMode(tb::RenderMode::ScreenSpaceOverlay);
    placeTitle(titleAtTop);
    ToggleItem(true);
    show(Rewardpanel.get(), false);
    // Our sparkles are pictures, not a burst that dies out: they go with the panel.
    show(ParticleSystem.get(), false);
    const float s = currentScaleOfrewardChest.x;
    for (auto& b : Rewardbtn) {
        scaleChest(b.get(), s, s);
        moveChestTo(b.get(), currentPosOfrewardChest.y);
    }
    show(Popup.get(), false);
    scaleChest(Rewardbtn2.get(), s, s);
    startRoutine(PlayDailyrewardTime());

    const tb::LocalTime n = now();
    const int r = editor::getPref(rt, kReminderDate);
    if (n.day() > r) {
        ScadualNotification();
    } else if (n.day() == r) {
        std::string amPm;
        if (auto* p = rt.services().get<tb::PreferenceStore>()) amPm = p->getString(kReminderAmPm);
        // The reminder hour is stored on a 12-hour scale, so it is converted before comparing: 8
        // with "PM" becomes 20, due from 20:00 on that day.
        if (n.hour() >= hour24(editor::getPref(rt, kReminderHour), amPm)) ScadualNotification();
    }
    co_await tb::WaitSeconds{0.5};
}

tb::Routine DailyRewardBase::PlayLightAniatyion() {
    tb::GameObject* light = childOf(Rewardpanel, 4);
    // Held as a Ref and tested at each step, because the loop sleeps between steps and the object
    // can go away meanwhile.
    tb::Ref<tb::GameObject> glow = childOf(light, 0);
    float n = 0;
    bool rising = true;
    for (;;) {
        // n climbs from 0 to 10.5, then swings between 4.5 and 10.5 in steps of 0.5, which makes
        // the alpha 0.45 to 1.05.
        if (n > 10) {
            rising = false;
            n -= 0.5f;
        } else {
            n += rising ? 0.5f : -0.5f;
        }
        if (auto* img = glow ? glow->getComponent<tb::Graphic>() : nullptr) {
            tb::Color c = img->color();
            c.a = n * 0.1f;
            img->setColor(c);
        }
        co_await tb::WaitSeconds{0.05};
        if (n < 5) rising = true;
    }
}

// ---------------------------------------------------------------- reminder bookkeeping

void DailyRewardBase::recordReminder(const tb::LocalTime& at) {
    tb::Runtime& rt = runtime();
    editor::setPref(rt, keys_.reminderDate, at.day());
    // hour12 loses the half of the day, so amPm below has to be written with it; hour24 needs the
    // pair.
    editor::setPref(rt, keys_.reminderHour, at.hour12());
    editor::setPref(rt, keys_.reminderMin, at.minute());
    if (auto* p = rt.services().get<tb::PreferenceStore>()) p->setString(keys_.reminderAmPm, at.amPm());
}

void DailyRewardBase::ScadualNotification() {
    tb::Runtime& rt = runtime();
    const tb::LocalTime at = reminderTime(now(), rt.random().range(19, 22));
    editor::setPref(rt, "Number", editor::getPref(rt, "Number") + 1);

    if (editor::getPref(rt, kLastClaimDate) == editor::getPref(rt, kReminderDate) &&
        editor::getPref(rt, kLastClaimHour) >= editor::getPref(rt, kReminderHour)) {
        invoke("RegisterNotificationSettings", 5);
        recordReminder(at);
    }
    // Until this key is 1 a reminder is recorded whatever the condition above said; setting it
    // makes this happen once per character.
    if (editor::getPref(rt, keys_.first) != 1) {
        recordReminder(at);
        invoke("RegisterNotificationSettings", 5);
        editor::setPref(rt, keys_.first, 1);
    }
}

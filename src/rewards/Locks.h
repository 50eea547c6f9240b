#pragma once
// The lock part of the editor, and the scene objects of the unlocks and rewards.
#include "platform/core/Runtime.h"

class CanvasController;
class DailyRewardBase;
class RewardedVideo;

namespace rewards {

// Makes every CanvasController of `rt` that wakes from now on carry the lock operations
// (GiveReward, lockItems, the prompts, ...). Calling it again is harmless.
void enableLockOperations(tb::Runtime& rt);

// The lock markers "Lock<i>" on the thumbnails of the lockable categories (from the catalogue,
// filed into cc's lock arrays by lock index), the eleven unlock prompts, the reward panel and the
// save-limit notice, under `overlays`. The item bars must be built (cc.ShowBar / ShowBar1).
void buildLockObjects(tb::Runtime& rt, CanvasController& cc, tb::GameObject& overlays);

struct RewardObjects {
    DailyRewardBase* female = nullptr;  // "Dailyreward"
    DailyRewardBase* male = nullptr;    // "Dailyreward1"
    RewardedVideo* rewardedVideo = nullptr;
};

// The two daily rewards (reward buttons on their thumbnails, the large chests, the reward panels,
// the enlarged countdown views) and the hidden rewarded-video panel. `canvas` is the editor
// canvas carrying the CanvasController; the lock objects are built first when missing.
RewardObjects buildRewardObjects(tb::Runtime& rt, tb::GameObject& canvas);

}  // namespace rewards

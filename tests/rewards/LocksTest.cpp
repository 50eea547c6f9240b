/*
 * Checks how locked items are offered and unlocked. A tap on a marker opens the category's prompt
 * and stores the lock index; the prompt tries a rewarded video first and an interstitial if none
 * is ready; the reward then hides the marker and wears the item. `GiveReward` combines two pieces
 * of shared state, the category open at that moment and `numberUnlock`, so their order matters.
 * The ad network is scripted: an ad counts as ready only after a test completes its load.
 */
#include "RewardsFixture.h"

#include <algorithm>

#include "editor/Thumbnails.h"

namespace {

// The option number of the female item whose marker has lock index `lock` in `category`.
int optionOfLock(int category, int lock) {
    for (const auto& item : kit::items(kit::kFemale, category))
        if (item.lockIndex == lock) return item.option;
    // -1 means that no item in the category has this lock index.
    return -1;
}

// Requests a video and then answers the request as the network would. The order is fixed, since
// `latestRewarded` has to return the request just made. The returned handle lets a test count
// shows and later send the reward and the closing.
std::shared_ptr<tb::ScriptedRewarded> loadedVideo(tb::ScriptedAdNetwork& net, adManager& ads) {
    ads.LoadRewardBasedVideoAd();
    auto v = net.latestRewarded();
    v->completeLoad();
    return v;
}

// The same for an interstitial. Tests that load only this one leave the video unready, which
// forces the fallback.
std::shared_ptr<tb::ScriptedInterstitial> loadedInterstitial(tb::ScriptedAdNetwork& net, adManager& ads) {
    ads.LoadAd();
    auto i = net.latestInterstitial();
    i->completeLoad();
    return i;
}

}  // namespace

// The position in a lock array is the lock index used everywhere else, so the array size, the
// marker names and the order must match the catalogue. Categories that cannot be locked have no
// array at all.
TEST_F(RewardsTest, MarkersAndPromptsComeFromTheCatalogue) {
    load();
    for (int category = 0; category < kit::kCategoryCount; ++category) {
        auto* locks = cc->lockArray(category);
        if (!kit::isLockable(category)) {
            EXPECT_EQ(locks, nullptr) << category;
            continue;
        }
        ASSERT_NE(locks, nullptr);
        ASSERT_EQ(static_cast<int>(locks->size()), kit::lockCount(category)) << category;
        for (std::size_t i = 0; i < locks->size(); ++i) {
            tb::GameObject* m = (*locks)[i].get();
            ASSERT_NE(m, nullptr) << category << " lock " << i;
            EXPECT_EQ(m->name(), "Lock" + std::to_string(i));
            // The thumbnail above the marker carries the selection ring, which moves there when
            // the item is unlocked.
            EXPECT_NE(m->getComponentInParent<ActiveSelectionImage>(), nullptr);
            EXPECT_TRUE(m->activeSelf()) << "the editor's start shows every marker";
        }
        tb::GameObject* prompt = cc->unlockPrompt(category)->get();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->name(), kit::unlockPromptName(category));
        EXPECT_FALSE(prompt->activeSelf());
    }
}

TEST_F(RewardsTest, TappingAMarkerOpensItsPromptWithItsLockIndex) {
    load();
    editFemale(kit::Hair);
    tb::GameObject* marker = cc->HairsLock[2].get();
    // A wrong text is put in first, so the check below proves that opening the prompt writes the
    // text again.
    cc->InAppPanelHair->child(0)->child(0)->child(0)->getComponent<tb::Text>()->setText("stale");
    press(marker);
    // The tapped marker's index is remembered here and later tells the reward which item to
    // unlock.
    EXPECT_EQ(cc->numberUnlock, 2);
    EXPECT_TRUE(cc->InAppPanelHair->activeSelf());
    EXPECT_EQ(cc->InAppPanelHair->child(0)->child(0)->child(0)->getComponent<tb::Text>()->text(),
              "Unlock this item for free");
    EXPECT_EQ(cc->InAppPanelHair->child(0)->child(2)->getComponent<tb::UiImage>()->sprite(), cc->video);
    press(cc->InAppPanelHair->child(0)->findDescendant("Close"));
    EXPECT_FALSE(cc->InAppPanelHair->activeSelf());
}

// Index 0 would be valid in many other categories. The reward must not fall through to one of
// them, so after the log line the background is unchanged and every marker is still shown.
TEST_F(RewardsTest, RewardWithoutLocksInTheCategoryOnlyLogs) {
    load();
    editFemale(kit::Background);
    cc->numberUnlock = 0;
    const int before = gm->OptionNumBack;
    cc->call("GiveReward");
    EXPECT_TRUE(log.contains("reward is given"));
    EXPECT_EQ(gm->OptionNumBack, before);
    for (int category = 0; category < kit::kCategoryCount; ++category) {
        if (auto* locks = cc->lockArray(category)) {
            EXPECT_EQ(markersShown(category), static_cast<int>(locks->size()));
        }
    }
}

// The index comes from the prompt opened in Hair, but the category is the one open when the reward
// arrives. Eyes lock 1 is unlocked and Hair lock 1 stays.
TEST_F(RewardsTest, RewardGoesToTheCurrentCategoryAndTheLastOpenedLock) {
    load();
    editFemale(kit::Hair);
    cc->call("ShowInAppPanelHair", 1);
    cc->SelectedButton(kit::Eyes);  // the player moved on before the reward came back
    cc->isInterstitialReward = true;
    cc->call("GiveReward");
    EXPECT_FALSE(cc->isInterstitialReward);
    EXPECT_FALSE(cc->EyesLock[1]->activeSelf());
    EXPECT_TRUE(cc->HairsLock[1]->activeSelf());
    EXPECT_EQ(gm->OptionNumEyes, optionOfLock(kit::Eyes, 1));
    // The selection ring moved onto the unlocked thumbnail.
    auto* thumb = cc->EyesLock[1]->getComponentInParent<ActiveSelectionImage>();
    // The ring is re-parented to the unlocked thumbnail, which is how the selection is shown.
    EXPECT_EQ(thumb->circle->parent(), &thumb->gameObject());

    // The marker count stays at one below the total, which is the earlier unlock alone.
    cc->numberUnlock = 99;  // outside the array: nothing unlocks
    cc->call("GiveReward");
    EXPECT_EQ(markersShown(kit::Eyes), kit::lockCount(kit::Eyes) - 1);
}

// Traces the normal path: press, short delay, video, reward. Showing the video closes the prompt
// but unlocks nothing; that waits for the network to report the reward.
TEST_F(RewardsTest, WatchedVideoUnlocksAndWearsTheItem) {
    load();
    editFemale(kit::Hair);
    auto video = loadedVideo(net, ads());
    cc->call("ShowInAppPanelHair", 0);
    press(cc->InAppPanelHair->child(0)->child(2));
    EXPECT_EQ(video->showCalls, 0) << "the attempt waits a tenth of a second";
    // Longer than the tenth of a second by which the press delays its attempt.
    rt.advance(0.2);
    EXPECT_EQ(video->showCalls, 1);
    EXPECT_FALSE(cc->InAppPanelHair->activeSelf());
    EXPECT_TRUE(cc->HairsLock[0]->activeSelf()) << "nothing is unlocked before the reward";
    EXPECT_EQ(analytics.events.back(), "ShowPoints_Rewarded");
    video->earnReward();
    video->close();
    EXPECT_FALSE(cc->HairsLock[0]->activeSelf());
    EXPECT_EQ(gm->OptionNumHairs, optionOfLock(kit::Hair, 0));
    // Reward and closing are two separate events, and together they must give the item only once.
    EXPECT_EQ(log.count("reward is given"), 1);
}

// Only an interstitial is loaded, so it replaces the video. It has no reward event of its own, so
// the item is given as soon as it is shown, and neither its opening nor its closing may give it
// again.
TEST_F(RewardsTest, InterstitialStandsInAndUnlocksBeforeItCloses) {
    load();
    editFemale(kit::Tops);
    auto inter = loadedInterstitial(net, ads());
    cc->call("ShowInAppPanelTops", 0);
    // Clears what loading logged, so the counts below cover this attempt only.
    log.clear();
    // The operation ending in "1" is the attempt itself. It runs without the delay, so no time has
    // to pass before the checks.
    cc->call("showVideoAdTops1");
    EXPECT_EQ(inter->showCalls, 1);
    EXPECT_TRUE(inter->showing());
    EXPECT_FALSE(cc->TopsLock[0]->activeSelf()) << "unlocked while the interstitial is still up";
    EXPECT_EQ(gm->OptionNumShirt, optionOfLock(kit::Tops, 0));
    EXPECT_EQ(log.count("reward is given"), 1) << "the opened handler gives no second reward";
    // The flag is logged after the reward has cleared it, hence False.
    EXPECT_TRUE(log.contains("reward interFalse"));
    EXPECT_FALSE(cc->InAppPanelTops->activeSelf());
    EXPECT_NE(std::find(analytics.events.begin(), analytics.events.end(), "ShowPoints_Interstitial"),
              analytics.events.end());
    inter->close();
    EXPECT_EQ(log.count("reward is given"), 1);
}

// In two categories the attempt logs the flag and requests the next video before giving the
// reward; Hair stands for the other order. The logged value shows the difference too: True before
// the reward clears the flag, False after it.
TEST(Rewards, GlassesAndEyebrowsLogAndReloadBeforeTheReward) {
    struct Case {
        int category;
        const char* attempt;
        bool reloadsFirst;
    };
    for (Case c :
         {Case{kit::Glasses, "showVideoAdShades1", true}, Case{kit::Eyebrows, "showVideoAdEyeBrows1", true},
          Case{kit::Hair, "showVideoAdHairs1", false}}) {
        // A new world for each case, so log lines and ad requests from one attempt cannot count
        // towards the next.
        RewardsWorld w;
        w.load();
        w.editFemale(c.category);
        loadedInterstitial(w.net, w.ads());
        w.cc->numberUnlock = 0;
        const std::size_t videosBefore = w.net.rewardeds.size();
        w.log.clear();
        w.cc->call(c.attempt);
        const int logLine = w.lineOf("reward inter");
        const int reward = w.lineOf("reward is given");
        const int reload = w.lineOf("Request_R_Video");
        ASSERT_GE(logLine, 0) << c.attempt;
        ASSERT_GE(reward, 0);
        EXPECT_EQ(logLine < reward, c.reloadsFirst) << c.attempt;
        EXPECT_EQ(reload < reward, c.reloadsFirst) << c.attempt;
        EXPECT_TRUE(w.log.contains(c.reloadsFirst ? "reward interTrue" : "reward interFalse")) << c.attempt;
        // Whatever the order, exactly one new video is requested.
        EXPECT_EQ(w.net.rewardeds.size(), videosBefore + 1);
        EXPECT_FALSE((*w.cc->lockArray(c.category))[0]->activeSelf());
    }
}

// With no ad ready the prompt stays open, its text and icon change, and one new ad of each kind is
// requested. The same button then serves as the retry.
TEST_F(RewardsTest, NothingReadySaysAdNotAvailableAndTheNextPressTriesAgain) {
    load();
    editFemale(kit::Hair);
    cc->call("ShowInAppPanelHair", 3);
    const std::size_t videos = net.rewardeds.size(), inters = net.interstitials.size();
    cc->call("showVideoAdHairs");
    rt.advance(0.2);
    tb::GameObject* dialog = cc->InAppPanelHair->child(0);
    EXPECT_EQ(dialog->child(0)->child(0)->getComponent<tb::Text>()->text(), "Ad not available");
    EXPECT_EQ(dialog->child(2)->getComponent<tb::UiImage>()->sprite(), cc->retry);
    // If both icons were the same sprite, the check before this one would prove nothing.
    EXPECT_NE(cc->retry, cc->video);
    EXPECT_TRUE(cc->InAppPanelHair->activeSelf());
    EXPECT_EQ(net.rewardeds.size(), videos + 1);
    EXPECT_EQ(net.interstitials.size(), inters + 1);

    // The video requested by the failed attempt now arrives, so the second press can show it.
    net.latestRewarded()->completeLoad();
    press(dialog->child(2));
    rt.advance(0.2);
    EXPECT_EQ(net.latestRewarded()->showCalls, 1);
    EXPECT_FALSE(cc->InAppPanelHair->activeSelf());

    // The next opening restores the normal text and icon.
    cc->call("ShowInAppPanelHair", 3);
    EXPECT_EQ(dialog->child(0)->child(0)->getComponent<tb::Text>()->text(), "Unlock this item for free");
    EXPECT_EQ(dialog->child(2)->getComponent<tb::UiImage>()->sprite(), cc->video);
}

// The counter hides that many markers from the front and is limited to the array: 2 hides two, 7
// hides all five, and 0 and -3 hide none.
TEST_F(RewardsTest, UnlockCountersHideTheFirstMarkers) {
    load();
    struct Case {
        int counter;
        int hidden;
    };
    for (Case c : {Case{2, 2}, Case{7, 5}, Case{0, 0}, Case{-3, 0}}) {
        std::vector<tb::Ref<tb::GameObject>> five;
        for (int i = 0; i < 5; ++i) five.emplace_back(&rt.createObject("Marker" + std::to_string(i)));
        // Replacing the real markers with five new ones gives each case visible markers and a
        // known count.
        cc->HairsLock = five;
        prefs.setInt("Hlock", c.counter);
        cc->call("unlockItems");
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(five[static_cast<std::size_t>(i)]->activeSelf(), i >= c.hidden)
                << c.counter << " " << i;
    }
}

// Going home shows the hair marker again and sets its counter to 0, while an unlocked pair of
// glasses stays unlocked.
TEST_F(RewardsTest, GoingHomeRelocksHairButNotGlasses) {
    load();
    editFemale(kit::Hair);
    cc->numberUnlock = 0;
    cc->call("GiveReward");
    cc->SelectedButton(kit::Glasses);
    cc->call("GiveReward");
    ASSERT_FALSE(cc->HairsLock[0]->activeSelf());
    ASSERT_FALSE(cc->ShadesLock[0]->activeSelf());
    gm->call("Home");
    EXPECT_TRUE(cc->HairsLock[0]->activeSelf());
    EXPECT_FALSE(cc->ShadesLock[0]->activeSelf());
    // With -1 as the default, a 0 here can only come from a key that was really written.
    EXPECT_EQ(prefs.getInt("Hlock", -1), 0);
}

TEST_F(RewardsTest, NoticesOpenAndClose) {
    load();
    cc->call("Activate_Limit_Panel");
    EXPECT_TRUE(cc->Limit_Panel->activeSelf());
    press(cc->Limit_Panel->findDescendant("Close"));
    EXPECT_FALSE(cc->Limit_Panel->activeSelf());
    cc->RewardPanel->setActive(true);
    cc->call("DeactivePanel");
    EXPECT_FALSE(cc->RewardPanel->activeSelf());

    // The editor's start runs the check 3 seconds in and then every 5 seconds.
    cc->IsNet = false;
    cc->NetPanel->setActive(false);
    // Still before the first check at 3 seconds.
    rt.advance(2.5);
    EXPECT_FALSE(cc->NetPanel->activeSelf());
    // Now past 3 seconds, so the first check has shown the notice.
    rt.advance(1.0);
    EXPECT_TRUE(cc->NetPanel->activeSelf());
    cc->NetPanel->setActive(false);
    // The next check is due at about 8 seconds and this wait ends at about 8.5, so a notice hidden
    // by hand comes back once more.
    rt.advance(5.0);
    EXPECT_TRUE(cc->NetPanel->activeSelf());
    cc->IsNet = true;
    cc->call("VideoAdCheck");
    EXPECT_TRUE(cc->NetPanel->activeSelf()) << "the check never hides the notice";
}

// Operation names and counter keys are spelled differently from one category to the next, so the
// table pairs them up and each pair is tried on the markers of its own category.
TEST_F(RewardsTest, EachLockableCategoryHasItsOperationsCounterAndRelocking) {
    load();
    struct Case {
        int category;
        const char *prompt, *video, *counter;
        bool relocked;
    };
    // The last column says whether `lockItems` shows the markers again. It is false for glasses,
    // accessories and full length, which keep their unlocked items.
    const Case cases[] = {
        {kit::Bottoms, "Bottoms", "Bottoms", "Block", true},
        {kit::Tops, "Tops", "Tops", "Tlock", true},
        {kit::Shoes, "Shoes", "Shoes", "Slock", true},
        {kit::Hair, "Hair", "Hairs", "Hlock", true},
        {kit::Eyes, "Eye", "Eyes", "Elock", true},
        {kit::Eyebrows, "EyeBrows", "EyeBrows", "EBlock", true},
        {kit::Mouth, "Mouth", "Mouth", "Mlock", true},
        {kit::Nose, "Nose", "Nose", "Nlock", true},
        {kit::Glasses, "Shades", "Shades", "SDlock", false},
        {kit::Accessories, "Neckless", "Neckless", "N_lock", false},
        {kit::FullLength, "FullLength", "FullLength", "FL_lock", false},
    };
    // Sets every lockable category at once, so each round starts from the same state whatever the
    // previous one changed.
    auto setAll = [&](bool shown) {
        for (const Case& c : cases)
            for (auto& marker : *cc->lockArray(c.category)) marker->setActive(shown);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        const std::string prompt = std::string("ShowInAppPanel") + c.prompt;
        const std::string video = std::string("showVideoAd") + c.video;
        for (const std::string& op : {prompt, prompt + "Deactivate", video, video + "1"})
            EXPECT_TRUE(cc->hasOp(op)) << op;
        const auto& markers = *cc->lockArray(c.category);
        // Two markers are needed: the first shows that the counter took effect, the second that it
        // stopped at 1.
        ASSERT_GE(markers.size(), 2u);

        // The counter belongs to this category: 1 unlocks its first marker only.
        setAll(true);
        prefs.setInt(c.counter, 1);
        cc->call("unlockItems");
        // Put back to 0, or this category would be unlocked again by `unlockItems` in the later
        // rounds.
        prefs.setInt(c.counter, 0);
        EXPECT_FALSE(markers[0]->activeSelf());
        EXPECT_TRUE(markers[1]->activeSelf());

        // Starting with all markers hidden, a visible one afterwards can only have been shown by
        // `lockItems`.
        setAll(false);
        cc->call("lockItems");
        EXPECT_EQ(markers[1]->activeSelf(), c.relocked);
    }
}

// The lock part belongs to the game that asked for it: a second game in the same process whose
// scene has no locks gets controllers without them.
TEST(LockPartTest, OnlyControllersOfTheRuntimeThatEnabledItCarryTheLockOperations) {
    tb::LogCapture log;
    tb::Runtime with, without;
    rewards::enableLockOperations(with);
    rewards::enableLockOperations(with);  // harmless twice
    auto controllerOf = [](tb::Runtime& rt) {
        CanvasController* cc = nullptr;
        {
            // The scope ends before the controller is returned, so its operations are queried
            // after building is finished.
            tb::Runtime::BuildScope scope(rt);
            cc = &rt.createObject("CanvasController").addComponent<CanvasController>();
        }
        return cc;
    };
    EXPECT_TRUE(controllerOf(with)->hasOp("GiveReward"));
    EXPECT_FALSE(controllerOf(without)->hasOp("GiveReward"));
    // Enabling twice has registered the lock part only once.
    EXPECT_EQ(with.service<editor::EditorHooks>().controllerParts.size(), 1u);
}

// The lock part of the editor controller: lock markers, unlock prompts, the reward hand-off and
// re-locking. The controller's own file reaches all of this by operation name only.
#include <string>

#include "ads/adManager.h"
#include "editor/CanvasController.h"
#include "editor/EditorLinks.h"
#include "editor/GameManager.h"
#include "editor/Thumbnails.h"
#include "kit/Catalogue.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "rewards/Locks.h"

using editor::show;

namespace {

// The prompt's text label and the watch button's image, by their places in the prompt.
tb::Text* promptText(tb::GameObject* prompt) {
    // Follows the first child three levels down. Each step tolerates a missing object, so a prompt
    // laid out differently gives null and setPrompt leaves that part alone.
    tb::GameObject* dialog = prompt ? prompt->child(0) : nullptr;
    tb::GameObject* holder = dialog ? dialog->child(0) : nullptr;
    tb::GameObject* label = holder ? holder->child(0) : nullptr;
    return label ? label->getComponent<tb::Text>() : nullptr;
}

tb::UiImage* watchImage(tb::GameObject* prompt) {
    tb::GameObject* dialog = prompt ? prompt->child(0) : nullptr;
    // The button is the dialog's third child, so reordering the dialog's children in the scene
    // breaks this lookup.
    tb::GameObject* watch = dialog ? dialog->child(2) : nullptr;
    return watch ? watch->getComponent<tb::UiImage>() : nullptr;
}

void setPrompt(tb::GameObject* prompt, const char* text, const tb::SpritePtr& icon) {
    if (auto* t = promptText(prompt)) t->setText(text);
    if (auto* img = watchImage(prompt)) img->setSprite(icon);
}

}  // namespace

// A null result means the category has no prompt; a non-null one may still hold an empty Ref, so
// callers go on through get().
tb::Ref<tb::GameObject>* CanvasController::unlockPrompt(int category) {
    switch (category) {
        case 1:
            return &InAppPanelBottoms;
        case 2:
            return &InAppPanelTops;
        case 3:
            return &InAppPanelShoes;
        case 4:
            return &InAppPanelHair;
        case 5:
            return &InAppPanelEye;
        case 7:
            return &InAppPanelEyeBrows;
        case 8:
            return &InAppPanelMouth;
        case 9:
            return &InAppPanelNose;
        case 10:
            return &InAppPanelShades;
        case 13:
            return &InAppPanelNeckless;
        case 16:
            return &InAppPanelFullLength;
        default:
            return nullptr;
    }
}

void CanvasController::installLockOperations(CanvasController& cc) {
    if (cc.hasOp("GiveReward")) return;  // installed already
    tb::OpTable& ops = cc.ops_;
    for (int c : kit::lockableCategories()) {
        // The prompt's own name gives its operations theirs: InAppPanelHair, ShowInAppPanelHair.
        const std::string panel = "Show" + std::string(kit::unlockPromptName(c));
        const std::string video = "showVideoAd" + std::string(kit::videoAdWord(c));
        // c is captured by value because the loop variable is gone when the operation runs; cc is
        // captured by reference and owns the table that holds these lambdas.
        ops.addInt(panel, [&cc, c](int n) { cc.ShowInAppPanel(c, n); });
        ops.add(panel + "Deactivate", [&cc, c] { cc.ShowInAppPanelDeactivate(c); });
        ops.add(video, [&cc, c] { cc.showVideoAd(c); });
        ops.add(video + "1", [&cc, c] { cc.showVideoAd1(c); });
    }
    ops.add("GiveReward", [&cc] { cc.GiveReward(); });
    ops.add("lockItems", [&cc] { cc.lockItems(); });
    ops.add("unlockItems", [&cc] { cc.unlockItems(); });
    ops.add("VideoAdCheck", [&cc] { cc.VideoAdCheck(); });
    ops.add("DeactivePanel", [&cc] { cc.DeactivePanel(); });
    ops.add("Activate_Limit_Panel", [&cc] { cc.Activate_Limit_Panel(); });
    ops.add("DeActivate_Limit_Panel", [&cc] { cc.DeActivate_Limit_Panel(); });
}

void CanvasController::ShowInAppPanel(int category, int n) {
    auto* prompt = unlockPrompt(category);
    if (!prompt) return;
    // Remembered until GiveReward, which uses it as a zero-based index into the lock array of
    // SelectButon.
    numberUnlock = n;
    // Sets both parts again, since a failed attempt leaves "Ad not available" and the retry icon
    // on the prompt.
    setPrompt(prompt->get(), "Unlock this item for free", video);
    show(prompt->get(), true);
}

void CanvasController::ShowInAppPanelDeactivate(int category) {
    editor::playSound(runtime(), sc, "ButtonClickPlay");
    if (auto* prompt = unlockPrompt(category)) show(prompt->get(), false);
}

void CanvasController::showVideoAd(int category) {
    editor::playSound(runtime(), sc, "ButtonClickPlay");
    // The advert waits 0.1 seconds behind the click sound. The delayed call goes by operation
    // name, so the "1" suffix must match the name registered in installLockOperations.
    if (kit::isLockable(category)) invoke("showVideoAd" + std::string(kit::videoAdWord(category)) + "1", 0.1);
}

// Tries a rewarded video, then an interstitial, then settles for the retry message. Category 5
// differs in its extra log lines and in logging its event after the advert call instead of before.
void CanvasController::showVideoAd1(int category) {
    tb::Runtime& rt = runtime();
    auto* prompt = unlockPrompt(category);
    tb::GameObject* panel = prompt ? prompt->get() : nullptr;
    const bool eyes = category == 5;
    adManager* ads = adManager::Instance.get();
    if (!ads) {
        // Without an ad manager nothing can be shown: the same answer as no advert ready.
        tb::Log::info("unlock attempt: no ad manager in this scene");
        setPrompt(panel, "Ad not available", retry);
        return;
    }
    // No reward is handed out in this branch; it starts the video, closes the prompt and leaves
    // numberUnlock as it is for a later GiveReward.
    if (ads->IsRewardBasedVideoAdReady()) {
        if (eyes) tb::Log::info("eyes unlock: showing the rewarded video");
        editor::playSound(rt, sc, "StopMusicPlay");
        if (!eyes) editor::logEvent(rt, "ShowPoints_Rewarded");
        ads->ShowRewardBasedVideoAd();
        show(panel, false);
        if (eyes) editor::logEvent(rt, "ShowPoints_Rewarded");
        return;
    }
    if (ads->isReadyIntersticial()) {
        if (eyes) tb::Log::info("eyes unlock: an interstitial stands in");
        if (!eyes) editor::logEvent(rt, "ShowPoints_Interstitial");
        ads->ShowAd();
        // GiveReward clears this flag, so the order below shows in the log: categories 7 and 10
        // log "reward interTrue", the others log "reward interFalse" because the reward came
        // first.
        isInterstitialReward = true;
        // Glasses and eyebrows ask for the next adverts before handing out the reward.
        const bool loadsFirst = category == 10 || category == 7;
        auto logAndReload = [&] {
            tb::Log::infof("reward inter{}", isInterstitialReward ? "True" : "False");
            ads->LoadRewardBasedVideoAd();
            ads->LoadAd();
        };
        if (loadsFirst) logAndReload();
        GiveReward();
        if (!loadsFirst) logAndReload();
        show(panel, false);
        if (eyes) editor::logEvent(rt, "ShowPoints_Interstitial");
        return;
    }
    if (eyes) tb::Log::info("eyes unlock: no advert ready");
    // Requests both kinds of advert so that a retry from the still open prompt may find one ready.
    ads->LoadRewardBasedVideoAd();
    ads->LoadAd();
    setPrompt(panel, "Ad not available", retry);
}

void CanvasController::GiveReward() {
    tb::Log::info("reward is given");
    isInterstitialReward = false;
    // Cleared before the early returns, so a reward that cannot be placed does not leave the flag
    // set.
    auto* locks = lockArray(SelectButon);
    if (!locks) return;
    // The index was set when the prompt opened, but the array is chosen by SelectButon now, so it
    // may not fit if the category changed in between.
    if (numberUnlock < 0 || numberUnlock >= static_cast<int>(locks->size())) {
        tb::Log::infof("reward: lock {} is not in category {}", numberUnlock, SelectButon);
        return;
    }
    tb::GameObject* marker = (*locks)[static_cast<std::size_t>(numberUnlock)].get();
    if (!marker) return;
    auto* thumb = marker->getComponentInParent<ActiveSelectionImage>();
    if (!thumb) {
        tb::Log::infof("reward: lock marker {} is not on a thumbnail", marker->name());
        return;
    }
    // The ring moves under the marker's parent, not the marker, so it stays visible when the
    // marker is switched off below.
    if (tb::GameObject* ring = thumb->circle.get(); ring && marker->parent()) {
        ring->setParent(marker->parent(), false);
        ring->setLocalPosition({0, 0, 0});
        ring->setLocalScale({0.4f, 0.4f, 0.4f});
    }
    if (auto* gm = gameManager()) {
        gm->OptionNum = thumb->myNumber;
        gm->Replacement();
    } else {
        tb::Log::info("reward: no GameManager to put the item on");
    }
    marker->setActive(false);
}

void CanvasController::lockItems() {
    for (int category : kit::relockedCategories())
        if (auto* locks = lockArray(category))
            for (auto& marker : *locks) show(marker.get(), true);
    // The markers of the relocked categories are all showing now, so the stored unlocks have to be
    // applied again to hide the ones already earned.
    unlockItems();
}

void CanvasController::unlockItems() {
    tb::Runtime& rt = runtime();
    for (int category : kit::lockableCategories()) {
        auto* locks = lockArray(category);
        if (!locks) continue;
        const int n = editor::getPref(rt, kit::unlockKey(category));
        const int size = static_cast<int>(locks->size());
        // The preference is a count, and the first n markers are the unlocked ones. With n = 3 and
        // two markers, k = 3 is skipped and indexes 1 and 0 are hidden; n = 0 hides nothing.
        for (int k = n; k >= 1; --k)
            if (k <= size) show((*locks)[static_cast<std::size_t>(k - 1)].get(), false);
    }
}

void CanvasController::VideoAdCheck() {
    runtime().unloadUnusedAssets();
    if (!IsNet) {
        tb::Log::info("VideoAdCheck: no connection");
        show(NetPanel.get(), true);
    }
}

void CanvasController::DeactivePanel() {
    show(RewardPanel.get(), false);
}

void CanvasController::Activate_Limit_Panel() {
    show(Limit_Panel.get(), true);
}

void CanvasController::DeActivate_Limit_Panel() {
    editor::playSound(runtime(), sc, "ButtonClickPlay");
    show(Limit_Panel.get(), false);
}

namespace rewards {

void enableLockOperations(tb::Runtime& rt) {
    // Registers the installer rather than touching a controller here; installLockOperations then
    // receives the controller and fills its table.
    rt.service<editor::EditorHooks>().addControllerPart("locks", &CanvasController::installLockOperations);
}

}  // namespace rewards

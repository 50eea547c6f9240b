#pragma once
// The editor canvas's controller: what is being edited (character and category), the category
// bar, the item bars, the drawer behind the plus button, the character holders and the pacing of
// interstitials. The lock markers, unlock prompts and reward hand-off belong to the rewards folder;
// the editor reaches them only through their operation names, so it runs (and logs) without them.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorPorts.h"
#include "editor/EditorShared.h"
#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"

namespace tb {
class Canvas;
}
class GameManager;

// The character's size on a 1792-pixel-high screen, as a share of its usual size.
inline constexpr float kTallScreenCharacterShare = 0.9f;

class CanvasController : public tb::Behaviour,
                         public CanvasControllerShared,
                         public editor::InterstitialRewardFlag,
                         public editor::ConnectivityResult {
  public:
    CanvasController();

    // ---- what is being edited
    int SelectButon = 0;  // category index 0..16
    int character = 1;    // 1 female, 2 male (CharacterButtonActive can also give 3)

    // ---- scene-provided
    std::vector<tb::Ref<tb::GameObject>> UIButtons;   // category bar, index = category
    std::vector<tb::Ref<tb::GameObject>> ShowBar;     // female item bars, index = category
    std::vector<tb::Ref<tb::GameObject>> ShowBar1;    // male item bars
    std::vector<tb::Ref<tb::GameObject>> CharItems;   // five per-character item panels
    std::vector<tb::Ref<tb::GameObject>> Chr;         // five character holders
    std::vector<tb::Ref<tb::GameObject>> colorPalet;  // the two colour controls
    tb::Ref<tb::GameObject> wsip;                     // the swap button
    tb::Ref<tb::GameObject> plusbutton;               // opens and closes the drawer
    tb::Ref<tb::GameObject> plusbutton2;              // shown while the drawer is closed
    tb::Ref<tb::GameObject> drawobjects;              // the drawer
    bool pressCount = false;                          // drawer open
    tb::Ref<tb::Canvas> can;                          // the editor canvas

    // ---- found at start
    tb::Ref<tb::GameObject> GameManager;  // the object tagged "GameManager"
    tb::Ref<tb::Behaviour> sc;            // the SoundController, called by operation name

    // ---- connectivity
    bool IsNet = false;  // a probe has reported the network reachable
    tb::Ref<tb::GameObject> NetPanel;
    // A probe's answer: a reachable network sets IsNet, and nothing sets it back.
    void setConnectivityResult(bool reachable) override {
        if (reachable) IsNet = true;
    }

    // Item locks
    // The lock markers, unlock prompts and reward panels. Their operations (lockItems,
    // VideoAdCheck, GiveReward, the prompts) are added by the lock part: each installer runs once
    // per controller when it wakes (EditorHooks::controllerParts of its runtime), so a scene
    // without the lock part still runs.
    std::vector<tb::Ref<tb::GameObject>> HairsLock, EyesLock, MouthLock, NecklessLock, FullLengthLock,
        TopsLock, BottomsLock, ShoesLock, NoseLock, ShadesLock, EyeBrowsLock;
    tb::Ref<tb::GameObject> InAppPanelHair, InAppPanelEye, InAppPanelMouth, InAppPanelNeckless,
        InAppPanelFullLength, InAppPanelTops, InAppPanelBottoms, InAppPanelShoes, InAppPanelNose,
        InAppPanelShades, InAppPanelEyeBrows;
    tb::SpritePtr video, retry;
    int numberUnlock = 0;
    bool isInterstitialReward = false;
    bool interstitialReward() const override { return isInterstitialReward; }
    void setInterstitialReward(bool standsIn) override { isInterstitialReward = standsIn; }
    tb::Ref<tb::GameObject> RewardPanel;
    tb::Ref<tb::GameObject> Limit_Panel;
    // The lock array of a lockable category (by category index), or null.
    std::vector<tb::Ref<tb::GameObject>>* lockArray(int category);
    // Defined by the lock part (src/rewards, tb_rewards); scenes reach them by operation name.
    // The four prompt operations of each category (ShowInAppPanelHair, ...Deactivate,
    // showVideoAdHairs, showVideoAdHairs1, ...) are registered by name over these.
    static void installLockOperations(CanvasController& cc);
    tb::Ref<tb::GameObject>* unlockPrompt(int category);  // null for a category without locks
    void ShowInAppPanel(int category, int n);
    void ShowInAppPanelDeactivate(int category);
    void showVideoAd(int category);
    void showVideoAd1(int category);
    void GiveReward();
    void lockItems();
    void unlockItems();
    void VideoAdCheck();
    void DeactivePanel();
    void Activate_Limit_Panel();
    void DeActivate_Limit_Panel();
    // End of item locks

    // ---- lifecycle
    void awake() override;
    void start() override;
    void update() override;
    std::string_view typeName() const override { return "CanvasController"; }

    // ---- category bar, character holders, drawer
    void SelectedButton(int buton);
    void CharacterButtonActive(int chr1);
    void SetPlayGround();
    void plusButtonBress();

    // ---- edit mode and screens
    void Entering_Edit_Mode();
    void Exit_Edit_Mode();
    void Home();  // reloads "Main"
    void playGame();
    void playGame1();

    // ---- connectivity
    // Starts a probe; the callback gets whether the network answered. IsNet follows the result.
    void checkInternetConnection(std::function<void(bool)> callback);
    void NetPanelActive();

    // Runs the interstitial gate: lets the delayed interstitial through once AdTimeStamp has
    // reached TimeInAdShowing and starts the count again. True when one was let through.
    static bool interstitialGate(tb::Runtime& rt);

    // Calls an operation that another part may have added; false with a log line when absent.
    bool callOptional(std::string_view op, const std::any& arg = {});
    // The behaviour tagged "GameManager" as its class (null when absent).
    class GameManager* gameManager() const;
    // Puts the shared selection ring on the thumbnail of what is worn in `category`, or away.
    void markWorn(tb::GameObject& bar, int category);

  private:
    tb::GameObject* plusParent() const;
    void setAnimationOn(tb::GameObject* target, bool on);
    void setCanvasMode(bool overlay);
};

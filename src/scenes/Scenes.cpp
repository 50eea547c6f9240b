#include "scenes/Scenes.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "scenes/MainScene.h"

#include "editor/GameManager.h"
#include "scenes/LoadingScene.h"
#include "shell/KeyboardControls.h"
#include "shell/SettingsPanel.h"
#ifdef TB_WITH_COLOUR_PICKER
#include "colorpicker/ColorPickerPanel.h"
#include "scenes/PickerLayout.h"
#endif
#ifdef TB_WITH_GALLERY
#include "gallery/GalleryScene.h"
#endif
#ifdef TB_WITH_REWARDS
#include "rewards/Locks.h"
#endif
#ifdef TB_WITH_ADS
#include "ads/AdsScene.h"
#endif

namespace scenes {

namespace {

// The builders of the folders this build links. Adding one again replaces it, so this may run
// with every registration.
void addLinkedExtensions([[maybe_unused]] tb::Runtime& rt) {
#ifdef TB_WITH_COLOUR_PICKER
    addMainSceneExtension(rt, "colour picker", [](MainSceneParts& parts) {
        buildColourPicker(parts.rt, parts.overlays, pickerLayout(parts));
        parts.gm.picker = parts.overlays.findDescendant("picker");
    });
#endif
#ifdef TB_WITH_GALLERY
    addMainSceneExtension(rt, "gallery", [](MainSceneParts& parts) {
        gallery::buildGalleryObjects(parts.rt, parts.canvas, &parts.gm);
    });
#endif
#ifdef TB_WITH_REWARDS
    // The lock operations join every controller that wakes from here on.
    rewards::enableLockOperations(rt);
    addMainSceneExtension(rt, "locks and rewards",
                          [](MainSceneParts& parts) { rewards::buildRewardObjects(parts.rt, parts.canvas); });
#endif
#ifdef TB_WITH_ADS
    // Last, so the countdown panel draws over the rest of the canvas.
    addMainSceneExtension(rt, "adverts",
                          [](MainSceneParts& parts) { ads::buildAdsObjects(parts.rt, parts.canvas); });
#endif
    // After the picker, whose panel Escape closes.
    addMainSceneExtension(rt, "settings and keys", [](MainSceneParts& parts) {
        shell::addSettings(parts.rt, parts.home, parts.overlays);
        shell::addKeyboardControls(parts.rt, parts.canvas, parts.overlays, parts.gm.picker.get());
        shell::markInterfaceScaled(parts.canvas);
    });
}

}  // namespace

void registerScenes(tb::Runtime& rt) {
    addLinkedExtensions(rt);
    registerLoadingScene(rt);
    rt.registerScene(kMainSceneName, kMainSceneIndex, [](tb::SceneBuild& build) { buildMainScene(build); });
}

}  // namespace scenes

/*
 * Registers the loading and main scenes, after adding the optional colour picker to the main
 * scene's extensions.
 */
#include "content/Scenes.h"

#include "content/MainScene.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include "content/LoadingScene.h"
#ifdef TB_WITH_COLOUR_PICKER
#include "colorpicker/ColorPickerPanel.h"
#include "editor/GameManager.h"
#endif

namespace content {
namespace {

// The builders of the folders this build links, added once.
void addLinkedExtensions() {
    // Shared by all runtimes in the process, so registering scenes for a second runtime does not
    // add the picker twice.
    static bool added = false;
    if (added) return;
    added = true;
#ifdef TB_WITH_COLOUR_PICKER
    addMainSceneExtension("colour picker", [](MainSceneParts& parts) {
        buildColourPicker(parts.rt, parts.overlays);
        // The lookup has to follow buildColourPicker, which is given the same overlays to build
        // under.
        parts.gm.picker = parts.overlays.findDescendant("picker");
    });
#endif
}

}  // namespace

void registerScenes(tb::Runtime& rt) {
    addLinkedExtensions();
    registerLoadingScene(rt);
    rt.registerScene(kMainSceneName, kMainSceneIndex, [](tb::SceneBuild& build) { buildMainScene(build); });
}

}  // namespace content

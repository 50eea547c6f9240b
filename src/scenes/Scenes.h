#pragma once
// The game's scenes: the loading screen at build index 0 and "Main" at build index 1.
namespace tb {
class Runtime;
}

namespace scenes {

inline constexpr const char* kMainSceneName = "Main";
inline constexpr int kMainSceneIndex = 1;

// Registers both scenes. The objects other folders add to "Main" (adverts, gallery, locks,
// colour picker, sound, update panel) come from their builders in scenes::mainSceneExtensions(rt);
// the ones this build has are added to `rt` here.
void registerScenes(tb::Runtime& rt);

}  // namespace scenes

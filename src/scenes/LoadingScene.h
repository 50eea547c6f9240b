#pragma once
// The loading scene (build index 0): a backdrop, the progress bar with its percentage label and
// the HomeScreen behaviour that loads "Main" behind it.
#include <string_view>

namespace tb {
class Runtime;
class SceneBuild;
}  // namespace tb

namespace scenes {

inline constexpr std::string_view kLoadingSceneName = "Loading";
inline constexpr int kLoadingSceneIndex = 0;

// Object names, for scripts and tests.
inline constexpr std::string_view kLoadingBarName = "Loading_Progress_Bar";
inline constexpr std::string_view kLoadingLabelName = "Loading_Progress_Value";

void buildLoadingScene(tb::SceneBuild& build);
// Registers the loading scene as build index 0.
void registerLoadingScene(tb::Runtime& rt);

}  // namespace scenes

#include "app/GameScriptHost.h"

namespace tb {

// The interface layer is not in this build yet: pointer, text and capture commands report it.

std::optional<Vec2> GameScriptHost::touchPoint(GameObject& target, std::string& why) {
    why = target.activeInHierarchy() ? "this build has no interface layer to touch" : "it is hidden";
    return std::nullopt;
}

Vec2 GameScriptHost::referenceToScreen(Vec2 reference) {
    // Reference units are 1280 x 720 with y up; the screen is scaled to fit with the aspect kept.
    const float sx = static_cast<float>(rt_.screen.width) / 1280.0f;
    const float sy = static_cast<float>(rt_.screen.height) / 720.0f;
    const float s = std::min(sx, sy);
    const float ox = (static_cast<float>(rt_.screen.width) - 1280.0f * s) / 2;
    const float oy = (static_cast<float>(rt_.screen.height) - 720.0f * s) / 2;
    return {ox + reference.x * s, oy + (720.0f - reference.y) * s};
}

void GameScriptHost::pointerDown(Vec2) {}
void GameScriptHost::pointerMove(Vec2) {}
void GameScriptHost::pointerUp(Vec2) {}
void GameScriptHost::typeText(const std::string&) {}
bool GameScriptHost::key(const std::string& name) {
    return name == "Return" || name == "Escape" || name == "BackSpace" || name == "Tab";
}

bool GameScriptHost::capture(const std::string&, std::string& why) {
    why = "this build has no renderer to capture from";
    return false;
}

std::optional<std::string> GameScriptHost::textOf(GameObject&) { return std::nullopt; }

bool GameScriptHost::writeState(const std::string&, std::string& why) {
    why = "the scene has no editor state";
    return false;
}

}  // namespace tb

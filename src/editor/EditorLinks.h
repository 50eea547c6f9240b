#pragma once
// How editor behaviours reach collaborators that other folders build (sound, adverts, gallery,
// review prompt): found by the role they play (editor/EditorPorts.h), called by operation name,
// and skipped with a log line when a build or a test scene does not have them.
#include <any>
#include <string_view>

#include "editor/EditorPorts.h"
#include "platform/core/Color.h"
#include "platform/core/Runtime.h"

namespace editor {

// The first behaviour playing `R` (inactive objects too), or null.
template <typename R>
tb::Behaviour* find(tb::Runtime& rt) {
    return dynamic_cast<tb::Behaviour*>(rt.findFirst<R>());
}

// Calls `op` on `target` when it is there and has it; otherwise one log line naming what is
// missing. True when the operation ran.
bool callIfPresent(tb::Behaviour* target, std::string_view typeName, std::string_view op,
                   const std::any& arg = {});
template <typename R>
bool callIfPresent(tb::Behaviour* target, std::string_view op, const std::any& arg = {}) {
    return callIfPresent(target, R::kName, op, arg);
}
// Finds the behaviour playing `R` (inactive ones included) and calls `op` on it.
template <typename R>
bool callByType(tb::Runtime& rt, std::string_view op, const std::any& arg = {}) {
    return callIfPresent<R>(find<R>(rt), op, arg);
}

// The SoundController's operations ("ButtonClickPlay", "MenuMusicPlay", ...).
void playSound(tb::Runtime& rt, tb::Ref<tb::Behaviour>& sc, std::string_view op);
// A named analytics event (nothing when the build has no analytics service).
void logEvent(tb::Runtime& rt, std::string_view name);
// Writes an integer preference (nothing, with a log line, when there is no store).
void setPref(tb::Runtime& rt, std::string_view key, int value);
int getPref(tb::Runtime& rt, std::string_view key);

// Shows or hides an object that may be missing.
void show(tb::GameObject* object, bool shown);
// Tints a scene object's picture: its interface image, else its sprite renderer.
void tint(tb::GameObject* object, const tb::Color& colour);
// Colour from 0..255 channels.
tb::Color rgba(int r, int g, int b, int a = 255);

}  // namespace editor

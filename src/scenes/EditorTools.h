#pragma once
// The editor's creative tools: the undo, redo and randomise buttons in the top bar and a lock
// toggle on every category button.
#include "platform/core/Runtime.h"
#include "platform/ui/UiBuilder.h"

class GameManager;
class CanvasController;

namespace scenes {

// `manu` is the editor's top layer (it stays while the picker is open), `mainButtons` the
// buttons the picker hides; the category buttons must be built.
void buildEditorTools(tb::ui::UiBuilder& b, GameManager& gm, CanvasController& cc, tb::GameObject& manu,
                      tb::GameObject& mainButtons);

}  // namespace scenes

#include "scenes/EditorTools.h"

#include <string>

#include "editor/CanvasController.h"
#include "editor/EditorToolBar.h"
#include "editor/GameManager.h"
#include "kit/UiArt.h"
#include "kit/UiKit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace scenes {

using tb::GameObject;
using tb::Vec2;

namespace {

constexpr float kToolButton = 72;
const Vec2 kTopLeft{0, 1};

}  // namespace

void buildEditorTools(tb::ui::UiBuilder& b, GameManager& gm, CanvasController& cc, GameObject& manu,
                      GameObject& mainButtons) {
    namespace ui = kit::ui;
    // Undo and redo stay in reach while the picker is open (a drag there is undone there);
    // randomise goes with the buttons the picker hides. Smaller than the top buttons, they sit on
    // the same line at the bottom, so the row's captions read as one.
    GameObject& tools = b.stretched("EditorTools", manu);
    GameObject& undo =
        b.iconButton("Undo", tools, kTopLeft, {322, -66}, kToolButton, ui::kUndo, &gm, "Undo", {}, "Undo");
    GameObject& redo =
        b.iconButton("Redo", tools, kTopLeft, {406, -66}, kToolButton, ui::kRedo, &gm, "Redo", {}, "Redo");
    GameObject& dice = b.iconButton("Randomise", mainButtons, kTopLeft, {496, -66}, kToolButton, ui::kDice,
                                    &gm, "Randomise", {}, "Random");
    auto& bar = tools.addComponent<EditorToolBar>();
    bar.gm = &gm;
    bar.undo = undo.getComponent<tb::Button>();
    bar.redo = redo.getComponent<tb::Button>();
    bar.randomise = dice.getComponent<tb::Button>();
    // Nothing to undo at first; the bar keeps this up to date.
    bar.undo->setInteractable(false);
    bar.redo->setInteractable(false);

    for (int category = 0; category < static_cast<int>(cc.UIButtons.size()); ++category) {
        GameObject* button = cc.UIButtons[static_cast<std::size_t>(category)].get();
        if (!button) continue;
        GameObject& holder = b.stretched("CategoryLock" + std::to_string(category), *button);
        GameObject& padlock = b.rect("Padlock", holder, {1, 1}, {0.5f, 0.5f}, {-8, -8}, {30, 30});
        b.image(padlock, ui::kPadlock, kit::palette::kGold).setRaycastTarget(false);
        padlock.setActive(false);
        auto& lock = holder.addComponent<CategoryLock>();
        lock.gm = &gm;
        lock.category = category;
        lock.button = button;
        lock.padlock = &padlock;
    }
}

}  // namespace scenes

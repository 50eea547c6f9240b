/*
 * Turns keys, long presses and right clicks into the editor's undo, redo, randomise and
 * category-lock actions, once per frame. EditorToolBar mirrors the history's state onto its
 * buttons, then presses them for shortcuts, so a key takes the same route as a tap. CategoryLock
 * keeps its padlock in step with GameManager and flips the lock there. Both ask the event system
 * whether a button can be reached at its centre before a key acts.
 */
#include "editor/EditorToolBar.h"

#include "editor/CanvasController.h"
#include "editor/GameManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiQuery.h"

// Three gates stand before press(): the button is interactive, has a screen rectangle, and is what
// the event system reaches at its centre. A button covered there fails the last one, so its key
// does nothing.
void EditorToolBar::pressIfReachable(tb::Button* button) {
    if (!button || !button->isInteractive()) return;
    tb::GameObject& o = button->gameObject();
    auto rect = tb::ui::screenRectOf(o);
    if (!rect || !tb::EventSystem::of(runtime()).reaches(o, rect->center())) return;
    button->press();
}

void EditorToolBar::update() {
    if (!gm) return;
    EditHistory& h = gm->history();
    if (undo && undo->interactable() != h.canUndo()) undo->setInteractable(h.canUndo());
    if (redo && redo->interactable() != h.canRedo()) redo->setInteractable(h.canRedo());

    tb::InputState& input = tb::Input::of(runtime());
    if (input.textInputWanted()) return;  // typing a name: the letters are the name's
    for (const tb::InputEvent& e : input.frameEvents()) {
        if (e.kind != tb::InputEvent::Kind::Key) continue;
        const bool ctrl = (e.mods & tb::kModCtrl) != 0;
        const bool shift = (e.mods & tb::kModShift) != 0;
        if (ctrl && e.key == tb::Key::Z)
            pressIfReachable(shift ? redo.get() : undo.get());
        else if (ctrl && e.key == tb::Key::Y)
            pressIfReachable(redo.get());
        else if (!ctrl && !shift && e.key == tb::Key::R)
            pressIfReachable(randomise.get());
    }
}

CategoryLock::CategoryLock() {
    ops_.add("Toggle", [this] { Toggle(); });
}

void CategoryLock::Toggle() {
    if (gm) gm->ToggleCategoryLock(category);
}

void CategoryLock::update() {
    if (!gm || !button) return;
    if (padlock && padlock->activeSelf() != gm->categoryLocked(category))
        padlock->setActive(gm->categoryLocked(category));
    if (!button->activeInHierarchy()) return;

    tb::Runtime& rt = runtime();
    auto& es = tb::EventSystem::of(rt);
    const tb::PointerEventData& p = es.pointer();
    // A press held on the button without moving: the lock, and no category change on release.
    if (es.pointerHeld() && !p.isDragging && p.pressed.get() == button.get() &&
        handledPress_ != es.pressCount() && rt.time().unscaledTime - p.clickTime >= kLongPress) {
        // Remembering the press number makes one hold toggle once: the condition stays true in
        // later frames while the pointer is down, and without this the lock would flip in each of
        // them. cancelClick keeps the release from also choosing the category.
        handledPress_ = es.pressCount();
        es.cancelClick();
        Toggle();
    }
    for (tb::Vec2 at : tb::Input::of(rt).secondaryPressesThisFrame())
        if (es.reaches(*button, at)) Toggle();

    // L toggles the category on the bar, while its button could be tapped and no name is typed.
    tb::InputState& input = tb::Input::of(rt);
    const CanvasController* cc = gm->canvasController();
    if (input.textInputWanted() || !cc || cc->SelectButon != category) return;
    for (const tb::InputEvent& e : input.frameEvents()) {
        if (e.kind != tb::InputEvent::Kind::Key || e.key != tb::Key::L || e.mods != 0) continue;
        auto rect = tb::ui::screenRectOf(*button);
        if (rect && es.reaches(*button, rect->center())) Toggle();
    }
}

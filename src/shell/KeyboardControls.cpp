/*
 * Turns key presses into presses of the buttons on screen. awake hands the runtime's FocusManager
 * a handler that passes events to onKey, and onKey sends each one on to the overlay, to back, to
 * chooseCategory or to alongItemBar. Their bool travels back as the handler's answer: true means
 * the key was used. Buttons are pressed through press, which refuses one that is out of reach.
 * addKeyboardControls builds the holder object and the overlay and fills the references, which are
 * checked for null when a key needs them, so a screen without one of the parts just leaves that
 * key unused.
 */
#include "shell/KeyboardControls.h"

#include <array>
#include <string>

#include "kit/Shortcuts.h"
#include "kit/UiArt.h"
#include "kit/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiQuery.h"
#include "shell/SoundController.h"

using tb::GameObject;
using tb::Key;

namespace {

// What Escape presses, the first in reach winning: the buttons that close panels and prompts (a
// panel covers what is under it, so only the topmost one's are in reach), then the ways back from
// the gallery, the finished character and the editor.
constexpr std::array<std::string_view, 14> kBackButtons = {
    "ShortcutsClose", "SettingsClose", "CloseButton", "CancelName",  "Stay",     "No",   "Close",
    "OK",             "TatorialClose", "Backbtn",     "cancleUpdatePanelButton", "GalleryBack", "DoneBack",
    "Home",
};

// The place in kBackButtons is the priority, lower first: "ShortcutsClose" is 0 and "Home" is 13.
// A name that is not listed gives -1, which back skips.
int backRank(std::string_view name) {
    for (std::size_t i = 0; i < kBackButtons.size(); ++i)
        if (kBackButtons[i] == name) return static_cast<int>(i);
    return -1;
}

// substr cuts at the end of s, so a name shorter than the prefix is compared whole and simply
// differs.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The item bar on show, or null.
GameObject* shownBar(GameObject* area) {
    if (!area || !area->activeInHierarchy()) return nullptr;
    // The bars sit two levels down, area then panel then bar. Hidden panels are passed over, and
    // the first active child whose name begins with "Bar" is taken.
    for (GameObject* panel : area->children()) {
        if (!panel->activeInHierarchy()) continue;
        for (GameObject* bar : panel->children())
            if (bar->activeInHierarchy() && startsWith(bar->name(), "Bar")) return bar;
    }
    return nullptr;
}

}  // namespace

KeyboardControls::KeyboardControls() {
    // The names are what buttons call: the overlay's close button is built with "HideShortcuts",
    // so a rename has to be made in both places.
    ops_.add("ShowShortcuts", [this] { ShowShortcuts(); });
    ops_.add("HideShortcuts", [this] { HideShortcuts(); });
}

void KeyboardControls::awake() {
    tb::FocusManager& focus = tb::FocusManager::of(runtime());
    tb::FocusRingStyle ring;
    ring.edge = kit::palette::kInk;
    ring.band = kit::palette::kGold;
    focus.setRingStyle(ring);
    // The handler holds a Ref instead of a bare this and tests it on each event, along with
    // whether the component is active and enabled. A disabled component therefore leaves the keys
    // to others.
    tb::Ref<KeyboardControls> self(this);
    handler_ = focus.addKeyHandler([self](const tb::InputEvent& e) {
        KeyboardControls* k = self.get();
        return k && k->isActiveAndEnabled() && k->onKey(e);
    });
}

void KeyboardControls::onDestroy() {
    // Looks the manager up among the services and skips the removal if it is not there.
    if (auto* focus = runtime().services().get<tb::FocusManager>()) focus->removeKeyHandler(handler_);
    handler_ = 0;
}

bool KeyboardControls::onKey(const tb::InputEvent& e) {
    // Ctrl combinations such as Ctrl+Z or Ctrl+C belong to other handlers, so they are turned down
    // before any key is looked at.
    if (e.mods & tb::kModCtrl) return false;
    const bool shift = (e.mods & tb::kModShift) != 0;
    // The question mark can arrive as its own key or as Slash with Shift held; both toggle the
    // overlay.
    if (e.key == Key::Question || (e.key == Key::Slash && shift)) {
        if (Shortcuts && Shortcuts->activeSelf())
            HideShortcuts();
        else
            ShowShortcuts();
        return true;
    }
    if (e.key == Key::Escape) return back();
    if (e.key >= Key::Num0 && e.key <= Key::Num9 && !shift) {
        // Key 1 gives place 0, key 9 gives place 8, and key 0 stands for the tenth button, place
        // 9. The subtraction needs Num0 to Num9 to be consecutive in the enum.
        const int digit = static_cast<int>(e.key) - static_cast<int>(Key::Num0);
        return chooseCategory(digit == 0 ? 9 : digit - 1);
    }
    if ((e.key == Key::Left || e.key == Key::Right) && !shift)
        return alongItemBar(e.key == Key::Left ? -1 : 1);
    return false;
}

// The text is rebuilt at each opening, so shortcuts registered since the last one appear too. Keys
// and actions go to two separate columns that match line for line, which is why both strings gain
// exactly one newline per shortcut.
void KeyboardControls::ShowShortcuts() {
    GameObject* overlay = Shortcuts.get();
    if (!overlay) return;
    if (GameObject* list = shortcutList.get()) {
        std::string keys, actions;
        for (const auto& line : kit::shortcutLines(runtime())) {
            keys += line.keys + "\n";
            actions += line.action + "\n";
        }
        if (auto* t = list->findDescendant("Keys") ? list->findDescendant("Keys")->getComponent<tb::Text>() : nullptr)
            t->setText(keys);
        if (auto* t =
                list->findDescendant("Actions") ? list->findDescendant("Actions")->getComponent<tb::Text>() : nullptr)
            t->setText(actions);
    }
    overlay->setActive(true);
    // The overlay sits on top of whatever the player was doing.
    if (GameObject* parent = overlay->parent())
        overlay->setSiblingIndex(static_cast<int>(parent->childCount()) - 1);
    if (auto* sc = runtime().findFirst<SoundController>()) sc->ButtonClickPlay();
}

void KeyboardControls::HideShortcuts() {
    if (GameObject* overlay = Shortcuts.get()) overlay->setActive(false);
    if (auto* sc = runtime().findFirst<SoundController>()) sc->ButtonClickPlay();
}

// Presses the button as a tap would and tells whether it was pressed. The reach check comes first,
// so a button covered by a panel gives false and the caller can go on to another candidate.
bool KeyboardControls::press(GameObject& button) {
    tb::FocusManager& focus = tb::FocusManager::of(runtime());
    if (!focus.reachable(button)) return false;
    if (auto* b = button.getComponent<tb::Button>()) {
        b->press();
        return true;
    }
    // Anything else that takes clicks gets a tap, as the ring's Enter gives it.
    const bool shown = focus.ringShown();
    focus.focus(&button);
    const bool pressed = focus.activate();
    // Focusing the button was only a means to activate it, so a ring that was hidden before is
    // hidden again.
    if (!shown) focus.hideRing();
    return pressed;
}

bool KeyboardControls::back() {
    tb::FocusManager& focus = tb::FocusManager::of(runtime());
    // The open picker closes with its own button, which is in reach while it is shut too; while
    // its eyedropper waits for a tap, Escape is the picker's, to put the eyedropper away.
    if (picker && picker->activeInHierarchy()) {
        if (GameObject* catcher = tb::ui::findPath(runtime(), "EyedropperCatcher");
            catcher && catcher->activeInHierarchy())
            return false;
        // The picker's own close button is tried first, then the button that opened it. If neither
        // can be pressed, the search goes on with the ranked names below.
        GameObject* close = picker->findDescendant("PickerClose");
        if (close && focus.reachable(*close) && press(*close)) return true;
        if (pickerButton && focus.reachable(*pickerButton) && press(*pickerButton)) return true;
    }
    GameObject* best = nullptr;
    int bestRank = 0;
    for (GameObject* t : focus.targets()) {
        const int rank = backRank(t->name());
        // Keeps the lowest rank seen so far, and the first target found on equal ranks. With
        // "Home" (13) met first and "Close" (6) later, "Close" replaces it and is the one pressed.
        if (rank < 0 || (best && rank >= bestRank)) continue;
        best = t;
        bestRank = rank;
    }
    return best && press(*best);
}

bool KeyboardControls::chooseCategory(int place) {
    GameObject* buttons = categoryButtons.get();
    if (!buttons || !buttons->activeInHierarchy()) return false;
    // Places along the bar, not category numbers: the bar shows its buttons in sibling order,
    // skipping the hidden ones, and its cells sit in order of their x.
    std::vector<GameObject*> shown;
    for (GameObject* b : buttons->children())
        if (b->activeSelf()) shown.push_back(b);
    // Stable, so buttons with the same x keep their sibling order. With the second of four buttons
    // hidden, key 2 presses the third child, as that is the second one shown.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const GameObject* a, const GameObject* b) { return a->localPosition().x < b->localPosition().x; });
    // A digit beyond the last shown button is not used up: with seven buttons, key 9 asks for
    // place 8 and gets false.
    if (place < 0 || place >= static_cast<int>(shown.size())) return false;
    return press(*shown[static_cast<std::size_t>(place)]);
}

// Works in two stages: if the ring is already on a cell of the shown bar it moves by one,
// otherwise this press only puts it onto the bar and the direction plays no part.
bool KeyboardControls::alongItemBar(int direction) {
    tb::FocusManager& focus = tb::FocusManager::of(runtime());
    GameObject* bar = shownBar(itemArea.get());
    if (!bar) return false;
    auto* scroll = bar->getComponentInChildren<tb::ScrollRect>();
    tb::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return false;
    std::vector<GameObject*> cells;
    for (GameObject* c : content->gameObject().children())
        if (c->activeSelf() && focus.reachable(*c)) cells.push_back(c);
    if (cells.empty()) return false;
    // A hidden ring counts as being nowhere, so the next arrow starts from the worn item and not
    // from a focus the player cannot see.
    GameObject* current = focus.ringShown() ? focus.focused() : nullptr;
    const auto it = std::find(cells.begin(), cells.end(), current);
    if (it != cells.end()) {
        const auto i = (it - cells.begin()) + direction;
        // At either end the ring stays put but the key still counts as used, so it does not wander
        // off the bar. With five cells, moving right from index 4 gives 5, which is out of range.
        if (i >= 0 && i < static_cast<std::ptrdiff_t>(cells.size())) focus.focus(cells[static_cast<std::size_t>(i)]);
        return true;
    }
    // The ring where the player put it, off the bars (the top buttons): the arrows move as
    // anywhere. Anywhere else they go onto the item bar.
    const GameObject* buttons = categoryButtons.get();
    if (current && focus.placedByPlayer() && !(buttons && current->isDescendantOf(buttons))) return false;
    // Onto the bar: the item worn (the one the selection ring marks), else the first.
    GameObject* start = cells.front();
    for (GameObject* c : cells)
        if (c->findDescendant("SelectionRing", false)) start = c;
    focus.focus(start);
    return true;
}

namespace shell {

namespace {
using namespace kit::palette;
}

// The lookups by name run once, here, so the canvas must already hold these parts. A name that is
// not found leaves its reference empty.
KeyboardControls& addKeyboardControls(tb::Runtime& rt, GameObject& canvas, GameObject& overlays,
                                      GameObject* picker) {
    tb::ui::UiBuilder b = kit::uiBuilder(rt);
    GameObject& holder = rt.createObject("KeyboardControls");
    auto& keys = holder.addComponent<KeyboardControls>();
    keys.picker = picker;
    keys.pickerButton = canvas.findDescendant("pickerButon");
    keys.itemArea = canvas.findDescendant("ItemArea");
    keys.categoryButtons = canvas.findDescendant("CategoryButtons");

    GameObject& overlay = b.stretched("Shortcuts", overlays);
    b.plain(overlay, kDim);
    GameObject& box = b.rect("Dialog", overlay, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 470});
    b.image(box, kit::ui::kPanel, kPaper, tb::ui::Fit::Fill);
    GameObject& title = b.rect("Title", box, {0.5f, 1}, {0.5f, 1}, {0, -22}, {560, 56});
    b.text(title, "Keyboard shortcuts", 36, kInk);
    b.iconButton("ShortcutsClose", box, {1, 1}, {-48, -48}, 60, kit::ui::kClose, &keys, "HideShortcuts");
    GameObject& list = b.rect("List", box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -36}, {660, 380});
    // The columns share the list's width of 660: keys take 0 to 270, then a gap of 10, then
    // actions from 280 to 660.
    GameObject& keyColumn = b.rect("Keys", list, {0, 1}, {0, 1}, {0, 0}, {270, 380});
    // Wrapping is off in both columns because a wrapped line would push the rest of its column out
    // of step with the other.
    b.text(keyColumn, "", 22, kAccent, tb::TextAnchor::UpperLeft).setWrap(false);
    GameObject& actionColumn = b.rect("Actions", list, {0, 1}, {0, 1}, {280, 0}, {380, 380});
    b.text(actionColumn, "", 22, kInk, tb::TextAnchor::UpperLeft).setWrap(false);
    overlay.setActive(false);
    keys.Shortcuts = &overlay;
    keys.shortcutList = &list;

    // These lines are only the text of the overlay. Changing one does not change what a key does,
    // so keep them in step with onKey and the other key handlers.
    kit::addShortcut(rt, "Tab, Shift+Tab", "move the ring to the next button");
    kit::addShortcut(rt, "Arrow keys", "move the ring that way");
    kit::addShortcut(rt, "Enter, Space", "press the button in the ring");
    kit::addShortcut(rt, "Escape", "go back, close a panel");
    kit::addShortcut(rt, "1 – 9, 0", "choose a category");
    kit::addShortcut(rt, "Left, Right", "go along the item bar");
    kit::addShortcut(rt, "Ctrl+Z", "undo");
    kit::addShortcut(rt, "Ctrl+Y, Ctrl+Shift+Z", "redo");
    kit::addShortcut(rt, "R", "a random outfit");
    kit::addShortcut(rt, "L", "lock, unlock the category");
    kit::addShortcut(rt, "Ctrl+C, Ctrl+V", "copy, paste a colour (in the picker)");
    kit::addShortcut(rt, "F11", "fullscreen on and off");
    kit::addShortcut(rt, "?", "show this list");
    return keys;
}

}  // namespace shell

/*
 * Builds the settings panel and carries its switches into the stored settings. A toggle calls its
 * set method, which stores the value, applies it where needed and plays the click; refresh goes
 * the other way and copies the stored values onto the controls. applyStoredSettings pushes reduced
 * motion and interface size to the running systems, both at startup and after a change. Music and
 * sound are stored inverted, 0 for on, while reduced motion and fullscreen use 1 for on.
 */
#include "shell/SettingsPanel.h"

#include <string>

#include <fmt/format.h>

#include "kit/PlayerSettings.h"
#include "kit/UiArt.h"
#include "kit/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/DisplayMode.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Fade.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InterfaceScale.h"
#include "platform/ui/Selectable.h"
#include "shell/SoundController.h"

namespace set = kit::settings;
using tb::GameObject;
using tb::Vec2;

SettingsPanel::SettingsPanel() {
    ops_.add("Open", [this] { Open(); });
    ops_.add("Close", [this] { Close(); });
    ops_.addInt("SetInterfaceSize", [this](int percent) { setInterfaceSize(percent); });
}

// Refreshes before showing, since a setting may have changed while the panel was shut, for example
// fullscreen by F11.
void SettingsPanel::Open() {
    refresh();
    gameObject().setActive(true);
    click();
}

void SettingsPanel::Close() {
    gameObject().setActive(false);
    click();
}

void SettingsPanel::click() {
    if (auto* sc = runtime().findFirst<SoundController>()) sc->ButtonClickPlay();
}

void SettingsPanel::refresh() {
    tb::Runtime& rt = runtime();
    // Sets the switch without notifying; a normal change would run the set methods, storing the
    // value again, restarting the music and clicking.
    auto put = [](const tb::Ref<tb::Toggle>& t, bool on) {
        if (tb::Toggle* toggle = t.get()) toggle->setIsOnWithoutNotify(on);
    };
    put(MusicToggle, set::musicOn(rt));
    put(SoundToggle, set::soundOn(rt));
    put(ReduceMotionToggle, set::reduceMotion(rt));
    const auto* display = rt.services().get<tb::DisplayMode>();
    // The display service knows the real state of the window, so the stored value is read only
    // when there is no such service.
    put(FullscreenToggle, display ? display->fullscreen() : set::storedInt(rt, set::kFullscreenKey) == 1);
    const int size = set::interfaceSize(rt);
    // sizeChoices and kInterfaceSizes run in parallel: choice i stands for size i, as addSettings
    // fills them. The chosen size gets the main button art, the others the alternate one.
    for (std::size_t i = 0; i < sizeChoices.size(); ++i) {
        GameObject* choice = sizeChoices[i].get();
        if (!choice) continue;
        const bool chosen = set::kInterfaceSizes[i] == size;
        if (auto* img = choice->getComponent<tb::UiImage>())
            img->setSprite(kit::uiArtSprite(rt, kit::uiFile(chosen ? kit::ui::kButton : kit::ui::kButtonAlt)));
    }
}

void SettingsPanel::setMusic(bool on) {
    tb::Runtime& rt = runtime();
    // Stored before the controller is called and inverted, so a missing key, read as 0, means on.
    set::storeInt(rt, set::kMusicKey, on ? 0 : 1);
    if (auto* sc = rt.findFirst<SoundController>()) {
        // The panel opens from the home screen, whose music it is.
        if (on)
            sc->MenuMusicPlay();
        else
            sc->StopMusicPlay();
    }
    click();
}

void SettingsPanel::setSound(bool on) {
    set::storeInt(runtime(), set::kSoundKey, on ? 0 : 1);
    click();  // heard only when sounds came on
}

void SettingsPanel::setReduceMotion(bool on) {
    set::storeInt(runtime(), set::kReduceMotionKey, on ? 1 : 0);
    // applyStoredSettings reads the value back from the store, so the store has to come first.
    shell::applyStoredSettings(runtime());
    click();
}

void SettingsPanel::setFullscreen(bool on) {
    tb::Runtime& rt = runtime();
    // The window stores the choice itself, as F11 does.
    if (auto* display = rt.services().get<tb::DisplayMode>())
        display->setFullscreen(on);
    else
        set::storeInt(rt, set::kFullscreenKey, on ? 1 : 0);
    click();
}

void SettingsPanel::setInterfaceSize(int percent) {
    bool known = false;
    // The percentage comes in as a plain number through an operation, so anything outside the
    // offered sizes is refused before it can be stored.
    for (int size : set::kInterfaceSizes) known = known || size == percent;
    if (!known) {
        tb::Log::errorf("SettingsPanel: there is no interface size of {} %", percent);
        return;
    }
    set::storeInt(runtime(), set::kInterfaceSizeKey, percent);
    shell::applyStoredSettings(runtime());
    // Moves the highlight to the button of the new size.
    refresh();
    click();
}

namespace shell {

namespace {

using namespace kit::palette;
using Builder = tb::ui::UiBuilder;

// A labelled switch in a row of the panel.
tb::Toggle& switchRow(Builder& b, GameObject& box, const std::string& name, const std::string& label, float y) {
    // The label starts 270 left of the box's centre and the switch is centred 190 right of it, so
    // rows differ only in y.
    GameObject& text = b.rect(name + "Label", box, {0.5f, 0.5f}, {0, 0.5f}, {-270, y}, {330, 56});
    b.text(text, label, 30, kInk, tb::TextAnchor::MiddleLeft);
    GameObject& o = b.rect(name, box, {0.5f, 0.5f}, {0.5f, 0.5f}, {190, y}, {116, 58});
    auto& off = b.image(o, kit::ui::kSwitchOff, kSlot, tb::ui::Fit::Fill);
    GameObject& onObject = b.stretched("On", o);
    auto& on = b.image(onObject, kit::ui::kSwitchOn, kAccent, tb::ui::Fit::Fill);
    // The "On" image covers the switch, so it lets taps through to the image below, which is the
    // toggle's target.
    on.setRaycastTarget(false);
    auto& toggle = o.addComponent<tb::Toggle>();
    toggle.setTargetGraphic(&off);
    toggle.setGraphic(&on);
    return toggle;
}

// What grows with the interface size: every dialog, and the buttons the player finds first on
// each screen. The bars and rows that fill the screen's width keep their layout, so the character
// stays in view and every category stays on the bar.
constexpr std::string_view kScaledButtons[] = {
    "Settings", "GalleryButton", "Home", "ShareCharacter", "SaveCharacter", "wsip", "GalleryBack", "ClearShared",
    "TatorialClose",
};

// Walks down from o and marks the topmost match on each branch. Going on below a marked object
// could mark a nested one as well and scale it twice.
void markScaled(GameObject& o) {
    const std::string& name = o.name();
    bool scaled = name == "Dialog";
    for (std::string_view b : kScaledButtons) scaled = scaled || name == b;
    if (scaled) {
        tb::scaleWithInterface(o);
        return;  // what is inside grows with it
    }
    for (GameObject* c : o.children()) markScaled(*c);
}

}  // namespace

// Marks only what exists at the time of the call, so it belongs after the canvas is built.
void markInterfaceScaled(GameObject& canvas) {
    markScaled(canvas);
}

void applyStoredSettings(tb::Runtime& rt) {
    tb::Tweener& tweens = tb::Tweener::of(rt);
    tweens.setReducedMotion(set::reduceMotion(rt));
    // What would have popped up fades in where it lands.
    if (!tweens.onLandedGrowing)
        tweens.onLandedGrowing = [](GameObject& o, double seconds) { tb::fadeIn(o, seconds); };
    // The size is stored in percent and applied as a factor: 100 becomes 1.0.
    tb::setInterfaceScale(rt, static_cast<float>(set::interfaceSize(rt)) / 100.0f);
}

// Builds the hidden panel under overlays and its gear button under home, then applies what is
// stored, so the settings take effect without the panel being opened.
SettingsPanel& addSettings(tb::Runtime& rt, GameObject& home, GameObject& overlays) {
    Builder b = kit::uiBuilder(rt);
    b.iconStyle().captionHeight = 26;

    GameObject& root = b.stretched("SettingsPanel", overlays);
    b.plain(root, kDim);
    auto& panel = root.addComponent<SettingsPanel>();
    GameObject& box = b.rect("Dialog", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {660, 470});
    b.image(box, kit::ui::kPanel, kPaper, tb::ui::Fit::Fill);
    GameObject& title = b.rect("Title", box, {0.5f, 1}, {0.5f, 1}, {0, -22}, {500, 56});
    b.text(title, "Settings", 38, kInk);
    b.iconButton("SettingsClose", box, {1, 1}, {-48, -48}, 60, kit::ui::kClose, &panel, "Close");

    tb::Ref<SettingsPanel> self(&panel);
    auto wire = [&](tb::Toggle& t, void (SettingsPanel::*apply)(bool)) {
        // The connection holds a Ref and a method pointer, so one lambda serves all four switches
        // and does nothing once the panel is gone.
        t.onValueChanged.connect([self, apply](bool on) {
            if (SettingsPanel* p = self.get()) (p->*apply)(on);
        });
        return &t;
    };
    // The four rows are 64 apart, from 118 down to -74.
    panel.MusicToggle = wire(switchRow(b, box, "MusicToggle", "Music", 118), &SettingsPanel::setMusic);
    panel.SoundToggle = wire(switchRow(b, box, "SoundToggle", "Sounds", 54), &SettingsPanel::setSound);
    panel.ReduceMotionToggle =
        wire(switchRow(b, box, "ReduceMotionToggle", "Reduce motion", -10), &SettingsPanel::setReduceMotion);
    panel.FullscreenToggle =
        wire(switchRow(b, box, "FullscreenToggle", "Fullscreen", -74), &SettingsPanel::setFullscreen);

    GameObject& sizeLabel = b.rect("InterfaceSizeLabel", box, {0.5f, 0.5f}, {0, 0.5f}, {-270, -150}, {230, 56});
    b.text(sizeLabel, "Interface size", 30, kInk, tb::TextAnchor::MiddleLeft).setWrap(false);
    GameObject& sizes = b.rect("InterfaceSize", box, {0.5f, 0.5f}, {0.5f, 0.5f}, {130, -150}, {330, 64});
    for (std::size_t i = 0; i < set::kInterfaceSizes.size(); ++i) {
        const int percent = set::kInterfaceSizes[i];
        // Subtracting 1 centres a row of three: x is -110, 0 and 110, which leaves gaps of 10
        // between buttons 100 wide. Another number of sizes needs another offset.
        GameObject& choice = b.rect("Size" + std::to_string(percent), sizes, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {(static_cast<float>(i) - 1) * 110, 0}, {100, 56});
        // Every choice starts with the alternate art; refresh marks the current size when the
        // panel opens.
        b.image(choice, kit::ui::kButtonAlt, kPaper, tb::ui::Fit::Fill);
        b.button(choice, &panel, "SetInterfaceSize", percent);
        GameObject& label = b.stretched("Label", choice);
        b.text(label, fmt::format("{} %", percent), 24, kWhite).setRaycastTarget(false);
        panel.sizeChoices[i] = &choice;
    }

    // Hidden only after everything inside is built and wired; Open shows it.
    root.setActive(false);
    b.iconButton("Settings", home, {1, 1}, {-64, -60}, 84, kit::ui::kGear, &panel, "Open", {}, "Settings");
    applyStoredSettings(rt);
    return panel;
}

}  // namespace shell

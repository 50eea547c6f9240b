/*
 * Adds long presses, remembered colours, copy and paste, and an eyedropper to the picker. Recent
 * cells, swatches, pastes and samples all go through apply(), which passes the colour to the
 * picker with the current alpha. Recent colours are not recorded there: update() watches the
 * picker's count of handed colours, then records, saves and redraws the cells. The notice is
 * shared by timed messages and the eyedropper's prompt, with a negative noticeUntil_ meaning that
 * no timer runs.
 */
#include "colorpicker/ColourTools.h"

#include "colorpicker/ColorConverter.h"
#include "colorpicker/ColorPickerSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"

using colourmemory::Rgb;

// ---- long press

void LongPress::update() {
    // Only a press that began on this object, is still held and has not become a drag can count.
    const tb::EventSystem& events = tb::EventSystem::of(runtime());
    const tb::PointerEventData& p = events.pointer();
    if (!events.pointerHeld() || p.pressed.get() != &gameObject() || p.isDragging) return;
    const double now = runtime().time().unscaledTime;
    // The press is known by its start time, so it fires once although this runs repeatedly. With
    // holdSeconds at 0.5, a press at 10.0 fires on the first update at or after 10.5.
    if (firedPress_ != p.clickTime && now - p.clickTime >= holdSeconds) {
        firedPress_ = p.clickTime;
        onLongPress.emit();
    }
}

// Lets a click handler ignore the release that ends a long press. It stays true until a new press
// changes clickTime.
bool LongPress::clickWasLongPress() const {
    return firedPress_ >= 0 && tb::EventSystem::of(runtime()).pointer().clickTime == firedPress_;
}

// ---- the tools

namespace {

Rgb rgbOf(const RGBHSL& c) {
    return {c.R, c.G, c.B};
}

// A text for a notice: short, on one line.
std::string shown(const std::string& text) {
    // Cuts after 16 characters and adds three dots; line breaks and tabs become blanks to keep the
    // notice on one line.
    std::string out;
    for (char c : text) {
        if (out.size() >= 16) {
            out += "...";
            break;
        }
        out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    }
    return out;
}

// The text field that has the keys, if any: its own copy and paste come first.
tb::InputField* focusedField(tb::Runtime& rt) {
    // Being selected is not enough: the field must also have the focus.
    tb::GameObject* selected = tb::EventSystem::of(rt).selected();
    auto* field = selected ? selected->getComponent<tb::InputField>() : nullptr;
    return field && field->isFocused() ? field : nullptr;
}

}  // namespace

ColourTools::ColourTools() {
    ops_.add("AddSwatch", [this] { AddSwatch(); });
    ops_.add("CopyColour", [this] { CopyColour(); });
    ops_.add("PasteColour", [this] { PasteColour(); });
    ops_.add("Eyedropper", [this] { Eyedropper(); });
}

void ColourTools::onEnable() {
    // Read again at every opening: the store is the one truth, and a reset may have cleared it.
    if (auto* store = runtime().services().get<tb::PreferenceStore>()) {
        if (const int skipped = memory_.load(*store))
            tb::Log::infof("Colour picker: {} remembered colours were not colours and are dropped", skipped);
    }
    // Starts from the present count, so colours handed over before this opening are not recorded
    // as newly used.
    seenHanded_ = system ? system->handedCount() : 0;
    arm(false);
    refreshCells();
}

void ColourTools::onDisable() {
    // This leaves a timed notice standing, so the next lines hide the notice and stop its timer
    // themselves.
    arm(false);
    if (notice) notice->setActive(false);
    noticeUntil_ = -1;
}

void ColourTools::update() {
    handleKeys();
    // A colour handed to the editor is one used, once the finger is up: a drag is one colour.
    if (system && system->handedCount() != seenHanded_ && !tb::EventSystem::of(runtime()).pointerHeld()) {
        // Only a difference in the count matters: if a drag raises it from 5 to 40, one entry is
        // made, with the colour current at release.
        seenHanded_ = system->handedCount();
        memory_.used(rgbOf(system->current()));
        save();
        refreshCells();
    }
    if (noticeUntil_ >= 0 && runtime().time().unscaledTime >= noticeUntil_) {
        noticeUntil_ = -1;
        // While the eyedropper is armed the notice stays up even when a timer runs out.
        if (notice && !armed_) notice->setActive(false);
    }
}

void ColourTools::handleKeys() {
    tb::Runtime& rt = runtime();
    for (const tb::InputEvent& e : tb::Input::of(rt).frameEvents()) {
        if (e.kind != tb::InputEvent::Kind::Key) continue;
        if (e.key == tb::Key::Escape && armed_) {
            arm(false);
            continue;
        }
        // Ctrl with Shift is left alone; only plain Ctrl combinations go further.
        if (!(e.mods & tb::kModCtrl) || (e.mods & tb::kModShift)) continue;
        // A field being typed in pastes into itself, and copies what is selected in it.
        const tb::InputField* field = focusedField(rt);
        // With a field focused but nothing selected in it, Ctrl+C still copies the picker's
        // colour, while Ctrl+V is left to the field.
        if (e.key == tb::Key::C && !(field && field->hasSelection()))
            CopyColour();
        else if (e.key == tb::Key::V && !field)
            PasteColour();
    }
}

void ColourTools::showNotice(const std::string& text) {
    tb::Log::infof("Colour picker: {}", text);
    if (noticeText) noticeText->setText(text);
    if (notice) notice->setActive(true);
    // A newer notice replaces the text and restarts the time.
    noticeUntil_ = runtime().time().unscaledTime + noticeSeconds;
}

void ColourTools::apply(const Rgb& colour) {
    if (!system) return;
    system->applyColour(RGBHSL(colour[0], colour[1], colour[2], system->current().A));
}

void ColourTools::save() {
    // Without a store the lists simply stay in memory.
    if (auto* store = runtime().services().get<tb::PreferenceStore>()) memory_.save(*store);
}

// Cell i shows colour i, so three colours in ten cells leave the last seven hidden. The apply and
// remove methods rely on the same indices.
void ColourTools::refreshCells() {
    const auto fill = [](std::vector<tb::Ref<tb::UiImage>>& cells, const std::vector<Rgb>& colours) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            tb::UiImage* cell = cells[i].get();
            if (!cell) continue;
            const bool has = i < colours.size();
            cell->gameObject().setActive(has);
            if (has) cell->setColor(tb::Color::fromBytes(colours[i][0], colours[i][1], colours[i][2]));
        }
    };
    fill(recentCells, memory_.recent());
    fill(swatchCells, memory_.swatches());
}

void ColourTools::AddSwatch() {
    if (!system) return;
    const Rgb colour = rgbOf(system->current());
    // Asked first so that a failure of addSwatch() below can only mean the list is full.
    if (memory_.hasSwatch(colour)) {
        showNotice("#" + colourmemory::hexText(colour) + " is saved already");
        return;
    }
    if (!memory_.addSwatch(colour)) {
        showNotice("20 colours saved: hold one to remove it");
        return;
    }
    save();
    refreshCells();
}

// The list is not reordered here; update() moves the colour to the front once it sees the picker's
// count change.
void ColourTools::applyRecent(std::size_t index) {
    if (index < memory_.recent().size()) apply(memory_.recent()[index]);
}

void ColourTools::applySwatch(std::size_t index) {
    if (index < memory_.swatches().size()) apply(memory_.swatches()[index]);
}

void ColourTools::removeSwatch(std::size_t index) {
    if (index >= memory_.swatches().size()) return;
    // Taken before the removal, after which the index would name the next swatch or none.
    const std::string hex = colourmemory::hexText(memory_.swatches()[index]);
    memory_.removeSwatch(index);
    save();
    refreshCells();
    showNotice("#" + hex + " removed");
}

void ColourTools::CopyColour() {
    if (!system) return;
    const std::string text = "#" + colourmemory::hexText(rgbOf(system->current()));
    tb::Clipboard::of(runtime()).setText(text);
    showNotice("Copied " + text);
}

void ColourTools::PasteColour() {
    pasteText(tb::Clipboard::of(runtime()).text());
}

// Alpha in an eight-digit code is dropped, and apply() keeps the current one. Text that does not
// parse changes only the notice.
void ColourTools::pasteText(const std::string& text) {
    const auto colour = colourmemory::parseHex(text);
    if (!colour) {
        showNotice(text.empty() ? std::string("Nothing to paste: copy a code like #3366CC")
                                : "\"" + shown(text) + "\" is not a colour code like #3366CC");
        return;
    }
    apply(*colour);
}

void ColourTools::arm(bool on) {
    armed_ = on;
    if (catcher) catcher->setActive(on);
    if (eyedropperMark) eyedropperMark->setActive(on);
    if (on) {
        if (noticeText) noticeText->setText("Tap a colour on the character or the background");
        if (notice) notice->setActive(true);
        // Stops any running timer, so the prompt lasts until the eyedropper is disarmed or another
        // notice replaces it.
        noticeUntil_ = -1;
    } else if (notice && noticeUntil_ < 0) {
        // Reached only with no timer running, so a message such as "Copied #3366CC" still gets its
        // full time.
        notice->setActive(false);
    }
}

void ColourTools::Eyedropper() {
    arm(!armed_);
}

void ColourTools::sampleAt(tb::Vec2 screenPoint) {
    // Disarmed before anything can return, so one tap ends the eyedropper even when it yields no
    // colour.
    arm(false);
    auto* renderer = runtime().services().get<tb::Renderer>();
    if (!renderer) {
        showNotice("No picture to take a colour from");
        return;
    }
    const int x = static_cast<int>(screenPoint.x), y = static_cast<int>(screenPoint.y);
    // For a width of 800 the valid columns are 0 to 799. A tap outside leaves the colour alone and
    // shows no notice.
    if (x < 0 || y < 0 || x >= renderer->width() || y >= renderer->height()) return;
    const tb::Rgba8 pixel = renderer->readPixel(x, y);
    apply({pixel.r, pixel.g, pixel.b});
}

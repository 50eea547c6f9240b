#pragma once
// The picker's colour memory and helpers: the last colours used ("RecentColours", cells
// "Recent0".."Recent9"), the saved swatches ("SavedSwatches", cells "Swatch0".."Swatch19", added
// with "AddSwatch", removed with a long press), copying and pasting the colour as hexadecimal
// text ("CopyColour", "PasteColour", Ctrl+C and Ctrl+V) and the eyedropper ("Eyedropper": the
// next tap outside the panel takes the colour of the drawn frame there). Every colour goes to the
// editor through the picker's own colour operation, as an entry in its fields would; each colour
// handed on counts as used once the finger is up.
#include <string>
#include <string_view>
#include <vector>

#include "colorpicker/ColourMemory.h"
#include "colorpicker/RGBHSL.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Signal.h"

class ColorPickerSystem;

// Tells a press held on its object for `holdSeconds` (a long press), once per press. The click
// that ends such a press is to be ignored: clickWasLongPress says so.
class LongPress : public tb::Behaviour {
  public:
    float holdSeconds = 0.6f;
    tb::Signal<> onLongPress;

    void update() override;
    // True when the press being released (or just released) already fired a long press.
    bool clickWasLongPress() const;

    std::string_view typeName() const override { return "LongPress"; }

  private:
    float firedPress_ = -1;  // the press time of the press that fired
};

class ColourTools : public tb::Behaviour {
  public:
    ColourTools();

    // Set by the panel builder.
    tb::Ref<ColorPickerSystem> system;
    std::vector<tb::Ref<tb::UiImage>> recentCells;  // "Recent<i>"
    std::vector<tb::Ref<tb::UiImage>> swatchCells;  // "Swatch<i>"
    tb::Ref<tb::GameObject> addSwatchButton;
    tb::Ref<tb::GameObject> eyedropperMark;  // shown while the eyedropper waits for its tap
    tb::Ref<tb::GameObject> catcher;         // takes that tap, over everything but the panel
    tb::Ref<tb::GameObject> notice;          // "PickerNotice"
    tb::Ref<tb::Text> noticeText;
    float noticeSeconds = 3.0f;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void AddSwatch();
    void CopyColour();
    void PasteColour();
    void Eyedropper();
    // The operations the cells and the catcher call.
    void applyRecent(std::size_t index);
    void applySwatch(std::size_t index);
    void removeSwatch(std::size_t index);
    void sampleAt(tb::Vec2 screenPoint);
    // What a paste of this text does (PasteColour reads the clipboard).
    void pasteText(const std::string& text);

    bool eyedropperArmed() const { return armed_; }
    const colourmemory::ColourMemory& memory() const { return memory_; }
    void showNotice(const std::string& text);

    std::string_view typeName() const override { return "ColourTools"; }

  private:
    void apply(const colourmemory::Rgb& colour);
    void refreshCells();
    void save();
    void arm(bool on);
    void handleKeys();

    colourmemory::ColourMemory memory_;
    std::uint64_t seenHanded_ = 0;
    bool armed_ = false;
    double noticeUntil_ = -1;
};

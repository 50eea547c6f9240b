#pragma once
// The colour picker panel built on an overlay canvas scaled to the 1280 x 720 reference, with a
// stand-in editor that records the colour codes it is handed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "colorpicker/ColorPickerPanel.h"
#include "colorpicker/ColorPickerSlider.h"
#include "colorpicker/ColorPickerSystem.h"
#include "colorpicker/ColorPickerTexturizer.h"
#include "colorpicker/ColorPropertyUI.h"
#include "colorpicker/HexSanitizer.h"
#include "colorpicker/ValueSanitizer.h"
#include "kit/ColourCodeReceiver.h"
#include "platform/core/Runtime.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"

namespace tbtest {

// Takes codes the way the editor does: by the operation name, on an object tagged "GameManager".
class CodeRecorder : public tb::Behaviour, public ColourCodeReceiver {
  public:
    CodeRecorder() {
        ops_.addString("ColorChangeHairs", [this](std::string code) { codes.push_back(std::move(code)); });
    }
    std::string_view typeName() const override { return "GameManager"; }
    std::vector<std::string> codes;
};

class PickerTest : public testing::Test {
  public:
    explicit PickerTest(int width = 1280, int height = 720)
        : renderer(std::make_unique<tb::SoftwareRenderer>(rt, width, height)) {
        rt.services().set<tb::PreferenceStore>(&prefs);
        auto& gmObject = rt.createObject("GameManager");
        gmObject.setTag("GameManager");
        editor = &gmObject.addComponent<CodeRecorder>();
        canvas = &tb::Canvas::create(rt, "Canvas");
        canvas->gameObject().addComponent<tb::CanvasScaler>();
        buildColourPicker(rt, canvas->gameObject());
        picker = canvas->gameObject().findDescendant("picker");
        system = picker->getComponent<ColorPickerSystem>();
        texturizer = picker->findDescendant("ColorField")->getComponent<ColorPickerTexturizer>();
        slider = picker->findDescendant("ComponentSlider")->getComponent<ColorPickerSlider>();
    }

    // Shows the panel and runs the frame that starts it.
    void open() {
        picker->setActive(true);
        frame();
    }
    void frame() { rt.step(1.0 / 60); }

    // A tap on a button of the panel, as the player makes it, and the frame that answers it.
    void tap(const std::string& name) {
        tb::GameObject* o = rt.findByName(name);
        ASSERT_NE(o, nullptr) << name;
        const tb::Rect r = tb::RectTransform::of(*o).screenRect();
        input.feedTap({r.x + r.width / 2, r.y + r.height / 2});
        frame();
    }
    tb::InputField& field(const std::string& name) {
        return *picker->findDescendant(name)->getComponent<tb::InputField>();
    }
    std::string text(const std::string& name) { return field(name).text(); }
    // What a player's edit does: new text, then the end of the edit.
    void type(const std::string& name, const std::string& value) {
        field(name).setText(value);
        field(name).onEndEdit.emit(field(name).text());
    }
    ColorPropertyUI& property(const std::string& name) {
        return *picker->findDescendant(name)->getComponent<ColorPropertyUI>();
    }
    tb::Slider& alphaSlider() { return *picker->findDescendant("AlphaSlider")->getComponent<tb::Slider>(); }
    tb::Slider& componentSlider() { return *slider->sliderColorPicker; }
    std::string lastCode() const { return editor->codes.empty() ? std::string() : editor->codes.back(); }
    const RGBHSL& colour() const { return system->current(); }

    // The screen point (pixels, y down) over the middle of field texel (x, y), wherever the
    // field is on screen.
    tb::Vec2 screenPointOfTexel(float x, float y) {
        auto& rect = tb::RectTransform::of(texturizer->gameObject());
        const tb::Rect r = rect.screenRect();
        return {r.x + (x + 0.5f) * r.width / 256.0f, r.y + r.height - (y + 0.5f) * r.height / 256.0f};
    }

    // Before the runtime: what the picker keeps outlives the panel.
    tb::PreferenceStore prefs = tb::PreferenceStore::inMemory();
    tb::Runtime rt;
    std::unique_ptr<tb::SoftwareRenderer> renderer;
    CodeRecorder* editor = nullptr;
    tb::Canvas* canvas = nullptr;
    tb::GameObject* picker = nullptr;
    ColorPickerSystem* system = nullptr;
    ColorPickerTexturizer* texturizer = nullptr;
    ColorPickerSlider* slider = nullptr;
    tb::InputState& input = tb::Input::of(rt);
};

}  // namespace tbtest

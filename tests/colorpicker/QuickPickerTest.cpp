#include <gtest/gtest.h>

#include <cmath>

#include "PickerFixture.h"
#include "colorpicker/ColorHuePicker.h"
#include "colorpicker/ColorIndicator.h"
#include "colorpicker/ColorSaturationBrightnessPicker.h"
#include "colorpicker/Draggable.h"
#include "colorpicker/EditorColourLink.h"
#include "colorpicker/ExampleColorReceiver.h"
#include "colorpicker/HSBColor.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Physics.h"

using tb::Vec2;
using tb::Vec3;

TEST(HSBColor, FromColorTable) {
    const struct {
        tb::Color in;
        HSBColor want;
    } cases[] = {
        {{0, 0, 0, 0.3f}, {0, 0, 0, 0.3f}},          // black keeps only its alpha
        {{0.5f, 0.5f, 0.5f, 1}, {0, 0, 0.5f, 1}},    // grey: no hue, no saturation
        {{1, 0, 0.5f, 1}, {330 / 360.0f, 1, 1, 1}},  // red leads and b > g: 330 degrees
        {{1, 1, 0, 1}, {60 / 360.0f, 1, 1, 1}},      // yellow by the green rule
        {{0, 1, 1, 1}, {180 / 360.0f, 1, 1, 1}},     // green before blue
        {{0.2f, 0.4f, 0.8f, 1}, {220 / 360.0f, 0.75f, 0.8f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.r << "," << c.in.g << "," << c.in.b);
        const HSBColor got = HSBColor::FromColor(c.in);
        EXPECT_NEAR(got.h, c.want.h, 1e-5);
        EXPECT_NEAR(got.s, c.want.s, 1e-5);
        EXPECT_NEAR(got.b, c.want.b, 1e-5);
        EXPECT_EQ(got.a, c.want.a);
    }
    EXPECT_NEAR(HSBColor(tb::Color{1, 0, 0.5f, 1}).h, 0.9167f, 1e-4);
}

TEST(HSBColor, ToColorTable) {
    const struct {
        HSBColor in;
        tb::Color want;
    } cases[] = {
        {{0.3f, 0, 0.4f, 0.5f}, {0.4f, 0.4f, 0.4f, 0.5f}},  // no saturation: grey whatever the hue
        {{1, 1, 1}, {1, 0, 0, 1}},                          // a full turn is the last row: red
        {{0, 1, 1}, {1, 0, 0, 1}},
        {{60 / 360.0f, 1, 1}, {1, 1, 0, 1}},
        {{330 / 360.0f, 1, 1}, {1, 0, 0.5f, 1}},
        {{220 / 360.0f, 0.75f, 0.8f}, {0.2f, 0.4f, 0.8f, 1}},
        {{1.5f, 1, 1}, {0, 0, 0, 1}},  // beyond a full turn: black
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.h << "," << c.in.s << "," << c.in.b);
        const tb::Color got = c.in.ToColor();
        EXPECT_NEAR(got.r, c.want.r, 1e-5);
        EXPECT_NEAR(got.g, c.want.g, 1e-5);
        EXPECT_NEAR(got.b, c.want.b, 1e-5);
        EXPECT_EQ(got.a, c.want.a);
    }
}

TEST(PickerColourCode, ThreeGroupsThenOpaque) {
    EXPECT_EQ(pickerColourCode({1, 0.5f, 0, 0.2f}), "255128000255");  // 127.5 to 128, alpha dropped
    EXPECT_EQ(pickerColourCode({0, 0, 0, 1}), "000000000255");
    EXPECT_EQ(pickerColourCode({128.5f / 255, 2 / 255.0f, 1, 1}), "128002255255");
}

namespace {

// The quick picker as a scene might arrange it, in front of a camera at 100 pixels per unit:
// the indicator at the centre, a square of 2 x 2 units around it and a hue strip of 2 units
// below, each with its thumb; a second preview and the sample receiver beside them.
class QuickPickerTest : public testing::Test {
  protected:
    QuickPickerTest() {
        auto& camObj = rt.createObject("Main Camera");
        camObj.setTag("MainCamera");
        camObj.setLocalPosition({0, 0, -10});
        camObj.addComponent<tb::Camera>().setOrthographicSize(3.6f);
        auto& gmObject = rt.createObject("GameManager");
        gmObject.setTag("GameManager");
        editor = &gmObject.addComponent<tbtest::CodeRecorder>();

        tb::Runtime::BuildScope scope(rt);
        indicatorObject = &rt.createObject("Indicator");
        auto& look = indicatorObject->addComponent<tb::SpriteRenderer>();
        look.setMaterial(std::make_shared<tb::Material>("Indicator"));
        look.material()->setColor("_Color", {1, 0, 0.5f, 1});
        indicator = &indicatorObject->addComponent<ColorIndicator>();
        preview = &rt.createObject("Preview").addComponent<tb::SpriteRenderer>();
        indicator->s = &preview->gameObject();

        square = &rt.createObject("Square", indicatorObject);
        square->addComponent<tb::BoxCollider>().size = {2, 2, 0.1f};
        squareThumb = &rt.createObject("SquareThumb", square);
        squareDrag = &square->addComponent<Draggable>();
        squareDrag->thumb = squareThumb;
        sbPicker = &square->addComponent<ColorSaturationBrightnessPicker>();
        sbPicker->backgroundMaterial = std::make_shared<tb::Material>("Square");

        strip = &rt.createObject("HueStrip", indicatorObject);
        strip->setLocalPosition({0, -1.6f, 0});
        strip->addComponent<tb::BoxCollider>().size = {2, 0.3f, 0.1f};
        stripThumb = &rt.createObject("HueThumb", strip);
        stripDrag = &strip->addComponent<Draggable>();
        stripDrag->thumb = stripThumb;
        stripDrag->fixY = true;
        strip->addComponent<ColorHuePicker>();

        receiver = &rt.createObject("Receiver", indicatorObject).addComponent<ExampleColorReceiver>();
    }

    // World point -> screen pixels for the 1280 x 720 screen.
    static Vec2 screenOf(float x, float y) { return {640 + x * 100, 360 - y * 100}; }
    void frame() { rt.step(1.0 / 60); }

    tb::Runtime rt;
    tb::InputState& input = tb::Input::of(rt);
    tbtest::CodeRecorder* editor = nullptr;
    tb::GameObject *indicatorObject = nullptr, *square = nullptr, *squareThumb = nullptr, *strip = nullptr,
                   *stripThumb = nullptr;
    ColorIndicator* indicator = nullptr;
    tb::SpriteRenderer* preview = nullptr;
    Draggable *squareDrag = nullptr, *stripDrag = nullptr;
    ColorSaturationBrightnessPicker* sbPicker = nullptr;
    ExampleColorReceiver* receiver = nullptr;
};

}  // namespace

TEST_F(QuickPickerTest, StartPlacesBothThumbsForTheIndicatorsColour) {
    frame();
    EXPECT_NEAR(indicator->color.h, 0.9167f, 1e-4);
    // Hue strip: x = (1 - h) * width + minimum x; its y is fixed.
    EXPECT_NEAR(stripThumb->worldPosition().x, (1 - 330 / 360.0f) * 2 - 1, 1e-4);
    EXPECT_NEAR(stripThumb->worldPosition().y, -1.6f, 1e-5);
    // Full saturation and brightness sit at the square's minimum corner.
    EXPECT_NEAR(squareThumb->worldPosition().x, -1, 1e-5);
    EXPECT_NEAR(squareThumb->worldPosition().y, -1, 1e-5);
    const tb::Color pure = sbPicker->backgroundMaterial->getColor("_Color");
    EXPECT_NEAR(pure.r, 1, 1e-5);
    EXPECT_NEAR(pure.g, 0, 1e-5);
    EXPECT_NEAR(pure.b, 0.5f, 1e-4);
    EXPECT_TRUE(editor->codes.empty()) << "placing the thumbs changes no colour";
}

TEST_F(QuickPickerTest, DraggingTheSquareAndTheStripRecoloursAndTellsTheEditor) {
    frame();
    // Press on the square and drag to world (0.5, -0.5): s = 1 - 1.5 / 2, b = 1 - 0.5 / 2.
    input.feedPointerDown(screenOf(0.2f, 0.2f));
    frame();
    EXPECT_TRUE(squareDrag->dragging);
    EXPECT_FALSE(stripDrag->dragging);
    input.feedPointerMove(screenOf(0.5f, -0.5f));
    rt.advance(0.1);
    EXPECT_NEAR(indicator->color.s, 0.25f, 1e-4);
    EXPECT_NEAR(indicator->color.b, 0.75f, 1e-4);
    EXPECT_EQ(editor->codes.back(), "191143167255");
    const tb::Color shown =
        indicatorObject->getComponent<tb::SpriteRenderer>()->material()->getColor("_Color");
    EXPECT_NEAR(shown.b, 0.65625f, 1e-4);
    EXPECT_EQ(preview->color(), shown);
    EXPECT_EQ(receiver->color, shown);
    EXPECT_EQ(receiver->hexCode(), "#BF8FA7FF");
    // Beyond the square the thumb stops at its edge.
    input.feedPointerMove(screenOf(3, 3));
    rt.advance(0.1);
    EXPECT_NEAR(squareThumb->worldPosition().x, 1, 1e-5);
    EXPECT_NEAR(indicator->color.s, 0, 1e-5);
    input.feedPointerUp();
    frame();
    EXPECT_FALSE(squareDrag->dragging);

    // The strip: a third of the way along is hue 1 - 1/3.
    const std::size_t codes = editor->codes.size();
    input.feedPointerDown(screenOf(-1 + 2 / 3.0f, -1.6f));
    rt.advance(0.05);
    EXPECT_TRUE(stripDrag->dragging);
    EXPECT_NEAR(indicator->color.h, 2 / 3.0f, 1e-4);
    EXPECT_GT(editor->codes.size(), codes);
    const tb::Color pure = sbPicker->backgroundMaterial->getColor("_Color");
    EXPECT_NEAR(pure.b, 1, 1e-4) << "the square shows the new pure hue (blue)";
    input.feedPointerUp();
    frame();
}

TEST_F(QuickPickerTest, APressBetweenPhysicsStepsIsNotLost) {
    frame();
    // Frames of 5 ms: most run no physics step; the press lands in one of those.
    rt.step(0.005);
    input.feedPointerDown(screenOf(0, 0));
    rt.step(0.005);
    input.feedPointerUp();
    rt.step(0.005);
    input.feedPointerDown(screenOf(0, 0));
    rt.step(0.005);
    rt.advance(0.05, 200);
    EXPECT_TRUE(squareDrag->dragging);
}

TEST_F(QuickPickerTest, DragPointsAndReportsAreInverse) {
    frame();
    squareDrag->SetDragPoint({1, 1, 0});
    EXPECT_NEAR(squareThumb->worldPosition().x, -1, 1e-5);
    squareDrag->SetDragPoint({0, 0, 0});
    EXPECT_NEAR(squareThumb->worldPosition().x, 1, 1e-5);
    EXPECT_NEAR(squareThumb->worldPosition().y, 1, 1e-5);
    EXPECT_NEAR(squareThumb->worldPosition().z, 0, 1e-5) << "the thumb keeps its depth";
}

TEST(QuickPickerMessages, RequiredMessagesWithoutAReceiverAreLogged) {
    tb::Runtime rt;
    auto& lone = rt.createObject("Lone");
    lone.addComponent<ColorHuePicker>();
    rt.step(1.0 / 60);
    tb::LogCapture log;
    lone.getComponent<ColorHuePicker>()->SetColor(HSBColor(0.5f, 1, 1));
    lone.getComponent<ColorHuePicker>()->OnDrag({0.5f, 0, 0});
    EXPECT_TRUE(log.containsError("SetDragPoint"));
    EXPECT_TRUE(log.containsError("SetHue"));
    // "OnColorChange" needs no listener.
    auto& ind = rt.createObject("Indicator");
    ind.addComponent<ColorIndicator>();
    rt.step(1.0 / 60);
    log.clear();
    ind.getComponent<ColorIndicator>()->SetHue(0.25f);
    EXPECT_FALSE(log.containsError("OnColorChange"));
}
